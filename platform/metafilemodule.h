// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/metafileplayer.h"

#include <filesystem>

// What the metafile module offers the program: one function of C linkage, found by name, that
// makes its player. The name carries the version of the MetafilePlayer class it hands over: a
// module built for another version (a stale file left by an older installation) lacks it and is
// refused, as any file without the factory is.

// Makes the module's metafile player, owned by the caller; never null.
extern "C" MetafilePlayer* tolvane_make_metafile_player_v1();

using MetafileModuleFactory = decltype(&tolvane_make_metafile_player_v1);
inline constexpr const char* MetafileModuleFactoryName = "tolvane_make_metafile_player_v1";

// The running program's metafile module, beside its sound module. Needs the application object.
std::filesystem::path installedMetafileModule();
