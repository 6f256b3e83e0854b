// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/programmodule.h"

#include "platform/exception.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

namespace {

std::string lastLoadError() {
    const char* error = ::dlerror();
    return error != nullptr ? error : "no reason given";
}

} // namespace

std::filesystem::path besideProgram(const char* relative) {
    // The program's own file, with links resolved: /usr/bin may be a link to elsewhere.
    const QByteArray programDir = QFile::encodeName(QCoreApplication::applicationDirPath());
    // Lexically normal, for the messages: that folder has no links left to go back through.
    return (std::filesystem::path(programDir.toStdString()) / relative).lexically_normal();
}

void* loadModuleFactory(const std::filesystem::path& file, const char* factoryName,
                        const std::string& what) {
    // Local: the module's symbols, and those of the libraries it brings, stay out of the way of
    // the program's. Never closed, not even when it turns out to be of no use.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw Exception("Cannot load the " + what + " " + file.string() + ": " + lastLoadError());
    ::dlerror(); // whatever an earlier load left, so that the next one is dlsym's own
    void* factory = ::dlsym(handle, factoryName);
    if (factory == nullptr)
        throw Exception("The " + what + " " + file.string() + " has no " + factoryName + ": " +
                        lastLoadError());
    return factory;
}
