// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <optional>
#include <sys/types.h>

// Keeps the C library's local time zone in step with the system's. localtime_r loads the zone
// once, but the user changes it while the program runs: timedatectl re-links /etc/localtime, a
// laptop is set to the zone it was carried to, a package upgrade replaces a zone file.
class LocalZone {
public:
    // Makes the next localtime_r use the zone as it stands now: the one /etc/localtime holds
    // now, or, when TZ names a zone file, what that file holds now. Costs a stat or two.
    void follow();

private:
    // What tells one state of a file from another without reading it.
    struct FileState {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        timespec changed;
        bool operator==(const FileState& other) const;
    };
    static std::optional<FileState> stateOf(const char* path);

    std::optional<FileState> tzFileSeen; // TZ's file at the last reading
};
