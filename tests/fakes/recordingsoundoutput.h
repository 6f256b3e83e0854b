// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "soundoutput.h"

#include <functional>
#include <string>
#include <vector>

// Records every play; duringPlay lets a test look at the program's state while a play runs.
class RecordingSoundOutput : public SoundOutput {
public:
    void playSync(std::string_view path) override {
        plays.emplace_back(path);
        if (duringPlay)
            duringPlay();
    }

    std::vector<std::string> plays;
    std::function<void()> duringPlay;
};
