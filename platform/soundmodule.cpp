// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/soundmodule.h"

#include "platform/programmodule.h"

// Hands the build's TOLVANE_SOUND_MODULE setting to besideProgram, which makes the path.
std::filesystem::path installedSoundModule() {
    return besideProgram(TOLVANE_SOUND_MODULE);
}
