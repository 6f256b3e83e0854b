// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/exception.h"

// Bytes that are not what they claim to be. Within one record it means that record cannot be
// read, and the player skips it; in the file's framing (header, record sizes) the file is refused.
class InvalidMetafile : public Exception {
public:
    InvalidMetafile() : Exception("Metafile is not valid") {}
};

// The one error of the player: whatever is wrong with the bytes, the user sees the same message.
inline InvalidMetafile invalidMetafile() {
    return InvalidMetafile();
}
