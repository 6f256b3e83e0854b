// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/soundsource.h"
#include "platform/soundoutput.h"

#include <chrono>

// Plays source from where it stands to its end, or for longest at most, on the default sink of
// the PulseAudio server libpulse finds (PipeWire serves the same protocol), as application
// "Tolvane" with a stream "Alarm", and returns once the stream has drained. It runs the
// connection in the calling thread and closes it before it returns, so nothing of it stays
// between plays; it never spawns a server. Returns at once when no server answers or the server
// refuses the stream, and gives up when the sound has not been played out within its length
// and 5 s. Answers Reached once the server has taken the stream, however the play then ends.
PlayResult playThroughPulse(SoundSource& source, std::chrono::microseconds longest);
