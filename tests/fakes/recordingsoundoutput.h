// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/soundoutput.h"

#include <functional>
#include <string>
#include <vector>

// Records every play; duringPlay lets a test look at the program's state while a play runs.
// The plays answer answers in turn, and answer once those are used up.
class RecordingSoundOutput : public SoundOutput {
public:
    PlayResult playSync(std::string_view path) override {
        plays.emplace_back(path);
        if (duringPlay)
            duringPlay();
        return plays.size() <= answers.size() ? answers[plays.size() - 1] : answer;
    }

    std::vector<std::string> plays;
    std::function<void()> duringPlay;
    std::vector<PlayResult> answers;
    PlayResult answer = PlayResult::Reached;
};
