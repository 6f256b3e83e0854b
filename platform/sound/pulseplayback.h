// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "soundsource.h"

// Plays source from where it stands to its end on the default sink of the PulseAudio server
// libpulse finds (PipeWire serves the same protocol), as application "Tolvane" with a stream
// "Alarm", and returns once the stream has drained. It runs the connection in the calling
// thread and closes it before it returns, so nothing of it stays between plays; it never
// spawns a server. Returns false at once when no server answers, or gives up and returns false
// when the sound has not been played out within its length and 5 s.
bool playThroughPulse(SoundSource& source);
