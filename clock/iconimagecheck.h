// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QIODevice;

// Whether entry (an index into the valid directory of the icon file in file) holds an image of
// the size its directory entry gives, whose pixels and mask lie within the entry's data. Qt
// would otherwise allocate the size a PNG's or a bitmap header's own fields claim, and read
// pixels from beyond the entry. Only the kinds Qt decodes are accepted: PNG, and uncompressed
// bitmaps of 1, 4, 8, 24 or 32 bits with a 40-byte header.
bool iconImageFits(QIODevice& file, int entry);
