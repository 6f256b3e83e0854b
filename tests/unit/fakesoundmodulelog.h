// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/soundoutput.h"

#include <string>
#include <vector>

// What one loaded copy of the fake sound module has done: each copy has a log of its own.
struct FakeSoundModuleLog {
    int outputsMade = 0;
    std::vector<std::string> plays;
    PlayResult result = PlayResult::Reached; // what each play answers
};

// The log of the copy of the module it is called in.
extern "C" FakeSoundModuleLog* fake_sound_module_log();

inline constexpr const char* FakeSoundModuleLogName = "fake_sound_module_log";
