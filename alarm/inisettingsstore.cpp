// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/inisettingsstore.h"

#include "alarm/atomicfile.h"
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
    bool exists = false;
    mode_t type = 0; // the S_IFMT bits of the mode
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Identity& other) const {
        return exists == other.exists && type == other.type && device == other.device &&
               inode == other.inode && size == other.size && modified == other.modified &&
               changed == other.changed;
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
    // Edit what is on disk now, so that changes made by others since the last read are kept,
    // and look at the path itself: what it leads to may have changed within the last second.
    loaded = false;
    refresh();
    if (!unwritable.empty())
        fail(unwritable);
    for (const ProfileValue& entry : values)
        document.setValue(section, entry.key, entry.value);
    // Whether or not the file gets replaced, the next read must show what is on disk.
    loaded = false;
    if (document.serialise().size() > MaxFileSize)
        fail("it would be larger than 1 MiB");
    if (const std::error_code error = replaceFileAtomically(path, document.serialise()))
        fail(error.message());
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
    struct stat status {};
    const Identity seen = stat(path.c_str(), &status) == 0 ? Identity(status) : Identity();
    if (!loaded || !(seen == parsed->identity)) {
        parsed->identity = seen;
        load();
    }
}

// Reads the file the path was last seen to lead to. A store that is missing or cannot be read
// holds nothing: every read gives its default. One that cannot be read is not written either, so
// that its contents are not lost.
void IniSettingsStore::load() {
    document = {};
    unwritable.clear();
    loaded = true;
    closeFile();
    Identity& identity = parsed->identity;
    if (!identity.exists)
        return;
    // Not even opened: the open of a FIFO waits for a writer, and that of a device acts on it.
    if (identity.type != S_IFREG) {
        unwritable = notRegularReason(identity.type);
        return;
    }
    int& descriptor = parsed->descriptor;
    descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT) {
        identity = Identity(); // removed since the stat
        return;
    }
    if (descriptor < 0) {
        unwritable = errorText(errno);
        return;
    }
    // What is actually read, in case the path was given another file after the stat.
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        unwritable = errorText(errno);
        closeFile();
        return;
    }
    identity = Identity(status);
    if (!S_ISREG(status.st_mode)) {
        unwritable = notRegularReason(identity.type);
        closeFile();
        return;
    }
    std::string text;
    if (const std::error_code error =
            readAtMost(descriptor, status.st_size, MaxFileSize + 1, text)) {
        unwritable = error.message();
        closeFile();
        return;
    }
    if (text.size() > MaxFileSize) {
        // Whole lines only, so that no value is taken cut short.
        text.resize(text.rfind('\n', MaxFileSize - 1) + 1);
        unwritable = "it is larger than 1 MiB";
    }
    document = IniDocument::parse(std::move(text));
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
