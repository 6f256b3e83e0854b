// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output against a real PulseAudio server with a null sink, recorded from its monitor.
#include "sound/pulsesoundoutput.h"
#include "childprocess.h"
#include "scratchfolder.h"
#include "sound/pulseplayback.h"
#include "sound/soundfilesource.h"
#include "soundfiles.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int recordRate = 48000;

// Checks condition every 10 ms until it holds or timeout has passed; returns whether it held.
template <typename Condition> bool waitFor(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char block[4096];
        while (const std::size_t got = std::fread(block, 1, sizeof block, pipe))
            output.append(block, got);
        ::pclose(pipe);
    }
    return output;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds of samples, in 10 ms windows, that carry a tone at pitch.
double toneSeconds(const std::vector<float>& samples, double pitch) {
    constexpr std::size_t window = recordRate / 100;
    int windows = 0;
    for (std::size_t start = 0; start + window <= samples.size(); start += window)
        windows += toneLevel(&samples[start], window, recordRate, pitch) > 0.1 ? 1 : 0;
    return windows / 100.0;
}

// Separate bursts of a tone at pitch, each at least 50 ms long.
int toneBursts(const std::vector<float>& samples, double pitch) {
    constexpr std::size_t window = recordRate / 100;
    int bursts = 0;
    int run = 0;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        const bool loud = toneLevel(&samples[start], window, recordRate, pitch) > 0.1;
        run = loud ? run + 1 : 0;
        bursts += run == 5 ? 1 : 0;
    }
    return bursts;
}

// Seconds of samples, in 10 ms windows, that are not silent, whatever they sound like.
double audibleSeconds(const std::vector<float>& samples) {
    constexpr std::size_t window = recordRate / 100;
    int windows = 0;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double energy = 0.0;
        for (std::size_t i = start; i < start + window; ++i)
            energy += samples[i] * samples[i];
        windows += energy / window > 1e-4 ? 1 : 0;
    }
    return windows / 100.0;
}

// The null sink's latency as the server reports it: how far ahead of the clock it has rendered.
long sinkLatencyUsec() {
    const std::string sinks = commandOutput("pactl list sinks");
    const auto at = sinks.find("\tLatency: ");
    return at == std::string::npos ? -1 : std::atol(sinks.c_str() + at + 10);
}

// Sets an environment variable, or unsets it for a null value, until it goes.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name))
            saved = old;
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { saved ? ::setenv(name, saved->c_str(), 1) : ::unsetenv(name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

// Starts tests/e2e/pulse-server in the empty folder dir and waits until it answers.
std::unique_ptr<ChildProcess> startServer(const std::string& dir) {
    auto server =
        std::make_unique<ChildProcess>(std::vector<std::string>{TOLVANE_PULSE_SERVER, dir});
    if (!waitFor([&] { return std::filesystem::exists(dir + "/ready"); }, 15s))
        throw std::runtime_error("the PulseAudio server did not come up");
    return server;
}

// One private server for all the tests, its null sink recorded from start to end.
class PulseServer : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<ScratchFolder>();
        const std::string dir = *folder / "server";
        std::filesystem::create_directory(dir);
        server = startServer(dir);
        // This process is a client of that server alone, with a home of its own.
        const std::string home = *folder / "client";
        std::filesystem::create_directory(home);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        ::setenv("PULSE_SERVER", ("unix:" + dir + "/native").c_str(), 1);
        ::setenv("PULSE_CLIENTCONFIG", (dir + "/client.conf").c_str(), 1);
        ::unsetenv("PULSE_SINK");

        recording = *folder / "record.raw";
        recorder = std::make_unique<ChildProcess>(
            std::vector<std::string>{"parec", "-d", "nullsink.monitor", "--latency-msec=20",
                                     "--format=float32le", "--rate=48000", "--channels=1", "--raw"},
            recording);
        ASSERT_TRUE(
            waitFor([] { return !commandOutput("pactl list short source-outputs").empty(); }, 10s))
            << "parec did not connect";
        // The null sink renders the block it started before parec asked for 20 ms, about 2 s
        // long, to its end; a play before then would take that much longer.
        ASSERT_TRUE(waitFor([] { return sinkLatencyUsec() < 100000; }, 5s))
            << "the null sink kept its long latency";
    }

    static void TearDownTestSuite() {
        recorder.reset();
        server.reset();
        folder.reset();
    }

    // Mono samples the sink has played since the recording held count of them.
    static std::vector<float> recordedSince(std::size_t count) {
        std::ifstream in(recording, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(count * sizeof(float)));
        std::vector<float> samples;
        float sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
            samples.push_back(sample);
        return samples;
    }

    static std::size_t recordedCount() {
        return static_cast<std::size_t>(std::filesystem::file_size(recording)) / sizeof(float);
    }

    std::string toneFile(double seconds) const {
        const std::string path = *folder / ("tone" + std::to_string(seconds) + ".wav");
        if (!std::filesystem::exists(path))
            writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, seconds);
        return path;
    }

    static inline std::unique_ptr<ScratchFolder> folder;
    static inline std::unique_ptr<ChildProcess> server;
    static inline std::unique_ptr<ChildProcess> recorder;
    static inline std::string recording;
};

TEST_F(PulseServer, PlaysTheFileToItsEndBeforeReturning) {
    PulseSoundOutput output;
    const std::size_t before = recordedCount();
    const auto start = Clock::now();
    output.playSync(toneFile(0.5));
    const double elapsed = secondsSince(start);
    RecordProperty("playSeconds", std::to_string(elapsed));
    EXPECT_GE(elapsed, 0.5) << "returned before the sound could have been played out";
    EXPECT_LT(elapsed, 3.0);
    EXPECT_TRUE(waitFor([&] { return toneSeconds(recordedSince(before), 1000.0) >= 0.45; }, 2s))
        << "the sink got " << toneSeconds(recordedSince(before), 1000.0) << " s of the tone";
}

TEST_F(PulseServer, MissingFilePlaysTheDefaultSoundAudibly) {
    PulseSoundOutput output;
    const std::size_t before = recordedCount();
    output.playSync(*folder / "gone.wav");
    EXPECT_TRUE(waitFor([&] { return audibleSeconds(recordedSince(before)) >= 0.3; }, 2s))
        << "the sink got " << audibleSeconds(recordedSince(before)) << " s of sound";
}

TEST_F(PulseServer, WithoutSoundThemeTheBuiltInBeepsSound) {
    PulseSoundOutput output(*folder / "no-theme-here");
    const std::size_t before = recordedCount();
    output.playSync("");
    EXPECT_TRUE(waitFor([&] { return toneBursts(recordedSince(before), 880.0) == 2; }, 2s))
        << "the sink got " << toneBursts(recordedSince(before), 880.0) << " beeps";
}

TEST_F(PulseServer, StreamShowsAsTheProgramsAlarm) {
    // Mixers and policies see the play as a stream while it runs.
    std::string seen;
    std::thread watcher([&] {
        waitFor(
            [&] {
                seen = commandOutput("pactl list sink-inputs");
                return !seen.empty();
            },
            3s);
    });
    PulseSoundOutput().playSync(toneFile(0.5));
    watcher.join();
    EXPECT_NE(seen.find("application.name = \"Tolvane\""), std::string::npos) << seen;
    EXPECT_NE(seen.find("media.name = \"Alarm\""), std::string::npos) << seen;
}

// Threads of this process, and what its file descriptors are open on.
std::pair<std::size_t, std::multiset<std::string>> processResources() {
    const auto count = [](const char* folder) {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    };
    std::multiset<std::string> targets;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored; // a descriptor closed meanwhile just reads as empty
        targets.insert(std::filesystem::read_symlink(fd.path(), ignored).string());
    }
    return {count("/proc/self/task"), targets};
}

TEST_F(PulseServer, HoldsNoThreadOrDescriptorBetweenPlays) {
    PulseSoundOutput output(*folder / "no-theme-here");
    const auto idle = processResources();
    output.playSync(toneFile(0.1));
    output.playSync(""); // the built-in beeps
    EXPECT_EQ(processResources(), idle);
}

TEST(NoServer, PlayReturnsAtOnce) {
    ScratchFolder folder;
    const auto path = folder / "tone.wav";
    writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 0.5);
    const ScopedVariable server("PULSE_SERVER", ("unix:" + folder / "no-such-socket").c_str());

    const auto source = SoundFileSource::open(path);
    auto start = Clock::now();
    EXPECT_FALSE(playThroughPulse(*source));
    EXPECT_LT(secondsSince(start), 0.5);
    start = Clock::now();
    PulseSoundOutput().playSync(path);
    EXPECT_LT(secondsSince(start), 0.5);
}

TEST(NoServer, PlayNeverStartsOne) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "libpulse never spawns a server for root";
    // A desktop without a running server whose client configuration lets libpulse spawn one
    // (as Debian's does without systemd): an alarm must not leave a sound server behind.
    ScratchFolder folder;
    const std::string runtime = folder / "runtime";
    std::filesystem::create_directory(runtime);
    const std::string clientConfig = folder / "client.conf";
    std::ofstream(clientConfig) << "autospawn = yes\n";
    const ScopedVariable home("HOME", folder.path().c_str());
    const ScopedVariable runtimeDir("XDG_RUNTIME_DIR", runtime.c_str());
    const ScopedVariable server("PULSE_SERVER", nullptr);
    const ScopedVariable config("PULSE_CLIENTCONFIG", clientConfig.c_str());
    const ScopedVariable display("DISPLAY", nullptr);

    const auto start = Clock::now();
    PulseSoundOutput().playSync("");
    EXPECT_LT(secondsSince(start), 0.5);
    const bool spawned = std::filesystem::exists(runtime + "/pulse/native");
    EXPECT_FALSE(spawned);
    if (spawned)
        commandOutput("pactl exit");
}

TEST(ServerGone, PlayEndsWhenTheServerStopsMidway) {
    ScratchFolder folder;
    const std::string dir = folder / "server";
    std::filesystem::create_directory(dir);
    auto server = startServer(dir);
    const ScopedVariable address("PULSE_SERVER", ("unix:" + dir + "/native").c_str());
    const ScopedVariable config("PULSE_CLIENTCONFIG", (dir + "/client.conf").c_str());
    const auto path = folder / "long.wav";
    writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 4.0);

    // Stopped as soon as the stream runs: the play must neither crash (a write to the closed
    // socket) nor wait out the sound.
    std::thread stopper([&] {
        waitFor([] { return !commandOutput("pactl list short sink-inputs").empty(); }, 5s);
        server->stop();
    });
    const auto start = Clock::now();
    PulseSoundOutput().playSync(path);
    const double elapsed = secondsSince(start);
    stopper.join();
    EXPECT_LT(elapsed, 3.0);
}

} // namespace
