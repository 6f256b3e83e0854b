// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// Whether one play reached a sound output, and if it did not, why. Fixed values: it crosses
// from the sound module into the program.
enum class PlayResult : std::uint8_t {
    // The sound went out to a sound server's output (whether anyone was listening or not).
    Reached = 0,
    // No sound server answered: none is running, or its socket is not there.
    NoServer = 1,
    // A sound server answered but would not play the sound: it refused the program or the
    // stream, or has no output to play on.
    Refused = 2,
    // There is nothing to play through at all, and an earlier play has already told the user.
    AlreadyReported = 3,
    // A sound server took the connection but did not answer it: it has hung.
    NoAnswer = 4,
};

// Plays wave sound files synchronously.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Plays the sound file at path and returns only when it has been played out, after at most
    // two minutes of it. A path that names no playable sound (empty, missing, unreadable, not a
    // regular file, cut well short of the sound its header promises, not decodable, at a sample
    // rate below 1 kHz or above 768 kHz) plays the system's default sound instead. Returns at once
    // when there is no sound server, or when the server refuses the sound, and within seconds
    // when a server does not answer; a server that goes away while it plays is waited for, and
    // the sound goes on when it is back, for as long as the play would have lasted. Answers
    // whether the sound reached an output.
    virtual PlayResult playSync(std::string_view path) = 0;
};
