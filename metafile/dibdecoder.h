// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QImage>

class GdiPalette;

// How a bitmap record gives the colours of its colour table: RGBQUADs (DIB_RGB_COLORS) or 16-bit
// indices into the palette selected in the device context (DIB_PAL_COLORS).
enum DibUsage : quint32 { DibRgbColors = 0, DibPalColors = 1 };

// A device-independent bitmap decoded into an image whose first row is the top one.
struct Dib {
    QImage image;
    // Source rectangles of StretchDIBits count rows from the bottom of a bottom-up bitmap.
    bool bottomUp = true;
};

// Decodes a BITMAPINFO (info) and its pixels (bits): 1, 4, 8, 16, 24 and 32 bits per pixel,
// with a palette or bit-field masks, uncompressed or run-length encoded (8 and 4 bits), and the
// JPEG and PNG files of BI_JPEG and BI_PNG bitmaps. With DIB_PAL_COLORS (usage) the colour table
// is taken through palette. Throws "Metafile is not valid" when the header is broken or the bits
// are too short; gives a null image for compressions it does not decode, and for an embedded
// file that does not decode to the header's size.
Dib decodeDib(QByteArrayView info, QByteArrayView bits, quint32 usage, const GdiPalette& palette);
// The same for a packed DIB, the header and colour table followed at once by the pixels, as WMF
// records hold it.
Dib decodePackedDib(QByteArrayView packed, quint32 usage, const GdiPalette& palette);
