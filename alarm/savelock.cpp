// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/savelock.h"

#include "alarm/atomicfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {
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
    // Polled rather than waited for, so that a saver that hangs (stopped, say) costs this one
    // a message instead of the whole program.
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            why = errorText(errno);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            why = "another save has kept it locked for " + std::to_string(Patience.count()) +
                  " seconds";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

SaveLock::~SaveLock() {
    // Closing releases the lock.
    if (descriptor >= 0)
        close(descriptor);
}
