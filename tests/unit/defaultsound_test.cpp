// SPDX-License-Identifier: GPL-3.0-or-later
// Which sound a path plays: the file itself, the sound theme's alarm sound, or the built-in beeps.
#include "platform/sound/defaultsound.h"

#include "platform/sound/tonesource.h"
#include "tests/fakes/scratchfolder.h"
#include "tests/fakes/soundfiles.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const themeFolder = "sounds/freedesktop/stereo/";

// Sample rates that tell the sounds apart: whatever plays at one of these is that file.
constexpr int themeRate = 22050;
constexpr int ownRate = 16000;

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct CandidateRow {
    const char* name;
    const char* xdgDataDirs;
    std::vector<std::string> folders;
};

void PrintTo(const CandidateRow& row, std::ostream* out) {
    *out << row.name;
}

class DefaultSoundCandidates : public testing::TestWithParam<CandidateRow> {};

TEST_P(DefaultSoundCandidates, ListTheThemeSoundInEachFolderInOrder) {
    std::vector<std::string> expected;
    for (const auto& folder : GetParam().folders)
        for (const char* extension : {".oga", ".ogg", ".wav"})
            expected.push_back(folder + themeFolder + "alarm-clock-elapsed" + extension);
    EXPECT_EQ(defaultSoundCandidates(GetParam().xdgDataDirs), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DefaultSoundCandidates,
    testing::Values(
        // Most sessions set no XDG_DATA_DIRS: the base directory defaults apply.
        CandidateRow{"Unset", nullptr, {"/usr/local/share/", "/usr/share/"}},
        // Set but empty counts as unset.
        CandidateRow{"Empty", "", {"/usr/local/share/", "/usr/share/"}},
        // Flatpak-like lists keep their order: the first folder wins.
        CandidateRow{"KeepsOrder", "/opt/b:/opt/a", {"/opt/b/", "/opt/a/"}},
        // A trailing slash must not double up.
        CandidateRow{"TrailingSlash", "/opt/a/", {"/opt/a/"}},
        // Empty and relative entries are invalid and ignored, not resolved against the cwd.
        CandidateRow{"SkipsEmptyAndRelative", ":share:/opt/a::./x:/opt/b", {"/opt/a/", "/opt/b/"}},
        // Nothing valid left: no theme file is looked for at all.
        CandidateRow{"OnlyRelative", "share", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A temporary sound theme with its alarm sound, and a folder for the paths under test.
class SoundChoice : public testing::Test {
protected:
    SoundChoice() {
        std::filesystem::create_directories(folder / (std::string("theme/") + themeFolder));
        writeTone(themeSound(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, themeRate, 0.1);
    }

    std::string themeSound() const {
        return folder / (std::string("theme/") + themeFolder + "alarm-clock-elapsed.wav");
    }
    std::string themeDirs() const { return folder / "theme"; }

    ScratchFolder folder;
};

struct PathRow {
    const char* name;
    std::function<std::string(const ScratchFolder&)> makePath;
    int expectedRate;
};

void PrintTo(const PathRow& row, std::ostream* out) {
    *out << row.name;
}

class SoundChoiceForPath : public SoundChoice, public testing::WithParamInterface<PathRow> {};

TEST_P(SoundChoiceForPath, PlaysTheFileOnlyWhenItHoldsASound) {
    const auto sound = openSoundOrDefault(GetParam().makePath(folder), themeDirs().c_str());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->sampleRate(), GetParam().expectedRate);
}

std::string goodWav(const ScratchFolder& folder) {
    auto path = folder / "good.wav";
    writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, ownRate, 0.1);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SoundChoiceForPath,
    testing::Values(
        // Nothing chosen in the alarm dialog yet.
        PathRow{"Empty", [](const ScratchFolder&) { return std::string(); }, themeRate},
        // The file was moved or deleted after it was chosen.
        PathRow{"Missing", [](const ScratchFolder& f) { return f / "gone.wav"; }, themeRate},
        // A folder opens fine for reading but is no sound.
        PathRow{"Folder", [](const ScratchFolder& f) { return f.path().string(); }, themeRate},
        // A FIFO without a writer blocks a plain open forever: the alarm would hang.
        PathRow{"Fifo",
                [](const ScratchFolder& f) {
                    auto path = f / "fifo.wav";
                    ::mkfifo(path.c_str(), 0600);
                    return path;
                },
                themeRate},
        // An endless device would be read forever.
        PathRow{"EndlessDevice", [](const ScratchFolder&) { return std::string("/dev/zero"); },
                themeRate},
        PathRow{"EmptyDevice", [](const ScratchFolder&) { return std::string("/dev/null"); },
                themeRate},
        // A link is followed: to a FIFO it is refused like the FIFO, to nothing like a miss.
        PathRow{"LinkToFifo",
                [](const ScratchFolder& f) {
                    const auto fifo = f / "fifo";
                    ::mkfifo(fifo.c_str(), 0600);
                    std::filesystem::create_symlink(fifo, f / "link.wav");
                    return f / "link.wav";
                },
                themeRate},
        PathRow{"DanglingLink",
                [](const ScratchFolder& f) {
                    std::filesystem::create_symlink(f / "nothing", f / "link.wav");
                    return f / "link.wav";
                },
                themeRate},
        PathRow{"LinkToSound",
                [](const ScratchFolder& f) {
                    std::filesystem::create_symlink(goodWav(f), f / "link.wav");
                    return f / "link.wav";
                },
                ownRate},
        PathRow{"ZeroBytes",
                [](const ScratchFolder& f) {
                    writeBytes(f / "empty.wav", "");
                    return f / "empty.wav";
                },
                themeRate},
        // Any file can be chosen in the dialog, say a text file named .wav.
        PathRow{"Garbage",
                [](const ScratchFolder& f) {
                    writeBytes(f / "text.wav", std::string(4000, 'x') + "RIFF WAVEfmt ");
                    return f / "text.wav";
                },
                themeRate},
        // A download broken off inside the header has no sound to play.
        PathRow{"CutInHeader",
                [](const ScratchFolder& f) {
                    writeBytes(f / "cut.wav", readBytes(goodWav(f)).substr(0, 30));
                    return f / "cut.wav";
                },
                themeRate},
        // A valid file without a single frame would be a silent alarm.
        PathRow{"NoFrames",
                [](const ScratchFolder& f) {
                    writeTone(f / "none.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, ownRate, 0.0);
                    return f / "none.wav";
                },
                themeRate},
        // Broken off inside the samples, half of them gone: a part of the user's sound, down to
        // a click, would not tell them that the file is broken; the default sound plays.
        PathRow{"CutInSamples",
                [](const ScratchFolder& f) {
                    const std::string bytes = readBytes(goodWav(f));
                    writeBytes(f / "cut.wav", bytes.substr(0, bytes.size() / 2));
                    return f / "cut.wav";
                },
                themeRate},
        PathRow{"GoodWav", goodWav, ownRate}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundChoice, UnreadableFilePlaysTheThemeSound) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    const auto path = goodWav(folder);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_EQ(openSoundOrDefault(path, themeDirs().c_str())->sampleRate(), themeRate);
}

TEST_F(SoundChoice, ThemeSoundThatDoesNotDecodeGivesWayToTheNextFolder) {
    const auto broken = folder / "broken";
    std::filesystem::create_directories(broken + "/" + themeFolder);
    writeBytes(broken + "/" + themeFolder + "alarm-clock-elapsed.oga", "OggS broken");
    const auto dirs = broken + ":" + themeDirs();
    EXPECT_EQ(openSoundOrDefault("", dirs.c_str())->sampleRate(), themeRate);
}

TEST_F(SoundChoice, WithoutThemePlaysTheBuiltInBeeps) {
    const auto sound = openSoundOrDefault(folder / "gone.wav", (folder / "nowhere").c_str());
    EXPECT_NE(dynamic_cast<ToneSource*>(sound.get()), nullptr);
}

} // namespace
