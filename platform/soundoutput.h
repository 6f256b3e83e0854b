// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Plays wave sound files synchronously.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Plays the sound file at path and returns only when it has been played out. A path that
    // names no playable sound (empty, missing, unreadable, not a regular file, not decodable)
    // plays the system's default sound instead. Returns at once when there is no sound server.
    virtual void playSync(std::string_view path) = 0;
};
