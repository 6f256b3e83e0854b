// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lazysoundoutput.h"

#include "platform/programmodule.h"
#include "platform/soundmodule.h"

namespace {

std::unique_ptr<SoundOutput> makeModuleOutput(const std::filesystem::path& module) {
    auto factory = reinterpret_cast<SoundModuleFactory>(
        loadModuleFactory(module, SoundModuleFactoryName, "sound module"));
    // next: the module's factory (platform/sound/pulsesoundmodule.cpp) makes a PulseSoundOutput.
    return std::unique_ptr<SoundOutput>(factory());
}

} // namespace

LazySoundOutput::LazySoundOutput(std::filesystem::path module) : module(std::move(module)) {}

PlayResult LazySoundOutput::playSync(std::string_view path) {
    // Tried once: a module that is not there now will not be there a second later either.
    if (!loadTried) {
        loadTried = true;
        output = makeModuleOutput(module);
    }
    return output != nullptr ? output->playSync(path) : PlayResult::AlreadyReported;
}
