// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/soundoutput.h"

#include <filesystem>

// What a sound module, a shared object loaded at run time, offers the program: one function of C
// linkage, found by name, that makes its sound output. The name carries the version of the
// SoundOutput class it hands over, answers included: a module built for another version (a stale
// file left by an older installation) lacks it and is refused, as any file without the factory is.

// Makes the module's sound output, owned by the caller; never null.
extern "C" SoundOutput* tolvane_make_sound_output_v3();

using SoundModuleFactory = decltype(&tolvane_make_sound_output_v3);
inline constexpr const char* SoundModuleFactoryName = "tolvane_make_sound_output_v3";

// The running program's sound module: at the place the build fixed relative to the program's
// own file, the same in the build tree as when installed. Needs the application object.
std::filesystem::path installedSoundModule();
