// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/atomicfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::error_code lastError() {
    return {errno, std::generic_category()};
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

// Where target's folder and name part begin.
struct Place {
    std::string prefix; // the folder with its final "/", empty for the current folder
    std::string name;
};

Place placeOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos)
        return {"", target};
    return {target.substr(0, slash + 1), target.substr(slash + 1)};
}

// What mkostemp makes of the temporary's pattern: "." name "." and six letters or digits.
bool isTemporaryName(std::string_view entry, std::string_view name) {
    constexpr std::size_t RandomPart = 6;
    const std::size_t start = name.size() + 2;
    if (entry.size() != start + RandomPart || !entry.starts_with('.') ||
        entry.substr(1, name.size()) != name || entry[start - 1] != '.')
        return false;
    for (const char letter : entry.substr(start))
        if (!(letter >= '0' && letter <= '9') && !(letter >= 'a' && letter <= 'z') &&
            !(letter >= 'A' && letter <= 'Z'))
            return false;
    return true;
}

// Whether the temporary at descriptor was left by a save that did not finish: ours, a regular
// file, unchanged for unchangedFor, and not locked by a save still at work.
bool isAbandoned(int descriptor, std::chrono::seconds unchangedFor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid())
        return false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - status.st_ctim.tv_sec < unchangedFor.count())
        return false;
    return flock(descriptor, LOCK_EX | LOCK_NB) == 0;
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

std::error_code followLinks(const std::string& path, std::string& target) {
    // As many links as the kernel follows in one path before it gives up.
    constexpr int MostLinks = 40;
    target = path;
    for (int link = 0; link < MostLinks; ++link) {
        struct stat status {};
        if (lstat(target.c_str(), &status) != 0)
            return errno == ENOENT ? std::error_code() : lastError();
        if (!S_ISLNK(status.st_mode))
            return {};
        std::string destination(PATH_MAX, '\0');
        const ssize_t length = readlink(target.c_str(), destination.data(), destination.size());
        if (length < 0)
            return lastError();
        if (static_cast<std::size_t>(length) == destination.size())
            return {ENAMETOOLONG, std::generic_category()};
        destination.resize(static_cast<std::size_t>(length));
        if (!destination.starts_with('/'))
            destination.insert(0, placeOf(target).prefix);
        target = destination;
    }
    return {ELOOP, std::generic_category()};
}

// Like mkdir -p; new folders are private to the user, as the XDG base directory rules ask.
std::error_code makeFoldersFor(const std::string& target) {
    const std::string folder = placeOf(target).prefix;
    for (std::size_t end = folder.find('/', 1); end != std::string::npos;
         end = folder.find('/', end + 1)) {
        const std::string prefix = folder.substr(0, end);
        // Some file systems answer mkdir on an existing folder one may not write to with EACCES.
        struct stat status {};
        const bool exists = stat(prefix.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        if (!exists && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return lastError();
    }
    return {};
}

std::error_code replaceFileAtomically(const std::string& target, std::string_view contents) {
    const Place place = placeOf(target);
    const std::string folder = place.prefix.empty() ? "." : place.prefix;
    if (const std::error_code error = makeFoldersFor(target))
        return error;

    std::string temporary = place.prefix + "." + place.name + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return lastError();
    // Held until the temporary has its final name, so that the clean-up of another save never
    // takes it for one left by a killed save. Where locks are not supported that clean-up
    // removes nothing, so the result does not matter here.
    flock(descriptor, LOCK_EX | LOCK_NB);
    std::error_code error = fill(descriptor, target, contents);
    if (!error && rename(temporary.c_str(), target.c_str()) != 0)
        error = lastError();
    if (error)
        unlink(temporary.c_str());
    if (close(descriptor) != 0 && !error)
        error = lastError();
    if (error)
        return error;
    removeAbandonedTemporaries(target, AbandonedAfter);
    return syncFolder(folder);
}

void removeAbandonedTemporaries(const std::string& target, std::chrono::seconds unchangedFor) {
    const Place place = placeOf(target);
    DIR* folder = opendir(place.prefix.empty() ? "." : place.prefix.c_str());
    if (folder == nullptr)
        return;
    const int folderDescriptor = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        if (!isTemporaryName(entry->d_name, place.name))
            continue;
        const int descriptor =
            openat(folderDescriptor, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // Housekeeping only: what cannot be removed now is tried again at the next save.
        if (isAbandoned(descriptor, unchangedFor))
            unlinkat(folderDescriptor, entry->d_name, 0);
        close(descriptor);
    }
    closedir(folder);
}
