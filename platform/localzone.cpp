// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/localzone.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// The zone file TZ names, as the C library finds it: a leading ':' is dropped, and a name that
// is not a path is looked up under TZDIR. Empty when TZ names no file (it is then a rule).
std::string zoneFileNamedBy(const char* tz) {
    std::string name = *tz == ':' ? tz + 1 : tz;
    if (name.empty() || name.front() == '/')
        return name;
    const char* dir = std::getenv("TZDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo") + '/' + name;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// glibc reads the file TZ names only when TZ's text changes. A zone given by a rule alone in
// between lets go of the file, so that TZ given back reads it afresh.
void reloadZoneOf(const char* tz) {
    const std::string value = tz; // tz lies in the environment, which setenv rewrites
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    ::setenv("TZ", value.c_str(), 1);
}

} // namespace

bool LocalZone::FileState::operator==(const FileState& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

std::optional<LocalZone::FileState> LocalZone::stateOf(const char* path) {
    struct stat status {};
    if (*path == '\0' || ::stat(path, &status) != 0)
        return std::nullopt;
    return FileState{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

void LocalZone::follow() {
    // Without TZ, tzset itself looks whether /etc/localtime is another file than the one it
    // read, or was written since: that covers a link made anew and a file replaced.
    if (const char* tz = std::getenv("TZ")) {
        const auto now = stateOf(zoneFileNamedBy(tz).c_str());
        if (now != tzFileSeen) {
            reloadZoneOf(tz);
            tzFileSeen = now;
        }
    }
    ::tzset();
}
