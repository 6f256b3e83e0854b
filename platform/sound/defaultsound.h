// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/soundsource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The files that may hold the desktop's default alarm sound, best first: the freedesktop sound
// theme's "alarm-clock-elapsed" in each folder of xdgDataDirs (a colon-separated list as in
// XDG_DATA_DIRS, /usr/local/share:/usr/share when null or empty; relative entries are ignored).
std::vector<std::string> defaultSoundCandidates(const char* xdgDataDirs);

// The sound to play for path: the file itself when it holds a playable sound, else the first
// candidate of defaultSoundCandidates that decodes, else the built-in beeps. Never null.
std::unique_ptr<SoundSource> openSoundOrDefault(std::string_view path, const char* xdgDataDirs);
