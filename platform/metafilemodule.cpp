// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/metafilemodule.h"

#include "platform/programmodule.h"

// Joins the build's module path to the program's folder, without checking that the file exists.
std::filesystem::path installedMetafileModule() {
    return besideProgram(TOLVANE_METAFILE_MODULE);
}
