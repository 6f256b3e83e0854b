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

bool IniSettingsStore::Identity::operator==(const Identity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified == other.modified && changed == other.changed;
}

IniSettingsStore::IniSettingsStore(std::string path) : path(std::move(path)) {}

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

void IniSettingsStore::refresh() {
    struct stat status {};
    Identity seen;
    if (stat(path.c_str(), &status) == 0)
        seen = Identity{true,           status.st_dev,  status.st_ino,
                        status.st_size, status.st_mtim, status.st_ctim};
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
    if (!seen.exists)
        return;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        readError = {errno, std::generic_category()};
        return;
    }
    // The identity of what is actually read, in case the file was replaced after the stat.
    struct stat status {};
    if (fstat(descriptor, &status) == 0)
        identity = Identity{true,           status.st_dev,  status.st_ino,
                            status.st_size, status.st_mtim, status.st_ctim};
    std::string text;
    readError = readAll(descriptor, status.st_size, text);
    close(descriptor);
    if (!readError)
        document = IniDocument::parse(text);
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
