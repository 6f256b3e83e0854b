// SPDX-License-Identifier: GPL-3.0-or-later
// Palettes against what GDI draws: DIB_PAL_COLORS bitmaps, whose colour table indexes the
// palette selected, and PALETTEINDEX colours, in both kinds of metafile. Most rows draw one 2 x 2
// bitmap over the 100 x 100 picture, a quadrant per pixel; its colour table holds four palette
// indices, its pixels take the table's entries 2, 3 (top row) and 0, 1 (bottom row).
#include "tests/unit/drawncase.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr quint32 DibPalColors = 1;
constexpr quint32 DefaultPalette = 0x80000000 | 15;
constexpr quint32 SrcCopy = 0x00CC0020;
constexpr quint8 Reserved = 0x01; // PC_RESERVED

// PALETTEENTRY words: red, green, blue, flags.
quint32 entry(QRgb colour, quint8 flags = 0) {
    return quint32(qRed(colour)) | quint32(qGreen(colour)) << 8 | quint32(qBlue(colour)) << 16 |
           quint32(flags) << 24;
}
const quint32 RedEntry = entry(Red);
const quint32 GreenEntry = entry(Green);
const quint32 BlueEntry = entry(Blue);
const quint32 YellowEntry = entry(Yellow);
const quint32 CyanEntry = entry(Cyan);
// The stock palette's red, green, yellow and blue.
const std::vector<quint16> StockIndices = {13, 14, 16, 15};
const std::vector<quint16> FirstFour = {0, 1, 2, 3};

quint32 paletteIndex(quint16 index) {
    return 0x01000000 | index;
}

// The 2 x 2 bitmap: BITMAPINFOHEADER (8 bits, four colours used), the indices, the pixels.
std::vector<quint32> dibInfo(const std::vector<quint16>& indices) {
    std::vector<quint32> words{40, 2, 2, 1 | 8 << 16, 0, 0, 0, 0, 4, 0};
    words.push_back(quint32(indices[0]) | quint32(indices[1]) << 16);
    words.push_back(quint32(indices[2]) | quint32(indices[3]) << 16);
    return words;
}
const std::vector<quint32> DibBits = {0x00000100, 0x00000302}; // bottom row first
constexpr quint32 DibInfoBytes = 48;
constexpr quint32 DibBitsBytes = 8;

std::vector<quint32> joined(std::vector<quint32> words, const std::vector<quint32>& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// The bitmap's quadrants: what each of its four pixels drew.
std::vector<Pixel> quadrants(QRgb topLeft, QRgb topRight, QRgb bottomLeft, QRgb bottomRight) {
    return {{25, 25, topLeft}, {75, 25, topRight}, {25, 75, bottomLeft}, {75, 75, bottomRight}};
}
// Blue, yellow over red, green: a palette of red, green, blue, yellow or the stock colours.
const std::vector<Pixel> PaletteColours = quadrants(Blue, Yellow, Red, Green);

// EMF records.

void createPalette(EmfBuilder& emf, quint32 slot, const std::vector<quint32>& entries) {
    emf.record(EmrCreatePalette, joined({slot, 0x300 | quint32(entries.size()) << 16}, entries));
}

// The four primaries' palette in slot 1, selected and realised.
void selectFourColours(EmfBuilder& emf) {
    createPalette(emf, 1, {RedEntry, GreenEntry, BlueEntry, YellowEntry});
    emf.record(EmrSelectPalette, {1}).record(EmrRealizePalette, {});
}

void stretchDibits(EmfBuilder& emf, const std::vector<quint16>& indices) {
    emf.record(EmrStretchDiBits,
               joined(joined({0, 0, 99, 99, 0, 0, 0, 0, 2, 2, 80, DibInfoBytes, 80 + DibInfoBytes,
                              DibBitsBytes, DibPalColors, SrcCopy, 100, 100},
                             dibInfo(indices)),
                      DibBits));
}

// The records, then the bitmap of the first four indices drawn.
std::function<QByteArray()> emfBitmap(std::function<void(EmfBuilder&)> records,
                                      const std::vector<quint16>& indices = FirstFour) {
    return onWhite([records = std::move(records), indices](EmfBuilder& emf) {
        records(emf);
        stretchDibits(emf, indices);
    });
}

// A solid brush of the colour in slot 2 filling the picture, with no outline.
void fillWith(EmfBuilder& emf, quint32 colour) {
    emf.record(EmrSelectObject, {NullPen})
        .record(EmrCreateBrush, {2, 0, colour, 0})
        .record(EmrSelectObject, {2})
        .record(EmrRectangle, {0, 0, 101, 101});
}

// WMF records.

void createPalette(WmfBuilder& wmf, const std::vector<quint32>& entries) {
    std::vector<quint16> words{0x300, quint16(entries.size())};
    for (quint32 e : entries)
        words.insert(words.end(), {quint16(e), quint16(e >> 16)});
    wmf.record(WmfCreatePalette, words);
}

// Start, count and the entries of SetPalEntries and AnimatePalette.
std::vector<quint16> paletteChange(quint16 start, const std::vector<quint32>& entries) {
    std::vector<quint16> words{start, quint16(entries.size())};
    for (quint32 e : entries)
        words.insert(words.end(), {quint16(e), quint16(e >> 16)});
    return words;
}

// The packed bitmap as WMF records hold it.
std::vector<quint16> packedDib(const std::vector<quint16>& indices) {
    std::vector<quint16> words;
    for (quint32 w : joined(dibInfo(indices), DibBits))
        words.insert(words.end(), {quint16(w), quint16(w >> 16)});
    return words;
}

void stretchDib(WmfBuilder& wmf, const std::vector<quint16>& indices) {
    std::vector<quint16> words{
        quint16(SrcCopy), quint16(SrcCopy >> 16), DibPalColors, 2, 2, 0, 0, 100, 100, 0, 0};
    const std::vector<quint16> dib = packedDib(indices);
    words.insert(words.end(), dib.begin(), dib.end());
    wmf.record(WmfStretchDib, words);
}

std::function<QByteArray()> wmfBitmap(std::function<void(WmfBuilder&)> records,
                                      const std::vector<quint16>& indices = FirstFour) {
    return [records = std::move(records), indices] {
        WmfBuilder wmf;
        records(wmf);
        stretchDib(wmf, indices);
        return wmf.bytes();
    };
}

class PaletteDrawing : public testing::TestWithParam<DrawnCase> {};

TEST_P(PaletteDrawing, DrawsWhatGdiDraws) {
    expectPixels(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Emf, PaletteDrawing,
    testing::Values(
        // the indices pick the colours of the palette selected
        DrawnCase{"PalColorsTakeTheSelectedPalette", emfBitmap(selectFourColours), PaletteColours},
        // a file that selects no palette has the stock one's twenty colours
        DrawnCase{"PalColorsWithoutAPaletteTakeTheStockOne",
                  emfBitmap([](EmfBuilder&) {}, StockIndices), PaletteColours},
        // GDI wraps an index around the palette: 2 and 3 of two entries are red and green
        // (clamping would draw green twice, taking entry 0 red twice)
        DrawnCase{"IndicesPastThePaletteWrap", emfBitmap([](EmfBuilder& emf) {
                      createPalette(emf, 1, {RedEntry, GreenEntry});
                      emf.record(EmrSelectPalette, {1});
                  }),
                  quadrants(Red, Green, Red, Green)},
        // the stock palette's own handle selects it back
        DrawnCase{"DefaultPaletteSelectsTheStockOneBack",
                  emfBitmap(
                      [](EmfBuilder& emf) {
                          selectFourColours(emf);
                          emf.record(EmrSelectPalette, {DefaultPalette});
                      },
                      StockIndices),
                  PaletteColours},
        // SaveDC keeps the palette selected: RestoreDC brings back the four colours, not the
        // one-colour palette selected in between
        DrawnCase{"RestoreDcBringsBackThePalette", emfBitmap([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      createPalette(emf, 2, {CyanEntry});
                      emf.record(EmrSaveDc, {})
                          .record(EmrSelectPalette, {2})
                          .record(EmrRestoreDc, {quint32(-1)});
                  }),
                  PaletteColours},
        // entries set after the palette is selected are the ones drawn: the context holds the
        // palette, not a copy of its colours
        DrawnCase{"EntriesSetAfterSelectingAreDrawn", emfBitmap([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      emf.record(EmrSetPaletteEntries, {1, 2, 1, CyanEntry});
                  }),
                  quadrants(Cyan, Yellow, Red, Green)},
        // entries past the palette's end are dropped, not written past it
        DrawnCase{"EntriesPastTheEndAreDropped", emfBitmap([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      emf.record(EmrSetPaletteEntries, {1, 3, 2, CyanEntry, CyanEntry});
                  }),
                  quadrants(Blue, Cyan, Red, Green)},
        // a palette grown takes black entries, which the indices then reach without wrapping
        DrawnCase{"ResizedPaletteGrowsBlack", emfBitmap([](EmfBuilder& emf) {
                      createPalette(emf, 1, {RedEntry, GreenEntry});
                      emf.record(EmrResizePalette, {1, 4}).record(EmrSelectPalette, {1});
                  }),
                  quadrants(Black, Black, Red, Green)},
        // deleting the palette frees its slot; the context keeps what it had selected
        DrawnCase{"DeletingTheSelectedPaletteKeepsItDrawn", emfBitmap([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      emf.record(EmrDeleteObject, {1});
                  }),
                  PaletteColours},
        // a palette record too short for its entries takes its slot as nothing: selecting it
        // leaves the four colours
        DrawnCase{"ShortPaletteRecordSelectsNothing", emfBitmap([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      emf.record(EmrCreatePalette, {2, 0x300 | 200 << 16, CyanEntry})
                          .record(EmrSelectPalette, {2});
                  }),
                  PaletteColours},
        // the source of a stretched blit
        DrawnCase{"StretchBltSource", onWhite([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      const quint32 one = EmfBuilder::f(1);
                      const quint32 at = 8 + 4 * 25;
                      emf.record(EmrStretchBlt, joined(joined({0,
                                                               0,
                                                               99,
                                                               99,
                                                               0,
                                                               0,
                                                               100,
                                                               100,
                                                               SrcCopy,
                                                               0,
                                                               0,
                                                               one,
                                                               0,
                                                               0,
                                                               one,
                                                               0,
                                                               0,
                                                               0,
                                                               DibPalColors,
                                                               at,
                                                               DibInfoBytes,
                                                               at + DibInfoBytes,
                                                               DibBitsBytes,
                                                               2,
                                                               2},
                                                              dibInfo(FirstFour)),
                                                       DibBits));
                  }),
                  PaletteColours},
        // the bitmap at its own size, at (10, 10)
        DrawnCase{"SetDiBitsToDevice",
                  onWhite([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      const quint32 at = 8 + 4 * 17;
                      emf.record(
                          EmrSetDiBitsToDevice,
                          joined(joined({0, 0, 99, 99, 10, 10, 0, 0, 2, 2, at, DibInfoBytes,
                                         at + DibInfoBytes, DibBitsBytes, DibPalColors, 0, 2},
                                        dibInfo(FirstFour)),
                                 DibBits));
                  }),
                  {{10, 10, Blue}, {11, 10, Yellow}, {10, 11, Red}, {11, 11, Green}}},
        // a pattern brush, tiled from the picture's corner
        DrawnCase{"DibPatternBrush",
                  onWhite([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      const quint32 at = 8 + 4 * 6;
                      emf.record(EmrCreateDibPatternBrush,
                                 joined(joined({2, DibPalColors, at, DibInfoBytes,
                                                at + DibInfoBytes, DibBitsBytes},
                                               dibInfo(FirstFour)),
                                        DibBits))
                          .record(EmrSelectObject, {NullPen})
                          .record(EmrSelectObject, {2})
                          .record(EmrRectangle, {0, 0, 101, 101});
                  }),
                  {{10, 10, Blue}, {11, 10, Yellow}, {10, 11, Red}, {11, 11, Green}}},
        // PALETTEINDEX: a brush of entry 2 of the palette selected
        DrawnCase{"PaletteIndexBrush",
                  onWhite([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      fillWith(emf, paletteIndex(2));
                  }),
                  {{50, 50, Blue}}},
        // without a palette, the stock one's entry 13
        DrawnCase{"PaletteIndexWithoutAPalette",
                  onWhite([](EmfBuilder& emf) { fillWith(emf, paletteIndex(13)); }),
                  {{50, 50, Red}}},
        // an index past the palette's end takes entry 0, as GDI does
        DrawnCase{"PaletteIndexPastTheEndTakesEntryZero",
                  onWhite([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      fillWith(emf, paletteIndex(9));
                  }),
                  {{50, 50, Red}}},
        // PALETTERGB is its RGB colour on a true-colour picture
        DrawnCase{"PaletteRgbIsItsColour",
                  onWhite([](EmfBuilder& emf) { fillWith(emf, 0x0200FF00); }),
                  {{50, 50, Green}}},
        // the background colour, as the opaque box of a text drawn without characters
        DrawnCase{"PaletteIndexBackground",
                  onWhite([](EmfBuilder& emf) {
                      selectFourColours(emf);
                      emf.record(EmrSetBkColor, {paletteIndex(3)})
                          .record(EmrExtTextOutW,
                                  {0, 0, 0, 0, 1, 0, 0, 10, 10, 0, 0, 2, 10, 10, 40, 40, 0});
                  }),
                  {{25, 25, Yellow}, {60, 60, White}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Wmf, PaletteDrawing,
    testing::Values(
        // StretchDIB's bits follow a table of 16-bit indices: taken as RGBQUADs, the pixels
        // would be read from the wrong place
        DrawnCase{"StretchDibPalColors", wmfBitmap([](WmfBuilder& wmf) {
                      createPalette(wmf, {RedEntry, GreenEntry, BlueEntry, YellowEntry});
                      wmf.record(WmfSelectPalette, {0}).record(WmfRealizePalette, {});
                  }),
                  PaletteColours},
        // a 24-bit bitmap's colour table suggests colours for palette devices only, but its two
        // indices lie between the header and the pixels
        DrawnCase{"DeepBitmapsPixelsFollowTheirTable",
                  [] {
                      WmfBuilder wmf;
                      std::vector<quint16> words{quint16(SrcCopy),
                                                 quint16(SrcCopy >> 16),
                                                 DibPalColors,
                                                 2,
                                                 2,
                                                 0,
                                                 0,
                                                 100,
                                                 100,
                                                 0,
                                                 0};
                      for (quint32 w :
                           {40u, 2u, 2u, 1u | 24u << 16, 0u, 0u, 0u, 0u, 2u, 0u, 0x00010000u,
                            0x00FF0000u, 0x000000FFu, 0x000000FFu, 0x0000FFFFu})
                          words.insert(words.end(), {quint16(w), quint16(w >> 16)});
                      return wmf.record(WmfStretchDib, words).bytes();
                  },
                  PaletteColours},
        DrawnCase{"StretchDibWithoutAPalette", wmfBitmap([](WmfBuilder&) {}, StockIndices),
                  PaletteColours},
        // SetDIBitsToDevice: the bitmap at its own size at (10, 10)
        DrawnCase{"SetDibToDevPalColors",
                  [] {
                      WmfBuilder wmf;
                      createPalette(wmf, {RedEntry, GreenEntry, BlueEntry, YellowEntry});
                      wmf.record(WmfSelectPalette, {0});
                      std::vector<quint16> words{DibPalColors, 2, 0, 0, 0, 2, 2, 10, 10};
                      const std::vector<quint16> dib = packedDib(FirstFour);
                      words.insert(words.end(), dib.begin(), dib.end());
                      return wmf.record(WmfSetDibToDev, words).bytes();
                  },
                  {{10, 10, Blue}, {11, 10, Yellow}, {10, 11, Red}, {11, 11, Green}}},
        // a DIB pattern brush (BS_DIBPATTERNPT) of palette colours, in slot 1
        DrawnCase{"DibPatternBrushPalColors",
                  [] {
                      WmfBuilder wmf;
                      createPalette(wmf, {RedEntry, GreenEntry, BlueEntry, YellowEntry});
                      wmf.record(WmfSelectPalette, {0});
                      std::vector<quint16> words{5, DibPalColors};
                      const std::vector<quint16> dib = packedDib(FirstFour);
                      words.insert(words.end(), dib.begin(), dib.end());
                      return wmf.record(WmfDibCreatePatternBrush, words)
                          .record(WmfSelectObject, {1})
                          .record(WmfRectangle, {101, 101, 0, 0})
                          .bytes();
                  },
                  {{10, 10, Blue}, {11, 10, Yellow}, {10, 11, Red}, {11, 11, Green}}},
        // SetPalEntries changes the palette selected
        DrawnCase{"SetPalEntriesChangeTheSelectedPalette", wmfBitmap([](WmfBuilder& wmf) {
                      createPalette(wmf, {RedEntry, GreenEntry, BlueEntry, YellowEntry});
                      wmf.record(WmfSelectPalette, {0})
                          .record(WmfSetPalEntries, paletteChange(2, {CyanEntry}));
                  }),
                  quadrants(Cyan, Yellow, Red, Green)},
        // with none selected they would change the stock palette, which nothing changes
        DrawnCase{"SetPalEntriesLeaveTheStockPalette",
                  wmfBitmap(
                      [](WmfBuilder& wmf) {
                          wmf.record(WmfSetPalEntries, paletteChange(13, {CyanEntry}));
                      },
                      StockIndices),
                  PaletteColours},
        // AnimatePalette only changes the entries made PC_RESERVED: red and blue here
        DrawnCase{"AnimatePaletteChangesTheReservedEntries", wmfBitmap([](WmfBuilder& wmf) {
                      createPalette(wmf, {entry(Red, Reserved), GreenEntry, entry(Blue, Reserved),
                                          YellowEntry});
                      wmf.record(WmfSelectPalette, {0})
                          .record(WmfAnimatePalette,
                                  paletteChange(0, {CyanEntry, CyanEntry, CyanEntry, CyanEntry}));
                  }),
                  quadrants(Cyan, Yellow, Cyan, Green)},
        DrawnCase{"ResizePaletteGrowsBlack", wmfBitmap([](WmfBuilder& wmf) {
                      createPalette(wmf, {RedEntry, GreenEntry});
                      wmf.record(WmfSelectPalette, {0}).record(WmfResizePalette, {4});
                  }),
                  quadrants(Black, Black, Red, Green)},
        DrawnCase{"RestoreDcBringsBackThePalette", wmfBitmap([](WmfBuilder& wmf) {
                      createPalette(wmf, {RedEntry, GreenEntry, BlueEntry, YellowEntry});
                      createPalette(wmf, {CyanEntry});
                      wmf.record(WmfSelectPalette, {0})
                          .record(WmfSaveDc, {})
                          .record(WmfSelectPalette, {1})
                          .record(WmfRestoreDc, {quint16(-1)});
                  }),
                  PaletteColours},
        // the palette takes slot 0, so the brush is in 1 and the null pen in 2
        DrawnCase{"PaletteTakesASlot",
                  [] {
                      WmfBuilder wmf;
                      createPalette(wmf, {RedEntry});
                      return wmf.record(WmfCreateBrush, {0, 0x00FF, 0, 0})
                          .record(WmfCreatePen, {5, 0, 0, 0, 0})
                          .record(WmfSelectObject, {1})
                          .record(WmfSelectObject, {2})
                          .record(WmfRectangle, {101, 101, 0, 0})
                          .bytes();
                  },
                  {{0, 0, Red}, {50, 50, Red}}},
        // deleted, it frees slot 0 for the next object: the pen, then the brush in 1
        DrawnCase{"DeletedPaletteFreesItsSlot",
                  [] {
                      WmfBuilder wmf;
                      createPalette(wmf, {RedEntry});
                      return wmf.record(WmfDeleteObject, {0})
                          .record(WmfCreatePen, {5, 0, 0, 0, 0})
                          .record(WmfCreateBrush, {0, 0x00FF, 0, 0})
                          .record(WmfSelectObject, {0})
                          .record(WmfSelectObject, {1})
                          .record(WmfRectangle, {101, 101, 0, 0})
                          .bytes();
                  },
                  {{0, 0, Red}, {50, 50, Red}}},
        // PALETTEINDEX: a brush of entry 2 of the palette selected
        DrawnCase{"PaletteIndexBrush",
                  [] {
                      WmfBuilder wmf;
                      createPalette(wmf, {RedEntry, GreenEntry, BlueEntry, YellowEntry});
                      return wmf.record(WmfSelectPalette, {0})
                          .record(WmfCreatePen, {5, 0, 0, 0, 0})
                          .record(WmfCreateBrush, {0, 2, 0x0100, 0})
                          .record(WmfSelectObject, {1})
                          .record(WmfSelectObject, {2})
                          .record(WmfRectangle, {101, 101, 0, 0})
                          .bytes();
                  },
                  {{50, 50, Blue}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
