// SPDX-License-Identifier: GPL-3.0-or-later
#include "inisettingsstore.h"

#include "atomicfile.h"
#include "exception.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Reads the whole file into text; gives the error that stopped it, if any.
std::error_code readAll(int descriptor, off_t sizeHint, std::string& text) {
    text.resize(static_cast<std::size_t>(std::max<off_t>(sizeHint, 0)) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == text.size())
            text.resize(text.size() * 2);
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

IniSettingsStore::Identity::Identity(const struct stat& status)
    : exists(true), device(status.st_dev), inode(status.st_ino), size(status.st_size),
      modified(status.st_mtim), changed(status.st_ctim) {}

bool IniSettingsStore::Identity::operator==(const Identity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified == other.modified && changed == other.changed;
}

IniSettingsStore::IniSettingsStore(std::string path) : path(std::move(path)) {}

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
    if (const std::string_view reason = IniDocument::unstorableReason(section, key, value);
        !reason.empty())
        fail(reason);
    // Edit what is on disk now, so that changes made by others since the last read are kept.
    refresh();
    if (readError)
        fail(readError.message());
    document.setValue(section, key, value);
    // Whether or not the file gets replaced, the next read must show what is on disk.
    loaded = false;
    if (const std::error_code error = replaceFileAtomically(path, document.serialise()))
        fail(error.message());
}

// The file read last stays open, so that asking whether it changed costs one fstat and no walk
// along its path: an edit in place changes its times or size, and a replacement or removal
// leaves it without a name (no links). What this cannot see, the path led elsewhere by a new
// symbolic link or a replaced folder, the stat of the path, done at least once a second, sees.
void IniSettingsStore::refresh() {
    const auto now = std::chrono::steady_clock::now();
    if (loaded && descriptor >= 0 && now - pathChecked < PathCheckInterval) {
        struct stat status {};
        if (fstat(descriptor, &status) == 0 && status.st_nlink > 0 && Identity(status) == identity)
            return;
    }
    pathChecked = now;
    struct stat status {};
    const Identity seen = stat(path.c_str(), &status) == 0 ? Identity(status) : Identity();
    if (!loaded || !(seen == identity))
        load(seen);
}

// A store that is missing or cannot be read holds nothing: every read gives its default. One
// that cannot be read is not written either, so that its contents are not lost.
void IniSettingsStore::load(const Identity& seen) {
    identity = seen;
    document = {};
    readError = {};
    loaded = true;
    closeFile();
    if (!seen.exists)
        return;
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        readError = {errno, std::generic_category()};
        return;
    }
    // The identity of what is actually read, in case the file was replaced after the stat.
    struct stat status {};
    if (fstat(descriptor, &status) == 0)
        identity = Identity(status);
    std::string text;
    readError = readAll(descriptor, status.st_size, text);
    if (readError)
        closeFile();
    else
        document = IniDocument::parse(text);
}

void IniSettingsStore::closeFile() {
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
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
