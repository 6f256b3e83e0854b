// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ByteReader;
class GdiCanvas;

// EMR_ALPHABLEND, its parameters read from r (just after the record's type and size): the
// bitmap blended over the picture with a constant alpha and, for AC_SRC_ALPHA, the bitmap's own
// premultiplied alpha, as GDI's AlphaBlend does.
void playAlphaBlend(GdiCanvas& canvas, ByteReader& r);
// EMR_TRANSPARENTBLT: the bitmap copied except for its pixels of the transparent colour, which
// leave the picture as it was, stretched without smoothing as GDI's TransparentBlt does.
void playTransparentBlt(GdiCanvas& canvas, ByteReader& r);
