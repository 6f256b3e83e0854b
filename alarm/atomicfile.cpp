// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomicfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Like mkdir -p; new folders are private to the user, as the XDG base directory rules ask.
std::error_code makeFolders(const std::string& folder) {
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string prefix = folder.substr(0, end);
        // Some file systems answer mkdir on an existing folder one may not write to with EACCES.
        struct stat status {};
        const bool exists = stat(prefix.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        if (!exists && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return lastError();
        if (end == std::string::npos)
            return {};
    }
}

std::string resolvedLink(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::error_code writeAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = write(descriptor, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return lastError();
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code syncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return lastError();
    const std::error_code error = fsync(descriptor) == 0 ? std::error_code() : lastError();
    close(descriptor);
    return error;
}

// Fills the open temporary file, keeping the permissions of the file it will replace.
std::error_code fill(int descriptor, const std::string& target, std::string_view contents) {
    struct stat old {};
    if (stat(target.c_str(), &old) == 0 && fchmod(descriptor, old.st_mode & 07777) != 0)
        return lastError();
    if (const std::error_code error = writeAll(descriptor, contents))
        return error;
    if (fsync(descriptor) != 0)
        return lastError();
    return {};
}
} // namespace

std::error_code replaceFileAtomically(const std::string& path, std::string_view contents) {
    const std::string target = resolvedLink(path);
    const std::size_t slash = target.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string folder = prefix.empty() ? "." : prefix;
    if (prefix.size() > 1)
        if (const std::error_code error = makeFolders(prefix.substr(0, prefix.size() - 1)))
            return error;

    std::string temporary = prefix + "." + target.substr(prefix.size()) + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return lastError();
    std::error_code error = fill(descriptor, target, contents);
    if (close(descriptor) != 0 && !error)
        error = lastError();
    if (!error && rename(temporary.c_str(), target.c_str()) != 0)
        error = lastError();
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folder);
}
