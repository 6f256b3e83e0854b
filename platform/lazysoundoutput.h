// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/soundoutput.h"

#include <filesystem>
#include <memory>

// Plays through the output of a sound module that it loads at the first play, not before: the
// program idles in the tray most of its life, where the sound libraries would only cost memory
// and start-up time. The module stays loaded to the end (libpulse cannot safely be unloaded).
class LazySoundOutput final : public SoundOutput {
public:
    // Loads the sound module at the file module when it first has to play.
    explicit LazySoundOutput(std::filesystem::path module);

    // The first play loads the module and makes its output. A module that cannot be loaded or
    // lacks the factory is a fault of the installation: that play throws Exception naming the
    // file, and every later play returns AlreadyReported at once, so that the run shows the
    // fault only once.
    PlayResult playSync(std::string_view path) override;

private:
    std::filesystem::path module;
    bool loadTried = false;
    std::unique_ptr<SoundOutput> output;
};
