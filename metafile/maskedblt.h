// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ByteReader;
class GdiCanvas;

// EMR_MASKBLT, its parameters read from r (just after the record's type and size): the
// bitmap's pixels at their own size, each combined by the operation's foreground code where the
// monochrome mask is set and by its background code where it is not, as GDI's MaskBlt does.
void playMaskBlt(GdiCanvas& canvas, ByteReader& r);
// EMR_PLGBLT: the source rectangle drawn onto the parallelogram of three points (its top-left,
// top-right and bottom-left corners), only where the mask, when there is one, is set.
void playPlgBlt(GdiCanvas& canvas, ByteReader& r);
