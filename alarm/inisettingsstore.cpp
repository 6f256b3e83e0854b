// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/inisettingsstore.h"

#include "alarm/atomicfile.h"
#include "alarm/savelock.h"
#include "platform/exception.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {
bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What tells one state of the file from another without reading it.
struct Identity {
    Identity() = default;
    explicit Identity(const struct stat& status)
        : exists(true), type(status.st_mode & S_IFMT), device(status.st_dev), inode(status.st_ino),
          size(status.st_size), modified(status.st_mtim), changed(status.st_ctim) {}
    // What a look at path found: a file, nothing there, or an error that says neither.
    static Identity of(const std::string& path) {
        struct stat status {};
        if (stat(path.c_str(), &status) == 0)
            return Identity(status);
        Identity unknown;
        if (errno != ENOENT && errno != ENOTDIR)
            unknown.error = errno;
        return unknown;
    }
    int error = 0; // why the path could not be looked at (a folder on its way unreadable, say)
    bool exists = false;
    mode_t type = 0; // the S_IFMT bits of the mode
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Identity& other) const {
        return error == other.error && exists == other.exists && type == other.type &&
               device == other.device && inode == other.inode && size == other.size &&
               modified == other.modified && changed == other.changed;
    }
};

constexpr std::chrono::seconds PathCheckInterval{1};

std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Why a file of this type is not written over: only a regular file is the store's own.
std::string notRegularReason(mode_t type) {
    return type == S_IFDIR ? errorText(EISDIR) : "it is not a regular file";
}

// Why the regular file at target, if there, is not to be replaced by a save: one the user made
// read-only or may not write, or one that other names share, which a replace would part from
// them. Empty when it may be replaced.
std::string whyNotReplaced(const std::string& target) {
    struct stat status {};
    if (stat(target.c_str(), &status) != 0)
        return {}; // made by the save; anything else wrong shows there
    // Even root, who may write anything, keeps off a file whose mode says it is not to change.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return "it is read-only";
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errorText(errno);
    if (status.st_nlink > 1)
        return "it has " + std::to_string(status.st_nlink) +
               " hard links, which a save would split; use a symbolic link instead";
    return {};
}

// Reads up to limit bytes of the file into text, allocating for the size the file claims (within
// the limit) and more only as it proves longer; gives the error that stopped it, if any.
std::error_code readAtMost(int descriptor, off_t sizeHint, std::size_t limit, std::string& text) {
    text.resize(std::min(static_cast<std::size_t>(std::max<off_t>(sizeHint, 0)) + 1, limit));
    std::size_t used = 0;
    while (used < limit) {
        if (used == text.size())
            text.resize(std::min(text.size() * 2, limit));
        const ssize_t got = read(descriptor, text.data() + used, text.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {errno, std::generic_category()};
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    text.resize(used);
    return {};
}
} // namespace

struct IniSettingsStore::ParsedFile {
    int descriptor = -1; // kept open to notice changes cheaply
    std::chrono::steady_clock::time_point pathChecked;
    Identity identity;
};

IniSettingsStore::IniSettingsStore(std::string path)
    : path(std::move(path)), parsed(std::make_unique<ParsedFile>()) {}

IniSettingsStore::~IniSettingsStore() {
    closeFile();
}

void IniSettingsStore::getProfileString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue, std::span<char> buffer) {
    if (buffer.empty())
        return;
    refresh();
    const std::string_view value = document.value(section, key).value_or(defaultValue);
    const std::size_t length = std::min(value.size(), buffer.size() - 1);
    std::copy_n(value.data(), length, buffer.data());
    buffer[length] = '\0';
}

void IniSettingsStore::writeProfileString(std::string_view section, std::string_view key,
                                          std::string_view value) {
    const ProfileValue only{key, value};
    writeProfileStrings(section, std::span(&only, 1));
}

// All the edits go into one replacement of the file, so that it holds all of them or none.
void IniSettingsStore::writeProfileStrings(std::string_view section,
                                           std::span<const ProfileValue> values) {
    for (const ProfileValue& entry : values)
        if (const std::string_view reason =
                IniDocument::unstorableReason(section, entry.key, entry.value);
            !reason.empty())
            fail(reason);
    std::string target;
    if (const std::error_code error = followLinks(path, target))
        fail(error.message());
    // From the re-read to the replace: another save in between would be undone by this one.
    const SaveLock lock(target);
    if (!lock.failure().empty())
        fail(lock.failure());
    // Edit what is on disk now, so that changes made by others since the last read are kept,
    // and look at the path itself: what it leads to may have changed within the last second.
    loaded = false;
    refresh();
    if (!unwritable.empty())
        fail(unwritable);
    if (const std::string reason = whyNotReplaced(target); !reason.empty())
        fail(reason);
    // Edited apart from what was read: should the file turn unreadable after a failed save, the
    // alarm kept must be the one on disk, not the one that could not be stored.
    IniDocument edited = document;
    for (const ProfileValue& entry : values)
        edited.setValue(section, entry.key, entry.value);
    // Whether or not the file gets replaced, the next read must show what is on disk.
    loaded = false;
    if (edited.serialise().size() > MaxFileSize)
        fail("it would be larger than 1 MiB");
    if (const std::error_code error = replaceFileAtomically(target, edited.serialise()))
        fail(error.message());
}

void IniSettingsStore::throwIfUnreadable() {
    if (unreadable.empty() || std::exchange(unreadableTold, true))
        return;
    throw Exception("Cannot read the alarm settings from " + path + ": " + unreadable +
                    "; the alarm keeps the settings read before");
}

// The file read last stays open, so that asking whether it changed costs one fstat and no walk
// along its path: an edit in place changes its times or size, and a replacement or removal
// leaves it without a name (no links). What this cannot see, the path led elsewhere by a new
// symbolic link or a replaced folder, the stat of the path, done at least once a second, sees.
void IniSettingsStore::refresh() {
    const auto now = std::chrono::steady_clock::now();
    if (loaded && parsed->descriptor >= 0 && now - parsed->pathChecked < PathCheckInterval) {
        struct stat status {};
        if (fstat(parsed->descriptor, &status) == 0 && status.st_nlink > 0 &&
            Identity(status) == parsed->identity)
            return;
    }
    parsed->pathChecked = now;
    const Identity seen = Identity::of(path);
    if (!loaded || !(seen == parsed->identity)) {
        parsed->identity = seen;
        load();
    }
}

// Reads the file the path was last seen to lead to. A store that is missing, or anything but a
// regular file, holds nothing: every read gives its default. One that is there but cannot be read
// keeps what was read before. Neither is written over, so that its contents are not lost.
void IniSettingsStore::load() {
    loaded = true;
    closeFile();
    Identity& identity = parsed->identity;
    if (identity.error != 0)
        return cannotRead(errorText(identity.error));
    if (!identity.exists)
        return take({});
    // Not even opened: the open of a FIFO waits for a writer, and that of a device acts on it.
    if (identity.type != S_IFREG)
        return take({}, notRegularReason(identity.type));
    int& descriptor = parsed->descriptor;
    descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        identity = Identity(); // removed since the stat
        return take({});
    }
    if (descriptor < 0)
        return cannotRead(errorText(errno));
    // What is actually read, in case the path was given another file after the stat.
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return cannotRead(errorText(errno));
    identity = Identity(status);
    if (!S_ISREG(status.st_mode)) {
        closeFile();
        return take({}, notRegularReason(identity.type));
    }
    std::string text;
    if (const std::error_code error = readAtMost(descriptor, status.st_size, MaxFileSize + 1, text))
        return cannotRead(error.message());
    if (text.size() <= MaxFileSize)
        return take(IniDocument::parse(std::move(text)));
    // Whole lines only, so that no value is taken cut short.
    text.resize(text.rfind('\n', MaxFileSize - 1) + 1);
    take(IniDocument::parse(std::move(text)), "it is larger than 1 MiB");
}

void IniSettingsStore::take(IniDocument read, std::string whyNotWritable) {
    document = std::move(read);
    unwritable = std::move(whyNotWritable);
    unreadable.clear();
    unreadableTold = false;
}

// The document stays as last read; the file must not be replaced, since what it holds now is
// not known.
void IniSettingsStore::cannotRead(std::string reason) {
    closeFile();
    unwritable = reason;
    unreadable = std::move(reason);
}

void IniSettingsStore::closeFile() {
    if (parsed->descriptor >= 0)
        close(parsed->descriptor);
    parsed->descriptor = -1;
}

void IniSettingsStore::fail(std::string_view reason) const {
    throw Exception("Cannot save the alarm settings to " + path + ": " + std::string(reason));
}

std::string defaultSettingsPath() {
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.config");
    return QFile::encodeName(folder + QStringLiteral("/tolvane/tolvane.ini")).toStdString();
}
