// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QIODevice;

// Whether the bitmap file in file (read from its start) has a header this program can show and
// all of its pixel data: Qt decodes a bitmap cut short without complaint, leaving the missing
// rows undefined. Run-length data that draws outside its row or the picture is refused as well,
// and so are pictures wider or higher than maxSide, and PNG or JPEG content.
bool bitmapComplete(QIODevice& file, int maxSide);
