// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/gdicanvas.h"
#include "metafile/objecttable.h"

#include <QByteArrayView>

class ByteReader;

// Replays EMF records one at a time onto a canvas. Records it does not know, EMF+ comments
// among them, are skipped, and so are those whose contents cannot be read; an object record that
// cannot be read still takes its slot, as an object that selects nothing.
class EmfRecords {
public:
    EmfRecords(GdiCanvas& canvas, quint16 handleCount);

    // record is the whole record, its type and size included: offsets inside it count from there.
    void play(quint32 type, QByteArrayView record);

private:
    void playRecord(quint32 type, QByteArrayView record);
    bool mapping(quint32 type, ByteReader& r);
    bool drawing(quint32 type, ByteReader& r);
    bool pathOrClip(quint32 type, ByteReader& r);
    void createObject(quint32 type, ByteReader& r);
    GdiObject readObject(quint32 type, ByteReader& r);
    // A stock object or one of the table; monostate when there is none.
    GdiObject objectAt(quint32 index) const;
    void selectObject(quint32 index);
    void text(quint32 type, ByteReader& r);
    void bitmap(quint32 type, ByteReader& r);
    void region(quint32 type, ByteReader& r);
    // SelectPalette, and the records that change a palette of the table.
    void palette(quint32 type, ByteReader& r);

    GdiCanvas& canvas;
    DeviceContext& dc;
    ObjectTable objects;
};
