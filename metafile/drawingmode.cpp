// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/drawingmode.h"

// Turns SetROP2 numbers into the QPainter composition modes that give the same result.
// isDrawingMode tests the range 1 to 16, while compositionFor does no such test and answers for
// any number.
bool isDrawingMode(quint32 mode) {
    return mode >= R2Black && mode <= R2White;
}

std::optional<QPainter::CompositionMode> compositionFor(int mode) {
    switch (mode) {
    case R2Black:
        return QPainter::RasterOp_ClearDestination;
    case 2: // R2_NOTMERGEPEN
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3: // R2_MASKNOTPEN
        return QPainter::RasterOp_NotSourceAndDestination;
    case 4: // R2_NOTCOPYPEN
        return QPainter::RasterOp_NotSource;
    case 5: // R2_MASKPENNOT
        // P & ~D, bit by bit: a source of 0xF0 over 0xCC gives 0xF0 & 0x33 = 0x30.
        return QPainter::RasterOp_SourceAndNotDestination;
    case 6: // R2_NOT
        return QPainter::RasterOp_NotDestination;
    case 7: // R2_XORPEN
        return QPainter::RasterOp_SourceXorDestination;
    case 8: // R2_NOTMASKPEN
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9: // R2_MASKPEN
        return QPainter::RasterOp_SourceAndDestination;
    case 10: // R2_NOTXORPEN
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2Nop:
        // The empty result is not an error: it tells the caller to leave the picture alone.
        return std::nullopt;
    case 12: // R2_MERGENOTPEN
        return QPainter::RasterOp_NotSourceOrDestination;
    case 14: // R2_MERGEPENNOT
        return QPainter::RasterOp_SourceOrNotDestination;
    case 15: // R2_MERGEPEN
        return QPainter::RasterOp_SourceOrDestination;
    case R2White:
        return QPainter::RasterOp_SetDestination;
    default:
        // Numbers outside 1 to 16 end here as well, and so draw like R2CopyPen.
        return QPainter::CompositionMode_SourceOver; // R2_COPYPEN
    }
}
