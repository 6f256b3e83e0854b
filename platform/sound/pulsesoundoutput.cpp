// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/pulsesoundoutput.h"

#include "platform/sound/defaultsound.h"
#include "platform/sound/pulseplayback.h"

#include <cstdlib>

namespace {

std::string dataDirsFromEnvironment() {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    return dirs != nullptr ? dirs : "";
}

} // namespace

PulseSoundOutput::PulseSoundOutput() : PulseSoundOutput(dataDirsFromEnvironment()) {}

PulseSoundOutput::PulseSoundOutput(std::string xdgDataDirs) : xdgDataDirs(std::move(xdgDataDirs)) {}

PlayResult PulseSoundOutput::playSync(std::string_view path) {
    const auto source = openSoundOrDefault(path, xdgDataDirs.c_str());
    // next: the sound server, one stream played out on a main loop of its own.
    return playThroughPulse(*source, LongestPlay);
}
