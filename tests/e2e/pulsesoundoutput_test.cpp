// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output against a real PulseAudio server with a null sink, recorded from its monitor.
#include "platform/sound/pulsesoundoutput.h"

#include "platform/sound/pulseplayback.h"
#include "platform/sound/soundfilesource.h"
#include "tests/e2e/childprocess.h"
#include "tests/fakes/scopedvariable.h"
#include "tests/fakes/scratchfolder.h"
#include "tests/fakes/soundfiles.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// Found by gtest next to PlayResult, in the global namespace.
void PrintTo(PlayResult result, std::ostream* out) {
    constexpr std::array names{"Reached", "NoServer", "Refused", "AlreadyReported", "NoAnswer"};
    *out << names.at(static_cast<std::size_t>(result));
}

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
        std::string path = *folder / ("tone" + std::to_string(seconds) + ".wav");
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
    EXPECT_EQ(output.playSync(toneFile(0.5)), PlayResult::Reached);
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

TEST_F(PulseServer, AFileLongerThanThePlaysLimitIsCutThere) {
    // Half a minute of tone played with a limit of one second: the program's two minutes work
    // the same way, only longer.
    const std::string path = *folder / "long.wav";
    writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 30.0);
    const auto source = SoundFileSource::open(path);
    ASSERT_NE(source, nullptr);
    const std::size_t before = recordedCount();
    const auto start = Clock::now();
    EXPECT_EQ(playThroughPulse(*source, 1s), PlayResult::Reached);
    EXPECT_LT(secondsSince(start), 15.0) << "the play was not cut at its limit";
    EXPECT_TRUE(waitFor([&] { return toneSeconds(recordedSince(before), 1000.0) >= 0.8; }, 2s))
        << "the sink got " << toneSeconds(recordedSince(before), 1000.0) << " s of the tone";
    EXPECT_LT(toneSeconds(recordedSince(before), 1000.0), 5.0);
}

// Writes a mono 16-bit AIFF file of frames frames of silence at rate, which AIFF keeps as a
// floating-point number (WAV only has whole numbers).
void writeAiff(const std::string& path, double rate, std::uint32_t frames) {
    std::string bytes;
    const auto put = [&](std::uint64_t value, int size) {
        for (int byte = size - 1; byte >= 0; --byte)
            bytes += static_cast<char>((value >> (8 * byte)) & 0xFF);
    };
    int exponent = 0;
    const double mantissa = std::frexp(rate, &exponent); // rate = mantissa * 2^exponent
    bytes += "FORM";
    put(4 + 26 + 16 + 2 * std::uint64_t{frames}, 4);
    bytes += "AIFFCOMM";
    put(18, 4);
    put(1, 2);                                            // channels
    put(frames, 4);                                       // frames
    put(16, 2);                                           // bits per sample
    put(16382 + static_cast<std::uint64_t>(exponent), 2); // 80-bit extended float
    put(static_cast<std::uint64_t>(std::ldexp(mantissa, 64)), 8);
    bytes += "SSND";
    put(8 + 2 * std::uint64_t{frames}, 4);
    put(0, 8); // offset and block size
    bytes.append(2 * std::size_t{frames}, '\0');
    std::ofstream(path, std::ios::binary) << bytes;
}

struct RateRow {
    const char* name;
    double rate;
    bool playsTheFile; // or the default sound in its place
};

void PrintTo(const RateRow& row, std::ostream* out) {
    *out << row.name;
}

class PulseServerRates : public PulseServer, public testing::WithParamInterface<RateRow> {};

TEST_P(PulseServerRates, OnlyRatesSoundServersPlayPlayTheFile) {
    const RateRow& row = GetParam();
    const std::string path = *folder / (std::string(row.name) + ".sound");
    // Half a second of tone at 250 Hz, which every rate from 1 kHz up carries; for rates below
    // 1 kHz, half a second's frames of what can be written, or at least a thousand.
    const double pitch = 250.0;
    if (row.rate != std::floor(row.rate))
        writeAiff(path, row.rate, 1000);
    else
        writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, static_cast<int>(row.rate),
                  std::max(0.5, 1000.0 / row.rate), pitch);

    PulseSoundOutput output(*folder / "no-theme-here"); // the default sound: the built-in beeps
    const std::size_t before = recordedCount();
    const auto start = Clock::now();
    EXPECT_EQ(output.playSync(path), PlayResult::Reached);
    EXPECT_LT(secondsSince(start), 10.0) << "the play did not end soon";
    if (row.playsTheFile)
        EXPECT_TRUE(waitFor([&] { return toneSeconds(recordedSince(before), pitch) >= 0.4; }, 2s))
            << "the sink got " << toneSeconds(recordedSince(before), pitch) << " s of the tone";
    else
        EXPECT_TRUE(waitFor([&] { return toneBursts(recordedSince(before), 880.0) == 2; }, 2s))
            << "the sink got " << toneBursts(recordedSince(before), 880.0) << " beeps";
}

INSTANTIATE_TEST_SUITE_P(
    , PulseServerRates,
    testing::Values(
        // Less than a frame a second, which AIFF can say: it would have lasted half an hour.
        RateRow{"HalfAHertz", 0.5, false},
        // A thousand frames at 1 Hz, a 2 KB file that played for a quarter of an hour, five times.
        RateRow{"OneHertz", 1, false},
        // Just below the lowest rate sound servers play.
        RateRow{"JustBelowOneKilohertz", 999, false},
        // The lowest rate played.
        RateRow{"OneKilohertz", 1000, true},
        // The highest rate played, above what this libpulse takes: halved on the way.
        RateRow{"HighestRate", 768000, true},
        // Above every sound server.
        RateRow{"AboveTheHighestRate", 800000, false}),
    [](const testing::TestParamInfo<RateRow>& info) { return std::string(info.param.name); });

TEST(NoServer, PlayReturnsAtOnce) {
    ScratchFolder folder;
    const auto path = folder / "tone.wav";
    writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 0.5);
    const ScopedVariable server("PULSE_SERVER", ("unix:" + folder / "no-such-socket").c_str());

    const auto source = SoundFileSource::open(path);
    auto start = Clock::now();
    EXPECT_EQ(playThroughPulse(*source, LongestPlay), PlayResult::NoServer);
    EXPECT_LT(secondsSince(start), 0.5);
    start = Clock::now();
    EXPECT_EQ(PulseSoundOutput().playSync(path), PlayResult::NoServer);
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
    EXPECT_EQ(PulseSoundOutput().playSync(""), PlayResult::NoServer);
    EXPECT_LT(secondsSince(start), 0.5);
    const bool spawned = std::filesystem::exists(runtime + "/pulse/native");
    EXPECT_FALSE(spawned);
    if (spawned)
        commandOutput("pactl exit");
}

TEST(HungServer, APlayEndsWithinSecondsAndSaysTheServerDidNotAnswer) {
    // A socket that takes connections and never answers them, as a sound server that hangs.
    ScratchFolder folder;
    const std::string socketPath = folder / "native";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    const ScopedVariable server("PULSE_SERVER", ("unix:" + socketPath).c_str());
    const auto path = folder / "long.wav";
    writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 30.0);

    const auto start = Clock::now();
    EXPECT_EQ(PulseSoundOutput().playSync(path), PlayResult::NoAnswer);
    // Not the half minute of the sound: the program is frozen while it waits.
    EXPECT_LT(secondsSince(start), 5.0);
    ::close(listener);
}

// The folder path, made.
std::string madeFolder(const std::string& path) {
    std::filesystem::create_directory(path);
    return path;
}

// A server of the test's own, which it may stop or change, with this process its client.
class OwnServer : public testing::Test {
protected:
    ScratchFolder folder;
    const std::string dir = madeFolder(folder / "server");
    std::unique_ptr<ChildProcess> server = startServer(dir);
    const ScopedVariable address{"PULSE_SERVER", ("unix:" + dir + "/native").c_str()};
    const ScopedVariable config{"PULSE_CLIENTCONFIG", (dir + "/client.conf").c_str()};
};

TEST_F(OwnServer, PlayEndsWithItsOwnTimeWhenTheServerStopsMidway) {
    const auto path = folder / "long.wav";
    writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1.0);

    // Stopped as soon as the stream runs, for good: the play must neither crash (a write to the
    // closed socket) nor wait for the server longer than it would have lasted, its 1 s of sound
    // and 5 s.
    std::thread stopper([&] {
        waitFor([] { return !commandOutput("pactl list short sink-inputs").empty(); }, 5s);
        server->stop();
    });
    const auto start = Clock::now();
    const PlayResult result = PulseSoundOutput().playSync(path);
    const double elapsed = secondsSince(start);
    stopper.join();
    EXPECT_LT(elapsed, 1.0 + 5.0 + 1.0);
    // It was heard until the server went: the alarm was not silent.
    EXPECT_EQ(result, PlayResult::Reached);
}

TEST_F(OwnServer, AServerBackWithinAPlaysTimeGetsTheRestOfTheAlarm) {
    // The alarm's five plays, its server stopped during the second and back 4 s later, as a
    // sound server that crashed and is started again, or is restarted by hand.
    const auto path = folder / "tone.wav";
    writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1.0);
    PulseSoundOutput output;
    std::vector<PlayResult> results{output.playSync(path)};
    std::thread restarter([&] {
        waitFor([] { return !commandOutput("pactl list short sink-inputs").empty(); }, 5s);
        server->stop();
        std::filesystem::remove(dir + "/ready");
        std::this_thread::sleep_for(4s); // the time the server is away, not a wait for it
        server = startServer(dir);
    });
    const auto start = Clock::now();
    for (int play = 2; play <= 5; ++play)
        results.push_back(output.playSync(path));
    const double elapsed = secondsSince(start);
    restarter.join();
    EXPECT_THAT(results, testing::Each(PlayResult::Reached));
    // The second play waited for the server, but none outlasted its own time: its 1 s of sound
    // and 5 s.
    EXPECT_LT(elapsed, 4 * (1.0 + 5.0));
}

TEST_F(OwnServer, WithoutAnOutputThePlayIsRefusedAtOnce) {
    // A server whose only output is gone, as when the last sound card is unplugged.
    commandOutput("pactl unload-module module-null-sink");
    ASSERT_EQ(commandOutput("pactl list short sinks"), "");

    const auto start = Clock::now();
    EXPECT_EQ(PulseSoundOutput().playSync(""), PlayResult::Refused);
    EXPECT_LT(secondsSince(start), 3.0);
}

} // namespace
