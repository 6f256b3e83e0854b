// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/alarmplays.h"

#include "platform/exception.h"

// Keeps a sticky flag for a play that reached its end and the latest result, from which the alarm
// is judged unheard and the message chosen.
void AlarmPlays::add(PlayResult result) {
    reached = reached || result == PlayResult::Reached;
    last = result;
}

bool AlarmPlays::unheard() const {
    // NoServer after Reached is still heard; AlreadyReported after NoServer also gives false, as
    // only the last failure counts.
    return !reached && (last == PlayResult::NoServer || last == PlayResult::Refused ||
                        last == PlayResult::NoAnswer);
}

void AlarmPlays::throwIfUnheard() const {
    if (!unheard())
        return;
    switch (last) {
    case PlayResult::NoServer:
        throw Exception("The alarm could not be heard: no sound server is running");
    case PlayResult::Refused:
        throw Exception("The alarm could not be heard: the sound server would not play it");
    case PlayResult::NoAnswer:
        throw Exception("The alarm could not be heard: the sound server did not answer");
    case PlayResult::Reached:
    // Not reached: unheard() is false for both, so the guard has returned.
    case PlayResult::AlreadyReported:
        break;
    }
}
