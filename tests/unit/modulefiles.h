// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>

// The files the tests of the program's modules load: copies of the built ones, and the broken
// ones a module's loader must refuse with its message. NO_FACTORY_MODULE is the test target's
// path of a shared object without the factory.
namespace ModuleFiles {

// A loaded module stays loaded, so each test loads a copy of its own that this process has
// never loaded.
inline void copyModule(const char* built, const std::filesystem::path& to) {
    std::filesystem::copy_file(built, to);
}

inline bool isLoaded(const std::filesystem::path& module) {
    return ::dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

inline void putNothing(const std::filesystem::path&) {}

inline void putText(const std::filesystem::path& path) {
    std::ofstream(path) << std::string(256, 'x');
}

inline void putModuleWithoutFactory(const std::filesystem::path& path) {
    copyModule(NO_FACTORY_MODULE, path);
}

} // namespace ModuleFiles
