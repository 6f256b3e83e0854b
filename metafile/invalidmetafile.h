// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exception.h"

// The one error of the player: whatever is wrong with the bytes, the user sees the same message.
inline Exception invalidMetafile() {
    return Exception("Metafile is not valid");
}
