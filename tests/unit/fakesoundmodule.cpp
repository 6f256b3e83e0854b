// SPDX-License-Identifier: GPL-3.0-or-later
// A sound module whose outputs only write down what they were asked to play, and answer what
// the test told them to.
#include "platform/soundmodule.h"
#include "tests/unit/fakesoundmodulelog.h"

namespace {

FakeSoundModuleLog moduleLog;

class LoggingSoundOutput final : public SoundOutput {
public:
    PlayResult playSync(std::string_view path) override {
        moduleLog.plays.emplace_back(path);
        return moduleLog.result;
    }
};

} // namespace

FakeSoundModuleLog* fake_sound_module_log() {
    return &moduleLog;
}

SoundOutput* tolvane_make_sound_output_v3() {
    ++moduleLog.outputsMade;
    return new LoggingSoundOutput();
}
