// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/soundsource.h"
#include "platform/soundoutput.h"

#include <chrono>

// Plays source from where it stands to its end, or for longest at most, on the default sink of
// the PulseAudio server libpulse finds (PipeWire serves the same protocol), as application
// "Tolvane" with a stream "Alarm", and returns once the stream has drained. It runs the
// connection in the calling thread and closes it before it returns, so nothing of it stays
// between plays; it never spawns a server. Returns at once when there is no server or the server
// refuses the stream, and after 3 s when a server takes the connection but does not answer it.
// When the connection goes (the server stopped, crashed or restarts), it connects again every
// 200 ms and plays on from where the sound was. It gives up when the sound has not been played
// out within its length and 5 s from the start. Answers Reached once a server has taken a stream
// of the sound, however the play then ends; NoAnswer, NoServer or Refused for the last
// connection's failure otherwise.
PlayResult playThroughPulse(SoundSource& source, std::chrono::microseconds longest);
