// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "soundoutput.h"

#include <string>

// Plays alarm sounds through the desktop's PulseAudio or PipeWire server, decoding them with
// libsndfile; a path without a playable sound plays the sound theme's alarm sound or, failing
// that, built-in beeps. A play that fails (no server, a server that stops) ends quietly: the
// alarm either sounds or not. Between plays it holds no connection, thread or file.
class PulseSoundOutput final : public SoundOutput {
public:
    // Looks for the sound theme in the folders of XDG_DATA_DIRS.
    PulseSoundOutput();

    // Looks for the sound theme in xdgDataDirs, a colon-separated list like XDG_DATA_DIRS.
    explicit PulseSoundOutput(std::string xdgDataDirs);

    void playSync(std::string_view path) override;

private:
    std::string xdgDataDirs;
};
