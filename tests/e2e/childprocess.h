// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A program run beside the test, stopped by its process id when the object goes.
class ChildProcess {
public:
    // Starts argv[0] (looked up in PATH) with the test's environment; its standard output goes
    // to outputPath when one is given.
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::string& outputPath = {}) {
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!outputPath.empty())
            posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int failed = posix_spawnp(&id, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0)
            throw std::runtime_error("cannot start " + argv[0]);
    }
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether the program still runs (it is reaped once it has ended).
    bool running() {
        if (id <= 0)
            return false;
        if (::waitpid(id, nullptr, WNOHANG) == 0)
            return true;
        id = -1;
        return false;
    }

    // Asks the program to end, and kills it when it has not ended within 5 s.
    void stop() {
        if (id <= 0)
            return;
        ::kill(id, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::waitpid(id, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(id, SIGKILL);
                ::waitpid(id, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        id = -1;
    }

private:
    pid_t id = -1;
};
