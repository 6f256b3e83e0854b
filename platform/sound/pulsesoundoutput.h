// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/soundoutput.h"

#include <chrono>
#include <string>

// The longest a play lasts: the plays block the program, and an hour of music picked as the
// alarm must not freeze it for five hours.
inline constexpr std::chrono::minutes LongestPlay{2};

// Plays alarm sounds through the desktop's PulseAudio or PipeWire server, decoding them with
// libsndfile, for two minutes at most; a path without a playable sound plays the sound theme's
// alarm sound or, failing that, built-in beeps. A play that fails (no server, a server that
// refuses) ends at once, and one whose server does not answer within seconds; a server that goes
// away while it plays is waited for within the play's time. Each says whether the sound reached
// the server's output.
// Between plays it holds no connection, thread or file.
class PulseSoundOutput final : public SoundOutput {
public:
    // Looks for the sound theme in the folders of XDG_DATA_DIRS.
    PulseSoundOutput();

    // Looks for the sound theme in xdgDataDirs, a colon-separated list like XDG_DATA_DIRS.
    explicit PulseSoundOutput(std::string xdgDataDirs);

    PlayResult playSync(std::string_view path) override;

private:
    std::string xdgDataDirs;
};
