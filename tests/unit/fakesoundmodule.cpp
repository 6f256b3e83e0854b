// SPDX-License-Identifier: GPL-3.0-or-later
// A sound module whose outputs only write down what they were asked to play.
#include "fakesoundmodulelog.h"
#include "soundmodule.h"

namespace {

FakeSoundModuleLog moduleLog;

class LoggingSoundOutput final : public SoundOutput {
public:
    void playSync(std::string_view path) override { moduleLog.plays.emplace_back(path); }
};

} // namespace

FakeSoundModuleLog* fake_sound_module_log() {
    return &moduleLog;
}

SoundOutput* tolvane_make_sound_output() {
    ++moduleLog.outputsMade;
    return new LoggingSoundOutput();
}
