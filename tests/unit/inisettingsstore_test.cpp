// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/inisettingsstore.h"

#include "alarm/atomicfile.h"
#include "alarm/savelock.h"
#include "platform/exception.h"
#include "tests/fakes/scratchfolder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

std::string readFile(const fs::path& path) {
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

std::string read(IniSettingsStore& store, std::string_view key, std::size_t size,
                 std::string_view defaultValue = "") {
    std::string buffer(size, '\x7f');
    store.getProfileString("Tolvane", key, defaultValue, buffer);
    const std::size_t end = buffer.find('\0');
    EXPECT_NE(end, std::string::npos) << "the buffer must be terminated";
    return buffer.substr(0, end);
}

// The files in folder but the lock file that saves keep beside the settings.
std::size_t filesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::count_if(fs::directory_iterator(folder), {}, [](const fs::directory_entry& entry) {
            return entry.path().filename() != ".tolvane.ini.lock";
        }));
}

// The parts of a file's status that any write or replacement changes.
std::tuple<ino_t, mode_t, off_t, std::int64_t, long> statusOf(const fs::path& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return {status.st_ino, status.st_mode, status.st_size, status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec};
}

// Ends the test program when a case takes longer than it may, so that a store that blocks (on
// a FIFO, say) fails the suite instead of hanging it.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds) {
        signal(SIGALRM, expired);
        alarm(seconds);
    }
    ~Watchdog() {
        alarm(0);
        signal(SIGALRM, SIG_DFL);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    static void expired(int) {
        constexpr std::string_view message =
            "the settings store hung; the watchdog ends the test\n";
        if (write(STDERR_FILENO, message.data(), message.size()) < 0)
            _exit(3);
        _exit(2);
    }
};

// A small store holding an alarm.
const std::string Alarm = "[Tolvane]\nTime=07:30\n";

// --- Reads ---------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::optional<std::string> file; // nothing: there is no file at all
    std::string_view key;
    std::size_t size;
    std::string expected;
    std::string_view defaultValue{};
};

void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

class IniSettingsStoreRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniSettingsStoreRead, GivesTheValueCutToTheBuffer) {
    const ReadCase& row = GetParam();
    ScratchFolder folder;
    const fs::path path = folder.path() / "tolvane.ini";
    if (row.file)
        writeFile(path, *row.file);
    IniSettingsStore store(path.string());
    EXPECT_EQ(read(store, row.key, row.size, row.defaultValue), row.expected);
    // The second read comes from the cache and must give the same.
    EXPECT_EQ(read(store, row.key, row.size, row.defaultValue), row.expected);
}

const std::string LongPath = "/" + std::string(1199, 'w');
const std::string LongLine = "; " + std::string(400 << 10, 'm') + "\n";

INSTANTIATE_TEST_SUITE_P(
    Rows, IniSettingsStoreRead,
    testing::Values(
        // First run: no file, so every read gives "".
        ReadCase{"NothingStored", std::nullopt, "Time", 10, ""},
        ReadCase{"EmptyFile", "", "Wav File", 1000, ""},
        ReadCase{"SectionMissing", "[Other]\nTime=07:30\n", "Time", 10, ""},
        ReadCase{"KeyMissing", "[Tolvane]\nAM/PM=AM\n", "Time", 10, ""},
        // The default is what a missing key gives, cut like a value.
        ReadCase{"DefaultCut", "", "AM/PM", 5, "Morn", "Morning"},
        // Values within the buffer are read whole, longer ones cut to size - 1 bytes.
        ReadCase{"TimeWithSecondsWhole", "[Tolvane]\nTime=07:30:00\n", "Time", 10, "07:30:00"},
        ReadCase{"TwelveCharsCutToNine", "[Tolvane]\nTime=07:30:00.123\n", "Time", 10, "07:30:00."},
        ReadCase{"MorningCutToMorn", "[Tolvane]\nAM/PM=Morning\n", "AM/PM", 5, "Morn"},
        ReadCase{"LongWavFileCutTo999", "[Tolvane]\nWav File=" + LongPath + "\n", "Wav File", 1000,
                 LongPath.substr(0, 999)},
        ReadCase{"OneByteBufferGetsTerminatorOnly", "[Tolvane]\nTime=07:30\n", "Time", 1, ""},
        // A present empty value is "", not the default.
        ReadCase{"EmptyValuePresent", "[Tolvane]\nWav File=\n", "Wav File", 1000, "", "x"},
        // Hand-edited files.
        ReadCase{"CommentsAndBlankLines",
                 "; alarm\n# more\n\n[Tolvane]\n; Time=01:00\n\nTime=07:30\n", "Time", 10, "07:30"},
        ReadCase{"CrlfEndings", "[Tolvane]\r\nTime=07:30\r\nAM/PM=AM\r\n", "Time", 10, "07:30"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[Tolvane]\nAM/PM=PM\n", "AM/PM", 5, "PM"},
        ReadCase{"BlanksAroundSection", "  [ Tolvane ]  \nTime=07:30\n", "Time", 10, "07:30"},
        ReadCase{"BlanksBeforeEquals", "[Tolvane]\n\tTime  =07:30\n", "Time", 10, "07:30"},
        // The value is kept as written after "=", so blanks there are part of it.
        ReadCase{"BlanksAfterEqualsKept", "[Tolvane]\nTime =  :  \n", "Time", 10, "  :  "},
        ReadCase{"RepeatedKeyFirstWins", "[Tolvane]\nTime=07:30\nTime=08:00\n", "Time", 10,
                 "07:30"},
        ReadCase{"RepeatedSectionMerged", "[Tolvane]\nTime=07:30\n[X]\n[Tolvane]\nAM/PM=AM\n",
                 "AM/PM", 5, "AM"},
        ReadCase{"RepeatedSectionFirstKeyWins", "[Tolvane]\nTime=07:30\n[Tolvane]\nTime=9\n",
                 "Time", 10, "07:30"},
        ReadCase{"LineWithoutEqualsIgnored", "[Tolvane]\ngarbage line\nTime=07:30\n", "Time", 10,
                 "07:30"},
        ReadCase{"UnclosedHeaderIgnored", "[Tolvane]\n[Broken\nTime=07:30\n", "Time", 10, "07:30"},
        ReadCase{"NonUtf8BytesAsTheyAre", "[Tolvane]\nWav File=/m\xE9lodie\xFF.wav\n", "Wav File",
                 1000, "/m\xE9lodie\xFF.wav"},
        // Lines far longer than any value, in a file within the size limit.
        ReadCase{"LongLines", LongLine + "[Tolvane]\nTime=07:30\n" + LongLine, "Time", 10, "07:30"},
        ReadCase{"LastLineWithoutEnd", "[Tolvane]\nTime=07:30", "Time", 10, "07:30"},
        ReadCase{"EqualsInValue", "[Tolvane]\nWav File=/a=b.wav\n", "Wav File", 1000, "/a=b.wav"},
        // Names match exactly.
        ReadCase{"KeyCaseMatters", "[Tolvane]\ntime=07:30\n", "Time", 10, ""},
        ReadCase{"SectionCaseMatters", "[tolvane]\nTime=07:30\n", "Time", 10, ""},
        ReadCase{"KeyBeforeAnySection", "Time=07:30\n[Tolvane]\n", "Time", 10, ""}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(IniSettingsStoreReadEdge, EmptyBufferIsLeftUntouched) {
    ScratchFolder folder;
    IniSettingsStore store((folder.path() / "tolvane.ini").string());
    store.getProfileString("Tolvane", "Time", "default", std::span<char>());
}

// --- Writes --------------------------------------------------------------------------------

class IniSettingsStoreWrite : public testing::Test {
protected:
    ScratchFolder folder;
    fs::path path = folder.path() / "config" / "tolvane" / "tolvane.ini";
    IniSettingsStore store{path.string()};

    std::string message(std::string_view key, std::string_view value) {
        return failureOf([&] { store.writeProfileString("Tolvane", key, value); });
    }
    template <typename Write> std::string failureOf(Write write) {
        try {
            write();
        } catch (const Exception& error) {
            return error.what();
        }
        ADD_FAILURE() << "the write did not fail";
        return {};
    }
};

TEST_F(IniSettingsStoreWrite, FirstWriteCreatesPrivateFolderSectionAndKey) {
    store.writeProfileString("Tolvane", "Time", "07:30");
    EXPECT_EQ(readFile(path), "[Tolvane]\nTime=07:30\n");
    EXPECT_EQ(fs::status(path.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(read(store, "Time", 10), "07:30");
}

TEST_F(IniSettingsStoreWrite, DialogConfirmationStoresTheThreeKeysAndReadsThemBack) {
    store.writeProfileString("Tolvane", "Time", "  :  ");
    store.writeProfileString("Tolvane", "AM/PM", "PM");
    store.writeProfileString("Tolvane", "Wav File", "");
    EXPECT_EQ(readFile(path), "[Tolvane]\nTime=  :  \nAM/PM=PM\nWav File=\n");
    EXPECT_EQ(read(store, "Time", 10), "  :  ");
    EXPECT_EQ(read(store, "AM/PM", 5), "PM");
    EXPECT_EQ(read(store, "Wav File", 1000, "absent"), "");

    store.writeProfileString("Tolvane", "Time", "07:30");
    EXPECT_EQ(read(store, "Time", 10), "07:30");
    // A fresh store, as at the next start, sees the same.
    IniSettingsStore again(path.string());
    EXPECT_EQ(read(again, "Time", 10), "07:30");
}

TEST_F(IniSettingsStoreWrite, KeepsEveryOtherLineOfAHandEditedFileByteForByte) {
    fs::create_directories(path.parent_path());
    const std::string before = "\xEF\xBB\xBF; mine\r\n"
                               "[Other]\r\n"
                               "Time=11:11\r\n"
                               "  junk without equals\r\n"
                               "\r\n"
                               "[ Tolvane ]\r\n"
                               "Time = 06:00\r\n"
                               "# keep me\r\n"
                               "Time=ignored\r\n"
                               "\r\n"
                               "[Z]\r\n"
                               "\xFF\xFE=bytes";
    writeFile(path, before);
    store.writeProfileString("Tolvane", "Time", "07:30");
    store.writeProfileString("Tolvane", "AM/PM", "AM");
    store.writeProfileString("Tolvane", "Wav File", "/s/a.wav");
    EXPECT_EQ(readFile(path), "\xEF\xBB\xBF; mine\r\n"
                              "[Other]\r\n"
                              "Time=11:11\r\n"
                              "  junk without equals\r\n"
                              "\r\n"
                              "[ Tolvane ]\r\n"
                              "Time =07:30\r\n"
                              "# keep me\r\n"
                              "Time=ignored\r\n"
                              "AM/PM=AM\r\n"
                              "Wav File=/s/a.wav\r\n"
                              "\r\n"
                              "[Z]\r\n"
                              "\xFF\xFE=bytes");
}

TEST_F(IniSettingsStoreWrite, GroupOfKeysIsStoredInOneReplace) {
    fs::create_directories(path.parent_path());
    writeFile(path, "[Tolvane]\nTime=06:00\n");
    const int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    ASSERT_GE(inotify_add_watch(events, path.parent_path().c_str(), IN_MOVED_TO), 0);

    const std::array<ProfileValue, 4> values{
        {{"Time", "07:30"}, {"AM/PM", "AM"}, {"Wav File", "/a.wav"}, {"AM/PM", "PM"}}};
    store.writeProfileStrings("Tolvane", values);

    int replaces = 0;
    std::array<char, 4096> buffer{};
    for (ssize_t got; (got = ::read(events, buffer.data(), buffer.size())) > 0;)
        for (ssize_t at = 0; at < got; ++replaces)
            at += static_cast<ssize_t>(sizeof(inotify_event) +
                                       reinterpret_cast<const inotify_event*>(&buffer[at])->len);
    close(events);
    EXPECT_EQ(replaces, 1);
    // In the order given, and a key given twice keeps its last value.
    EXPECT_EQ(readFile(path), "[Tolvane]\nTime=07:30\nAM/PM=PM\nWav File=/a.wav\n");
}

// The Set Alarm dialog's OK with a path that cannot be stored: the time before it must not be
// stored either, or the next tick would take the new time with the old AM/PM.
TEST_F(IniSettingsStoreWrite, GroupWithAnUnstorableValueChangesNothing) {
    fs::create_directories(path.parent_path());
    const std::string before = "[Tolvane]\r\nTime=06:00\r\nAM/PM=PM\r\nWav File=/old.wav\r\n";
    writeFile(path, before);
    EXPECT_EQ(read(store, "Time", 10), "06:00");
    const std::array<ProfileValue, 3> values{
        {{"Time", "07:30"}, {"AM/PM", "AM"}, {"Wav File", "/new\n[Evil]"}}};
    EXPECT_EQ(failureOf([&] { store.writeProfileStrings("Tolvane", values); }),
              "Cannot save the alarm settings to " + path.string() +
                  ": a line break or NUL character cannot be stored");
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(read(store, "Time", 10), "06:00");
    EXPECT_EQ(read(store, "AM/PM", 5), "PM");
}

TEST_F(IniSettingsStoreWrite, KeepsPermissionsAndLeavesNoTemporaryFile) {
    fs::create_directories(path.parent_path());
    writeFile(path, "[Tolvane]\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    store.writeProfileString("Tolvane", "Time", "07:30");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(filesIn(path.parent_path()), 1u);
}

TEST_F(IniSettingsStoreWrite, LineBreakIsRefusedAndNothingChanges) {
    store.writeProfileString("Tolvane", "Wav File", "/a.wav");
    EXPECT_EQ(message("Wav File", "/b.wav\n[Evil]"),
              "Cannot save the alarm settings to " + path.string() +
                  ": a line break or NUL character cannot be stored");
    EXPECT_EQ(readFile(path), "[Tolvane]\nWav File=/a.wav\n");
    EXPECT_EQ(read(store, "Wav File", 1000), "/a.wav");
}

TEST_F(IniSettingsStoreWrite, ReadOnlyFolderFailsNamingTheFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    fs::create_directories(path.parent_path());
    writeFile(path, "[Tolvane]\nTime=06:00\n");
    fs::permissions(path.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(message("Time", "07:30"),
              "Cannot save the alarm settings to " + path.string() + ": Permission denied");
    EXPECT_EQ(read(store, "Time", 10), "06:00");
}

TEST_F(IniSettingsStoreWrite, FileInPlaceOfFolderFailsNamingTheFile) {
    fs::create_directories(path.parent_path().parent_path());
    writeFile(path.parent_path(), "not a folder");
    EXPECT_EQ(message("Time", "07:30"),
              "Cannot save the alarm settings to " + path.string() + ": Not a directory");
}

TEST_F(IniSettingsStoreWrite, UnreadableStoreIsNotOverwritten) {
    fs::create_directories(path);
    EXPECT_EQ(message("Time", "07:30"),
              "Cannot save the alarm settings to " + path.string() + ": Is a directory");
}

// A full disk stands in for every failure while writing: the size limit makes the write of
// the new contents fail half-way, as ENOSPC would.
TEST_F(IniSettingsStoreWrite, FailedWriteLeavesTheOldFileAndTheCacheTellsTheTruth) {
    const std::string before = "[Tolvane]\nWav File=/old.wav\n" + std::string(100, ';') + "\n";
    fs::create_directories(path.parent_path());
    writeFile(path, before);
    EXPECT_EQ(read(store, "Wav File", 1000), "/old.wav");

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = before.size();
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string error = message("Wav File", "/" + std::string(500, 'n') + ".wav");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, "Cannot save the alarm settings to " + path.string() + ": File too large");
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(read(store, "Wav File", 1000), "/old.wav");
    EXPECT_EQ(filesIn(path.parent_path()), 1u) << "the temporary file must be removed";
}

TEST_F(IniSettingsStoreWrite, KeepsWhatAnotherWriterAddedSinceTheLastRead) {
    store.writeProfileString("Tolvane", "Time", "07:30");
    EXPECT_EQ(read(store, "Time", 10), "07:30");
    writeFile(path, "[Tolvane]\nTime=07:30\n[Theirs]\nx=1\n");
    store.writeProfileString("Tolvane", "AM/PM", "AM");
    EXPECT_EQ(readFile(path), "[Tolvane]\nTime=07:30\nAM/PM=AM\n[Theirs]\nx=1\n");
}

// --- Saves side by side ---------------------------------------------------------------------

TEST_F(IniSettingsStoreWrite, SaveWaitsForTheSaveHoldingTheLockAndThenKeepsItsChange) {
    store.writeProfileString("Tolvane", "Time", "07:30");
    std::atomic<bool> released = false;
    std::optional<SaveLock> other(std::in_place, path.string());
    ASSERT_EQ(other->failure(), "");
    std::thread otherSave([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // What another process saves while it holds the lock.
        writeFile(path, "[Tolvane]\nTime=07:30\n[Theirs]\nx=1\n");
        released = true;
        other.reset();
    });
    store.writeProfileString("Tolvane", "AM/PM", "AM");
    EXPECT_TRUE(released) << "the save did not wait for the lock";
    otherSave.join();
    EXPECT_EQ(readFile(path), "[Tolvane]\nTime=07:30\nAM/PM=AM\n[Theirs]\nx=1\n");
}

// --- What the user made of the file: links and permissions ---------------------------------

struct SaveTargetCase {
    const char* name;
    // Sets up the store at path, within folder, holding Alarm; gives the file that holds it.
    fs::path (*make)(const fs::path& folder, const fs::path& path);
    const char* refusal; // why the save is refused; "" when it is made
};

void PrintTo(const SaveTargetCase& row, std::ostream* out) {
    *out << row.name;
}

// The settings kept in a dotfiles folder beside the settings folder.
fs::path dotfile(const fs::path& folder, const char* name = "tolvane.ini") {
    fs::create_directories(folder / "dotfiles");
    writeFile(folder / "dotfiles" / name, Alarm);
    return folder / "dotfiles" / name;
}

class IniSettingsStoreSaveTarget : public testing::TestWithParam<SaveTargetCase> {};

TEST_P(IniSettingsStoreSaveTarget, SaveKeepsLinksAndRefusesWhatItMayNotReplace) {
    const SaveTargetCase& row = GetParam();
    ScratchFolder folder;
    const fs::path path = folder.path() / "config" / "tolvane.ini";
    fs::create_directories(path.parent_path());
    const fs::path file = row.make(folder.path(), path);
    const auto linkBefore = statusOf(path);
    const auto fileBefore = statusOf(file);
    IniSettingsStore store(path.string());

    std::string message;
    try {
        store.writeProfileString("Tolvane", "Time", "07:45");
    } catch (const Exception& error) {
        message = error.what();
    }

    if (*row.refusal != '\0') {
        EXPECT_EQ(message,
                  "Cannot save the alarm settings to " + path.string() + ": " + row.refusal);
        EXPECT_EQ(statusOf(path), linkBefore);
        EXPECT_EQ(statusOf(file), fileBefore);
        return;
    }
    EXPECT_EQ(message, "");
    EXPECT_EQ(readFile(file), "[Tolvane]\nTime=07:45\n");
    EXPECT_EQ(read(store, "Time", 10), "07:45");
    // The links stay as they were, and the file is replaced beside itself, where its lock is.
    EXPECT_EQ(statusOf(path), linkBefore);
    EXPECT_FALSE(fs::exists(path.parent_path() / ".tolvane.ini.lock"));
    EXPECT_TRUE(fs::exists(file.parent_path() / ("." + file.filename().string() + ".lock")));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IniSettingsStoreSaveTarget,
    testing::Values(
        // Dotfiles: the link stays and the file it leads to is saved.
        SaveTargetCase{"AbsoluteLink",
                       [](const fs::path& folder, const fs::path& path) {
                           fs::path file = dotfile(folder);
                           fs::create_symlink(file, path);
                           return file;
                       },
                       ""},
        // Taken from the link's own folder, not from where the program runs.
        SaveTargetCase{"RelativeLink",
                       [](const fs::path& folder, const fs::path& path) {
                           fs::path file = dotfile(folder);
                           fs::create_symlink("../dotfiles/tolvane.ini", path);
                           return file;
                       },
                       ""},
        // Every link of a chain stays.
        SaveTargetCase{"ChainOfLinks",
                       [](const fs::path& folder, const fs::path& path) {
                           fs::path file = dotfile(folder);
                           fs::create_symlink("dotfiles/tolvane.ini", folder / "middle.ini");
                           fs::create_symlink("../middle.ini", path);
                           return file;
                       },
                       ""},
        // A link made before its file: the first save makes the file, not a file over the link.
        SaveTargetCase{"LinkBeforeItsFile",
                       [](const fs::path& folder, const fs::path& path) {
                           fs::create_directories(folder / "dotfiles");
                           fs::create_symlink("../dotfiles/tolvane.ini", path);
                           return folder / "dotfiles" / "tolvane.ini";
                       },
                       ""},
        // chmod 444: the user does not want it changed, whoever could change it.
        SaveTargetCase{"ReadOnlyFile",
                       [](const fs::path&, const fs::path& path) {
                           writeFile(path, Alarm);
                           fs::permissions(path, fs::perms::owner_read | fs::perms::group_read |
                                                     fs::perms::others_read);
                           return path;
                       },
                       "it is read-only"},
        SaveTargetCase{"LinkToAReadOnlyFile",
                       [](const fs::path& folder, const fs::path& path) {
                           fs::path file = dotfile(folder);
                           fs::permissions(file, fs::perms::owner_read);
                           fs::create_symlink(file, path);
                           return file;
                       },
                       "it is read-only"},
        // A replace would leave the other name with the old settings: refused, with a word on
        // what does work.
        SaveTargetCase{
            "HardLink",
            [](const fs::path& folder, const fs::path& path) {
                fs::path file = dotfile(folder);
                fs::create_hard_link(file, path);
                return file;
            },
            "it has 2 hard links, which a save would split; use a symbolic link instead"},
        SaveTargetCase{"LinkLoop",
                       [](const fs::path&, const fs::path& path) {
                           fs::create_symlink(path.filename(), path);
                           return path;
                       },
                       "Too many levels of symbolic links"}),
    [](const testing::TestParamInfo<SaveTargetCase>& info) { return info.param.name; });

// --- Changes made by other programs --------------------------------------------------------

// How another program replaces "Time=06:00" with "Time=07:30" (same size) behind the store's
// back, each in a way that hides one more of the usual signs of a change.
enum class OtherWriter { InPlace, InPlaceWithOldTimes, RenameWithOldTimes };

class IniSettingsStoreOtherWriter : public testing::TestWithParam<OtherWriter> {};

TEST_P(IniSettingsStoreOtherWriter, NextReadSeesTheChange) {
    ScratchFolder folder;
    const fs::path path = folder.path() / "tolvane.ini";
    writeFile(path, "[Tolvane]\nTime=06:00\n");
    struct stat before {};
    stat(path.c_str(), &before);
    IniSettingsStore store(path.string());
    ASSERT_EQ(read(store, "Time", 10), "06:00");

    const fs::path written =
        GetParam() == OtherWriter::RenameWithOldTimes ? folder.path() / "new.ini" : path;
    writeFile(written, "[Tolvane]\nTime=07:30\n");
    if (GetParam() != OtherWriter::InPlace) {
        const std::array<timespec, 2> times{before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, written.c_str(), times.data(), 0), 0);
    }
    if (written != path)
        fs::rename(written, path);
    EXPECT_EQ(read(store, "Time", 10), "07:30");
}

INSTANTIATE_TEST_SUITE_P(Rows, IniSettingsStoreOtherWriter,
                         testing::Values(
                             // An editor saving in place within the same second: the
                             // nanoseconds of the modification time tell.
                             OtherWriter::InPlace,
                             // A tool that puts the old modification time back: the change
                             // time, which no program can set, tells.
                             OtherWriter::InPlaceWithOldTimes,
                             // A rename-replace with the old times: the inode tells.
                             OtherWriter::RenameWithOldTimes),
                         [](const testing::TestParamInfo<OtherWriter>& info) {
                             switch (info.param) {
                             case OtherWriter::InPlace:
                                 return "InPlace";
                             case OtherWriter::InPlaceWithOldTimes:
                                 return "InPlaceWithOldTimes";
                             case OtherWriter::RenameWithOldTimes:
                                 return "RenameWithOldTimes";
                             }
                             return "";
                         });

TEST(IniSettingsStoreOtherWriterEdge, RemovedFileReadsAsNothingStored) {
    ScratchFolder folder;
    const fs::path path = folder.path() / "tolvane.ini";
    writeFile(path, "[Tolvane]\nTime=06:00\n");
    IniSettingsStore store(path.string());
    ASSERT_EQ(read(store, "Time", 10), "06:00");
    fs::remove(path);
    EXPECT_EQ(read(store, "Time", 10), "");
}

// A link pointed at another file leaves the file read before unchanged, so only a look at the
// path itself, which the store takes at least once a second, can notice it.
TEST(IniSettingsStoreOtherWriterEdge, RepointedLinkIsSeenWithinASecond) {
    ScratchFolder folder;
    const fs::path path = folder.path() / "tolvane.ini";
    writeFile(folder.path() / "a.ini", "[Tolvane]\nTime=06:00\n");
    writeFile(folder.path() / "b.ini", "[Tolvane]\nTime=07:30\n");
    fs::create_symlink("a.ini", path);
    IniSettingsStore store(path.string());
    ASSERT_EQ(read(store, "Time", 10), "06:00");
    fs::create_symlink("b.ini", folder.path() / "new-link");
    fs::rename(folder.path() / "new-link", path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (read(store, "Time", 10) != "07:30" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read(store, "Time", 10), "07:30");
}

// --- A store that is there but cannot be read ----------------------------------------------

// Checks of file permissions made as an ordinary user for as long as it lives, since root reads
// everything: a test run as root takes the file system identity of "nobody" (and with it loses
// the right to pass over permissions), and gives it the folder the test works in.
class OrdinaryUser {
public:
    static constexpr uid_t Nobody = 65534;
    explicit OrdinaryUser(const fs::path& folder) : root(geteuid() == 0) {
        if (!root)
            return;
        EXPECT_EQ(chown(folder.c_str(), Nobody, static_cast<gid_t>(-1)), 0);
        setfsuid(Nobody);
    }
    ~OrdinaryUser() {
        if (root)
            setfsuid(0);
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool root;
};

struct UnreadableCase {
    const char* name;
    void (*hide)(const fs::path& path); // makes the file at path unreadable
    void (*show)(const fs::path& path); // makes it readable again, holding what it did
    const char* reason;
};

void PrintTo(const UnreadableCase& row, std::ostream* out) {
    *out << row.name;
}

class IniSettingsStoreUnreadable : public testing::TestWithParam<UnreadableCase> {
protected:
    // What the store tells after reads, once it has seen the change of the file: a change of its
    // folder alone may take the store a second to see.
    std::string toldAfterReads(IniSettingsStore& store) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::string told;
        while (told.empty() && std::chrono::steady_clock::now() < deadline) {
            EXPECT_EQ(read(store, "Time", 10, "default"), kept);
            told = toldOf(store);
        }
        return told;
    }
    // The message that tells of the file, or "" when nothing is told.
    std::string toldOf(IniSettingsStore& store) {
        try {
            store.throwIfUnreadable();
        } catch (const Exception& error) {
            return error.what();
        }
        return {};
    }
    std::string expectedMessage() const {
        return "Cannot read the alarm settings from " + path.string() + ": " + GetParam().reason +
               "; the alarm keeps the settings read before";
    }

    ScratchFolder folder;
    OrdinaryUser user{folder.path()};
    fs::path path = folder.path() / "tolvane" / "tolvane.ini";
    std::string kept = "07:30"; // what "Time" reads as while the file cannot be read
};

TEST_P(IniSettingsStoreUnreadable, KeepsTheAlarmLastReadAndTellsOncePerEpisode) {
    const UnreadableCase& row = GetParam();
    fs::create_directory(path.parent_path());
    writeFile(path, Alarm);
    IniSettingsStore store(path.string());
    ASSERT_EQ(read(store, "Time", 10), "07:30");
    EXPECT_EQ(toldOf(store), "");

    row.hide(path);
    // The first read that finds it unreadable, and every read after it, gives the alarm kept.
    EXPECT_EQ(toldAfterReads(store), expectedMessage());
    EXPECT_EQ(read(store, "Time", 10), "07:30");
    EXPECT_EQ(toldOf(store), "") << "told once while it stays unreadable";
    // A save could not keep what the file holds now: it is refused.
    EXPECT_THROW(store.writeProfileString("Tolvane", "AM/PM", "AM"), Exception);
    EXPECT_EQ(read(store, "AM/PM", 5), "");

    row.show(path);
    writeFile(path, "[Tolvane]\nTime=08:00\n");
    EXPECT_EQ(read(store, "Time", 10), "08:00");
    EXPECT_EQ(toldOf(store), "") << "readable again goes on without a word";

    // A second episode is told again.
    kept = "08:00";
    row.hide(path);
    EXPECT_EQ(toldAfterReads(store), expectedMessage());
    row.show(path);
}

// A save that failed half way (its edits made, the file not replaced) is not what was read.
TEST_P(IniSettingsStoreUnreadable, KeepsWhatWasOnDiskNotASaveThatFailed) {
    fs::create_directory(path.parent_path());
    const std::string nearlyFull = Alarm + std::string(IniSettingsStore::MaxFileSize - 100, '\n');
    writeFile(path, nearlyFull);
    IniSettingsStore store(path.string());
    ASSERT_EQ(read(store, "Time", 10), "07:30");
    EXPECT_THROW(store.writeProfileStrings(
                     "Tolvane", std::array{ProfileValue{"Time", "08:15"},
                                           ProfileValue{"Wav File", std::string(200, 'w')}}),
                 Exception);
    GetParam().hide(path);
    EXPECT_EQ(toldAfterReads(store), expectedMessage());
    GetParam().show(path);
}

TEST_P(IniSettingsStoreUnreadable, UnreadableAtTheStartReadsAsNothingAndIsTold) {
    fs::create_directory(path.parent_path());
    writeFile(path, Alarm);
    GetParam().hide(path);
    IniSettingsStore store(path.string());
    kept = "default";
    EXPECT_EQ(toldAfterReads(store), expectedMessage());
    GetParam().show(path);
    EXPECT_EQ(read(store, "Time", 10), "07:30");
}

void setMode(const fs::path& path, fs::perms mode) {
    fs::permissions(path, mode);
}

constexpr fs::perms ReadWrite = fs::perms::owner_read | fs::perms::owner_write;

INSTANTIATE_TEST_SUITE_P(
    Rows, IniSettingsStoreUnreadable,
    testing::Values(
        // chmod 000 on the file: it is there, its contents unknown.
        UnreadableCase{"FileWithoutPermission",
                       [](const fs::path& path) { setMode(path, fs::perms::none); },
                       [](const fs::path& path) { setMode(path, ReadWrite); }, "Permission denied"},
        // chmod 000 on its folder: not even whether it is there can be known, so it is not
        // taken for missing.
        UnreadableCase{
            "FolderWithoutPermission",
            [](const fs::path& path) { setMode(path.parent_path(), fs::perms::none); },
            [](const fs::path& path) { setMode(path.parent_path(), fs::perms::owner_all); },
            "Permission denied"},
        // A link made to point at itself.
        UnreadableCase{"LinkLoop",
                       [](const fs::path& path) {
                           fs::rename(path, path.string() + ".away");
                           fs::create_symlink(path.filename(), path);
                       },
                       [](const fs::path& path) {
                           fs::remove(path);
                           fs::rename(path.string() + ".away", path);
                       },
                       "Too many levels of symbolic links"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

// --- Temporary files left by killed saves --------------------------------------------------

// What may lie beside the settings file under a name like a save's temporary file.
enum class Leftover { File, LockedFile, Folder, Link, Fifo, OtherUsersFile };

struct LeftoverCase {
    const char* name;
    const char* entry; // its name beside tolvane.ini
    Leftover kind;
    bool removed;
};

void PrintTo(const LeftoverCase& row, std::ostream* out) {
    *out << row.name;
}

class AbandonedTemporaries : public testing::TestWithParam<LeftoverCase> {};

TEST_P(AbandonedTemporaries, OnlyThoseOfKilledSavesAreRemoved) {
    const LeftoverCase& row = GetParam();
    ScratchFolder folder;
    const fs::path path = folder.path() / "tolvane.ini";
    const fs::path entry = folder.path() / row.entry;
    writeFile(path, Alarm);
    const fs::path outside = folder.path() / "elsewhere.ini";
    int lockHolder = -1;
    switch (row.kind) {
    case Leftover::File:
        writeFile(entry, "[Tolvane]\n");
        break;
    case Leftover::LockedFile:
        writeFile(entry, "[Tolvane]\n");
        lockHolder = open(entry.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(flock(lockHolder, LOCK_EX), 0);
        break;
    case Leftover::Folder:
        fs::create_directory(entry);
        break;
    case Leftover::Link:
        writeFile(outside, "mine");
        fs::create_symlink(outside, entry);
        break;
    case Leftover::Fifo:
        ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
        break;
    case Leftover::OtherUsersFile:
        writeFile(entry, "[Tolvane]\n");
        if (chown(entry.c_str(), geteuid() + 1, getegid()) != 0)
            GTEST_SKIP() << "only root can give a file to another user";
        break;
    }

    const Watchdog watchdog(20);
    removeAbandonedTemporaries(path.string(), std::chrono::seconds(0));
    if (lockHolder >= 0)
        close(lockHolder);

    EXPECT_EQ(!fs::exists(fs::symlink_status(entry)), row.removed);
    EXPECT_EQ(readFile(path), Alarm);
    if (row.kind == Leftover::Link) {
        EXPECT_EQ(readFile(outside), "mine");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AbandonedTemporaries,
    testing::Values(
        // What a save killed between creating its temporary file and renaming it leaves.
        LeftoverCase{"KilledSave", ".tolvane.ini.Ab12Cd", Leftover::File, true},
        // A save at work holds a lock on its temporary file until it has renamed it.
        LeftoverCase{"SaveAtWork", ".tolvane.ini.Ab12Cd", Leftover::LockedFile, false},
        // Only this file's own pattern: the user's files and other programs' are not ours.
        LeftoverCase{"OtherFilesTemporary", ".other.ini.Ab12Cd", Leftover::File, false},
        LeftoverCase{"FiveLetters", ".tolvane.ini.Ab12C", Leftover::File, false},
        LeftoverCase{"SevenLetters", ".tolvane.ini.Ab12Cde", Leftover::File, false},
        LeftoverCase{"NotHidden", "tolvane.ini.Ab12Cd", Leftover::File, false},
        LeftoverCase{"OtherCharacters", ".tolvane.ini.Ab-2Cd", Leftover::File, false},
        LeftoverCase{"Backup", "tolvane.ini.bak", Leftover::File, false},
        // Only regular files: a save never leaves anything else.
        LeftoverCase{"Folder", ".tolvane.ini.Ab12Cd", Leftover::Folder, false},
        LeftoverCase{"LinkToAFileOfTheUser", ".tolvane.ini.Ab12Cd", Leftover::Link, false},
        LeftoverCase{"Fifo", ".tolvane.ini.Ab12Cd", Leftover::Fifo, false},
        // Only this user's: a shared folder may hold another user's save at work.
        LeftoverCase{"OtherUsersFile", ".tolvane.ini.Ab12Cd", Leftover::OtherUsersFile, false}),
    [](const testing::TestParamInfo<LeftoverCase>& info) { return info.param.name; });

// A save removes only what has been left unchanged for a while: a temporary file just made,
// which another save may not have locked yet, stays.
TEST(AbandonedTemporariesEdge, SaveKeepsATemporaryFileJustMade) {
    ScratchFolder folder;
    const fs::path path = folder.path() / "tolvane.ini";
    const fs::path young = folder.path() / ".tolvane.ini.Ab12Cd";
    writeFile(young, "");
    IniSettingsStore store(path.string());
    store.writeProfileString("Tolvane", "Time", "07:30");
    EXPECT_TRUE(fs::exists(young));
    EXPECT_EQ(filesIn(folder.path()), 2u);
}

// --- What else the path may lead to --------------------------------------------------------

// A text of blank lines of that many bytes.
std::string blankLines(std::size_t bytes) {
    return std::string(bytes, '\n');
}

constexpr std::size_t Limit = IniSettingsStore::MaxFileSize;

struct FileKindCase {
    const char* name;
    // Puts that kind of file at path; false when it cannot be made here.
    bool (*make)(const fs::path& path);
    std::string time; // what "Time" reads as
    // Why a save of "Time" is refused; empty when it is stored. nullptr: not tried, because a
    // save gone wrong would replace one of the system's devices.
    const char* refusal;
};

void PrintTo(const FileKindCase& row, std::ostream* out) {
    *out << row.name;
}

bool makeFile(const fs::path& path, const std::string& contents) {
    writeFile(path, contents);
    return true;
}

class IniSettingsStoreFileKind : public testing::TestWithParam<FileKindCase> {};

TEST_P(IniSettingsStoreFileKind, ReadsWithoutBlockingAndSavesOnlyWhatLosesNothing) {
    const FileKindCase& row = GetParam();
    ScratchFolder folder;
    const fs::path path = folder.path() / "tolvane.ini";
    if (!row.make(path))
        GTEST_SKIP() << "this kind of file cannot be made here";
    const Watchdog watchdog(20);
    IniSettingsStore store(path.string());
    EXPECT_EQ(read(store, "Time", 10), row.time);
    EXPECT_EQ(read(store, "Wav File", 1000, "none"), "none");
    if (row.refusal == nullptr)
        return;

    const auto before = statusOf(path);
    std::string message;
    try {
        store.writeProfileString("Tolvane", "Time", "07:30");
    } catch (const Exception& error) {
        message = error.what();
    }
    if (*row.refusal == '\0') {
        EXPECT_EQ(message, "");
        EXPECT_EQ(read(store, "Time", 10), "07:30");
        return;
    }
    EXPECT_EQ(message, "Cannot save the alarm settings to " + path.string() + ": " + row.refusal);
    EXPECT_EQ(statusOf(path), before) << "what is at the path must stay as it was";
    EXPECT_EQ(read(store, "Time", 10), row.time);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IniSettingsStoreFileKind,
    testing::Values(
        // Its open would wait for a writer: no tick, no window, no answer to a second start.
        FileKindCase{"FifoWithoutWriter",
                     [](const fs::path& path) { return mkfifo(path.c_str(), 0600) == 0; }, "",
                     "it is not a regular file"},
        // Endless zeros: read without a limit they ran the program out of memory.
        FileKindCase{"LinkToDevZero",
                     [](const fs::path& path) {
                         fs::create_symlink("/dev/zero", path);
                         return true;
                     },
                     "", nullptr},
        // A link to an empty device: nothing stored, as a new user's empty file would be.
        FileKindCase{"LinkToDevNull",
                     [](const fs::path& path) {
                         fs::create_symlink("/dev/null", path);
                         return true;
                     },
                     "", nullptr},
        // A device of the test's own (the zero device's numbers), so a save may be tried.
        FileKindCase{"DeviceNode",
                     [](const fs::path& path) {
                         return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
                     },
                     "", "it is not a regular file"},
        // A socket cannot be opened at all; it must read as nothing, not as an error.
        FileKindCase{"Socket",
                     [](const fs::path& path) {
                         const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
                         sockaddr_un address{};
                         address.sun_family = AF_UNIX;
                         const std::string name = path.string();
                         if (socket < 0 || name.size() >= sizeof address.sun_path)
                             return false;
                         name.copy(address.sun_path, name.size());
                         const bool bound =
                             bind(socket, reinterpret_cast<const sockaddr*>(&address),
                                  sizeof address) == 0;
                         close(socket);
                         return bound;
                     },
                     "", "it is not a regular file"},
        // A folder opens without blocking but is no store, and renaming over it fails anyway.
        FileKindCase{"Folder", [](const fs::path& path) { return fs::create_directory(path); }, "",
                     "Is a directory"},
        // Larger than the limit: whole lines of the first part count, and a save, which
        // could not keep the rest, is refused.
        FileKindCase{
            "OverTheLimitAlarmFirst",
            [](const fs::path& path) { return makeFile(path, Alarm + blankLines(2 * Limit)); },
            "07:30", "it is larger than 1 MiB"},
        FileKindCase{"OverTheLimitAlarmBeyond",
                     [](const fs::path& path) { return makeFile(path, blankLines(Limit) + Alarm); },
                     "", "it is larger than 1 MiB"},
        // The limit falls inside "Time=07:30": a value cut short is not taken.
        FileKindCase{"LineCutByTheLimit",
                     [](const fs::path& path) {
                         return makeFile(path, "[Tolvane]\n" + blankLines(Limit - 10 - 8) +
                                                   "Time=07:30\n" + blankLines(Limit));
                     },
                     "", "it is larger than 1 MiB"},
        // 100 MiB of zeros without a line break, and no disk space taken.
        FileKindCase{"SparseHundredMebibytes",
                     [](const fs::path& path) {
                         writeFile(path, "");
                         fs::resize_file(path, 100 * Limit);
                         return true;
                     },
                     "", "it is larger than 1 MiB"},
        // The limit itself is allowed, for reading and saving.
        FileKindCase{"ExactlyTheLimit",
                     [](const fs::path& path) {
                         return makeFile(path, blankLines(Limit - Alarm.size()) + Alarm);
                     },
                     "07:30", ""}),
    [](const testing::TestParamInfo<FileKindCase>& info) { return info.param.name; });

TEST(IniSettingsStoreFileKindEdge, SaveThatWouldGrowBeyondTheLimitIsRefused) {
    ScratchFolder folder;
    const fs::path path = folder.path() / "tolvane.ini";
    const std::string before = blankLines(Limit - Alarm.size()) + Alarm;
    writeFile(path, before);
    IniSettingsStore store(path.string());
    try {
        store.writeProfileString("Tolvane", "Wav File", "/a.wav");
        ADD_FAILURE() << "the write did not fail";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), ("Cannot save the alarm settings to " + path.string() +
                                    ": it would be larger than 1 MiB")
                                       .c_str());
    }
    EXPECT_EQ(readFile(path), before);
}

// --- Where the file lives ------------------------------------------------------------------

struct PathCase {
    const char* name;
    const char* xdgConfigHome; // nullptr: unset
    std::string expected;
};

void PrintTo(const PathCase& row, std::ostream* out) {
    *out << row.name;
}

class DefaultSettingsPath : public testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        saveVariable("HOME", home);
        saveVariable("XDG_CONFIG_HOME", xdg);
        setenv("HOME", "/home/ada", 1);
    }
    void TearDown() override {
        restoreVariable("HOME", home);
        restoreVariable("XDG_CONFIG_HOME", xdg);
    }

private:
    static void saveVariable(const char* name, std::optional<std::string>& saved) {
        if (const char* value = std::getenv(name))
            saved = value;
    }
    static void restoreVariable(const char* name, const std::optional<std::string>& saved) {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> home, xdg;
};

TEST_P(DefaultSettingsPath, FollowsTheXdgRules) {
    const PathCase& row = GetParam();
    if (row.xdgConfigHome)
        setenv("XDG_CONFIG_HOME", row.xdgConfigHome, 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(defaultSettingsPath(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DefaultSettingsPath,
                         testing::Values(
                             // The usual desktop: no variable, so the folder under the home folder.
                             PathCase{"Unset", nullptr, "/home/ada/.config/tolvane/tolvane.ini"},
                             PathCase{"Absolute", "/srv/cfg", "/srv/cfg/tolvane/tolvane.ini"},
                             // Empty and relative values are to be ignored.
                             PathCase{"Empty", "", "/home/ada/.config/tolvane/tolvane.ini"},
                             PathCase{"Relative", "cfg", "/home/ada/.config/tolvane/tolvane.ini"}),
                         [](const testing::TestParamInfo<PathCase>& info) {
                             return info.param.name;
                         });

} // namespace
