// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/soundoutput.h"

// What the plays of one sounding of the alarm came to: whether any of them could be heard.
class AlarmPlays {
public:
    // Counts in the answer of one play.
    void add(PlayResult result);

    // Whether none of the plays reached a sound output, for a reason the user has not been
    // told of yet.
    bool unheard() const;
    // When unheard(), throws Exception saying that the alarm could not be heard and why.
    void throwIfUnheard() const;

private:
    bool reached = false;
    PlayResult last = PlayResult::Reached; // before any play, nothing to tell
};
