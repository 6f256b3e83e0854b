// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

// The program's own modules, shared objects loaded at run time only where a use first needs them:
// the sound output and the metafile player. Each offers one factory of C linkage, found by name.

// The module file at relative, a path the build fixed relative to the program's own folder, the
// same in the build tree as when installed. Needs the application object.
std::filesystem::path besideProgram(const char* relative);

// Loads the module at file and returns the address of its factory named factoryName. A file that
// cannot be loaded or lacks the factory is a fault of the installation: throws Exception naming
// the module as what ("sound module"), the file and the loader's reason. Never unloaded.
void* loadModuleFactory(const std::filesystem::path& file, const char* factoryName,
                        const std::string& what);
