// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module of the program: its PulseAudio sound output, with the sound libraries it needs.
#include "platform/sound/pulsesoundoutput.h"
#include "platform/soundmodule.h"

SoundOutput* tolvane_make_sound_output_v3() {
    return new PulseSoundOutput();
}
