// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRgb>
#include <memory>

class ByteReader;

// A logical palette. Copies are handles to one palette, as GDI's are to one object: entries set
// through any copy are seen through all of them, the object table's and the device context's
// alike. A default-made palette is the stock one, which nothing changes.
class GdiPalette {
public:
    // A LOGPALETTE counts its entries in 16 bits.
    static constexpr quint32 MaxEntries = 0xFFFF;
    // PC_RESERVED: an entry that AnimatePalette may change.
    static constexpr quint8 Reserved = 0x01;

    struct Entry {
        QRgb colour;
        quint8 flags;
    };

    // The stock palette (DEFAULT_PALETTE): the twenty static colours.
    GdiPalette() = default;
    explicit GdiPalette(QList<Entry> entries);

    qsizetype size() const;
    // The colour of a PALETTEINDEX: an index past the end takes entry 0, as GDI does.
    QRgb colour(quint32 index) const;
    // The colours of a DIB_PAL_COLORS bitmap's colour table of indices. As GDI does, an index
    // past the end wraps around the palette; an empty palette gives black.
    QList<QRgb> colourTable(const QList<quint16>& indices) const;

    // SetPaletteEntries: entries from start on, those past the end dropped. The stock palette
    // stays as it is.
    void setEntries(quint32 start, const QList<Entry>& entries);
    // AnimatePalette: the same, but only for the entries marked Reserved.
    void animate(quint32 start, const QList<Entry>& entries);
    // ResizePalette: entries added are black; at most MaxEntries.
    void resize(quint32 count);

private:
    const QList<Entry>& entries() const;
    void replace(quint32 start, const QList<Entry>& entries, bool reservedOnly);

    std::shared_ptr<QList<Entry>> own; // none: the stock palette
};

// count PALETTEENTRY structures (red, green, blue, flags), as both formats store palettes.
QList<GdiPalette::Entry> readPaletteEntries(ByteReader& r, quint32 count);
