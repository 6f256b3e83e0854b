// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/gdipalette.h"

#include "metafile/bytereader.h"
#include "metafile/invalidmetafile.h"

#include <algorithm>

namespace {
// The stock palette: the static colours of the system palette, its first ten then its last ten.
const QList<GdiPalette::Entry>& stockEntries() {
    static const QList<GdiPalette::Entry> entries = [] {
        QList<GdiPalette::Entry> list;
        for (const QRgb colour :
             {qRgb(0, 0, 0),          qRgb(0x80, 0, 0),       qRgb(0, 0x80, 0),
              qRgb(0x80, 0x80, 0),    qRgb(0, 0, 0x80),       qRgb(0x80, 0, 0x80),
              qRgb(0, 0x80, 0x80),    qRgb(0xC0, 0xC0, 0xC0), qRgb(0xC0, 0xDC, 0xC0),
              qRgb(0xA6, 0xCA, 0xF0), qRgb(0xFF, 0xFB, 0xF0), qRgb(0xA0, 0xA0, 0xA4),
              qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0, 0),       qRgb(0, 0xFF, 0),
              qRgb(0xFF, 0xFF, 0),    qRgb(0, 0, 0xFF),       qRgb(0xFF, 0, 0xFF),
              qRgb(0, 0xFF, 0xFF),    qRgb(0xFF, 0xFF, 0xFF)})
            list.append({colour, 0});
        return list;
    }();
    return entries;
}
} // namespace

// Even an empty list gets a shared list of its own, so a palette made with no entries stays
// distinct from the stock one, which has a null own.
GdiPalette::GdiPalette(QList<Entry> entries)
    : own(std::make_shared<QList<Entry>>(std::move(entries))) {
    if (own->size() > qsizetype(MaxEntries))
        own->resize(MaxEntries);
}

const QList<GdiPalette::Entry>& GdiPalette::entries() const {
    return own ? *own : stockEntries();
}

qsizetype GdiPalette::size() const {
    return entries().size();
}

QRgb GdiPalette::colour(quint32 index) const {
    const QList<Entry>& list = entries();
    // An own palette can be empty, and then there is no entry 0 to fall back on.
    if (list.isEmpty())
        return qRgb(0, 0, 0);
    // With the twenty stock entries, index 25 gives entry 0 here, while colourTable gives entry 25
    // % 20 = 5.
    return index < quint32(list.size()) ? list[index].colour : list[0].colour;
}

QList<QRgb> GdiPalette::colourTable(const QList<quint16>& indices) const {
    const QList<Entry>& list = entries();
    QList<QRgb> table;
    table.reserve(indices.size());
    // The empty test comes first because the modulo would otherwise divide by zero.
    for (const quint16 index : indices)
        table.append(list.isEmpty() ? qRgb(0, 0, 0) : list[index % list.size()].colour);
    return table;
}

void GdiPalette::setEntries(quint32 start, const QList<Entry>& entries) {
    replace(start, entries, false);
}

void GdiPalette::animate(quint32 start, const QList<Entry>& entries) {
    replace(start, entries, true);
}

void GdiPalette::replace(quint32 start, const QList<Entry>& entries, bool reservedOnly) {
    if (!own)
        return;
    // The sum is taken in 64 bits so that it cannot wrap: start 0xFFFFFFFF with i = 1 gives
    // 0x100000000, past the end, not entry 0.
    for (qsizetype i = 0; i < entries.size() && start + quint64(i) < quint64(own->size()); ++i) {
        Entry& entry = (*own)[qsizetype(start + quint64(i))];
        // The flag tested is that of the entry being replaced, not the incoming one. The flags are
        // overwritten too, so animating with an unreserved entry shuts that slot to later
        // animation.
        if (!reservedOnly || entry.flags & Reserved)
            entry = entries[i];
    }
}

void GdiPalette::resize(quint32 count) {
    // Added entries carry no flags, so animate passes over them until setEntries marks them
    // Reserved.
    if (own)
        own->resize(std::min(count, MaxEntries), Entry{qRgb(0, 0, 0), 0});
}

QList<GdiPalette::Entry> readPaletteEntries(ByteReader& r, quint32 count) {
    // Checked before reserving, so a false count cannot ask for a huge allocation; dividing avoids
    // overflow in count * 4. Ten bytes left allow two entries.
    if (count > quint64(r.remaining()) / 4)
        throw invalidMetafile();
    QList<GdiPalette::Entry> entries;
    entries.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        // Separate statements fix the order of the reads, which arguments of one qRgb call would
        // leave unspecified.
        const quint8 red = r.u8();
        const quint8 green = r.u8();
        const quint8 blue = r.u8();
        entries.append({qRgb(red, green, blue), r.u8()});
    }
    return entries;
}
