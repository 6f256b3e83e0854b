// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/savelock.h"

#include "alarm/atomicfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace {
// The lock file sits in the target's own folder: "/a/b.ini" gives "/a/.b.ini.lock", and a bare
// "b.ini" gives ".b.ini.lock".
std::string lockPathFor(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + ".lock";
}

std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}
} // namespace

SaveLock::SaveLock(const std::string& target) {
    // The open() below can create the lock file but no folder, so the folders must come first.
    if (const std::error_code error = makeFoldersFor(target)) {
        why = error.message();
        return;
    }
    // Open for writing, as NFS asks of a file that is to be locked exclusively.
    descriptor = open(lockPathFor(target).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        why = errorText(errno);
        return;
    }
    // A signal can interrupt the wait, which then starts again; another error ends it with why set
    // and the descriptor left for the destructor to close.
    while (flock(descriptor, LOCK_EX) != 0)
        if (errno != EINTR) {
            why = errorText(errno);
            return;
        }
}

SaveLock::~SaveLock() {
    // Closing releases the lock.
    if (descriptor >= 0)
        close(descriptor);
}
