// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lazysoundoutput.h"

#include "platform/exception.h"
#include "platform/soundmodule.h"

#include <dlfcn.h>

namespace {

std::string lastLoadError() {
    const char* error = ::dlerror();
    return error != nullptr ? error : "no reason given";
}

std::unique_ptr<SoundOutput> makeModuleOutput(const std::filesystem::path& module) {
    // Local: the module's symbols, and those of the libraries it brings, stay out of the way of
    // the program's. Never closed, not even when it turns out to be of no use.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw Exception("Cannot load the sound module " + module.string() + ": " + lastLoadError());
    ::dlerror(); // whatever an earlier load left, so that the next one is dlsym's own
    auto factory = reinterpret_cast<SoundModuleFactory>(::dlsym(handle, SoundModuleFactoryName));
    if (factory == nullptr)
        throw Exception("The sound module " + module.string() + " has no " +
                        SoundModuleFactoryName + ": " + lastLoadError());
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
