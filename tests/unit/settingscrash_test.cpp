// SPDX-License-Identifier: GPL-3.0-or-later
// Kills a process that keeps rewriting the settings at random moments, and checks that the file
// always holds whole values of one alarm or the other and the rest of the file unchanged, and
// that later saves remove the temporary files the killed ones left. Runs two processes saving
// side by side, and checks that neither undoes a save of the other.
// TOLVANE_CRASH_KILLS sets the number of kills (300 unless told).
#include "alarm/atomicfile.h"
#include "alarm/inidocument.h"
#include "alarm/inisettingsstore.h"
#include "tests/fakes/scratchfolder.h"
#include "tests/unit/settingscrashsets.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

int killCount() {
    const char* text = std::getenv("TOLVANE_CRASH_KILLS");
    return text != nullptr ? std::atoi(text) : 300;
}

// A hand-edited store of many sections, so that each write takes long enough to be hit.
std::string handEditedFrame(const AlarmSet& set) {
    std::string text = "; edited by hand\r\n";
    for (int section = 0; section < 500; ++section)
        text += "[Section " + std::to_string(section) + "]\r\nkey=value " +
                std::to_string(section) + "\r\n; note\r\n\r\n";
    text += "[Tolvane]\r\nTime=" + set.time + "\r\nAM/PM=" + set.amPm +
            "\r\nWav File=" + set.wavFile + "\r\n";
    return text;
}

// Starts the writer with arguments after the path and returns its id once it is about to write.
pid_t startWriter(const std::string& path, std::vector<std::string> more = {}) {
    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string program = SETTINGS_WRITER;
    more.insert(more.begin(), path);
    std::vector<char*> arguments{program.data()};
    for (std::string& argument : more)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    pid_t writer = 0;
    const int failed =
        posix_spawn(&writer, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    char ready[6] = {};
    const bool started = failed == 0 && read(output[0], ready, sizeof ready) == sizeof ready;
    close(output[0]);
    if (!started)
        throw std::runtime_error("the settings writer did not start");
    return writer;
}

TEST(SettingsCrash, KilledWriterLeavesOneWholeAlarm) {
    const ScratchFolder scratch;
    const fs::path& folder = scratch.path();
    const fs::path path = folder / "tolvane.ini";
    const auto sets = crashSets();
    const std::string frame = handEditedFrame(sets[0]);
    std::ofstream(path, std::ios::binary) << frame;

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
    const int kills = killCount();
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t writer = startWriter(path.string());
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        const std::string text = readFile(path);
        IniDocument document = IniDocument::parse(text);
        for (const auto& [key, a, b] : {std::tuple{"Time", sets[0].time, sets[1].time},
                                        std::tuple{"AM/PM", sets[0].amPm, sets[1].amPm},
                                        std::tuple{"Wav File", sets[0].wavFile, sets[1].wavFile}}) {
            const auto value = document.value("Tolvane", key);
            ASSERT_TRUE(value == a || value == b) << "kill " << kill << ": " << key << " is torn";
        }
        document.setValue("Tolvane", "Time", sets[0].time);
        document.setValue("Tolvane", "AM/PM", sets[0].amPm);
        document.setValue("Tolvane", "Wav File", sets[0].wavFile);
        ASSERT_EQ(document.serialise(), frame) << "kill " << kill << ": the rest changed";
    }
    // What a kill leaves behind is the writer's unfinished temporary file. The saves after
    // them remove those left unchanged long enough, so the next ones remove all.
    const auto leftovers = [&] {
        return std::count_if(fs::directory_iterator(folder), {}, [](const auto& entry) {
            const std::string name = entry.path().filename().string();
            return name != "tolvane.ini" && name != ".tolvane.ini.lock";
        });
    };
    std::cout << kills << " kills, " << leftovers() << " of them while a file was written\n";
    IniSettingsStore store(path.string());
    const auto deadline =
        std::chrono::steady_clock::now() + AbandonedAfter + std::chrono::seconds(30);
    while (leftovers() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        store.writeProfileString("Tolvane", "Time", sets[0].time);
    }
    EXPECT_EQ(leftovers(), 0) << "temporary files of killed saves are left";
}

// Each save re-reads the file, edits it and replaces it: without a lock around the three, a save
// of the other process between one's re-read and its replace is undone. Every save adds a key of
// its own, so the file at the end tells of each save whether it was kept.
TEST(SettingsRace, TwoSaversKeepEverySave) {
    constexpr int Saves = 300;
    const ScratchFolder scratch;
    const fs::path path = scratch.path() / "tolvane.ini";
    std::ofstream(path, std::ios::binary) << handEditedFrame(crashSets()[0]);
    const std::array names{"A", "B"};
    std::vector<pid_t> writers;
    writers.reserve(names.size());
    for (const char* name : names)
        writers.push_back(startWriter(path.string(), {name, std::to_string(Saves)}));
    for (const pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }

    const IniDocument document = IniDocument::parse(readFile(path));
    int lost = 0;
    for (const char* name : names)
        for (int save = 1; save <= Saves; ++save)
            lost += document.value("Race", name + std::to_string(save)) != std::to_string(save);
    EXPECT_EQ(lost, 0) << "saves that said they were done were undone";
    EXPECT_EQ(document.value("Tolvane", "Time"), crashSets()[0].time);
}

} // namespace
