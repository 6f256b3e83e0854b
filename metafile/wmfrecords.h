// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/gdicanvas.h"
#include "metafile/objecttable.h"

#include <QByteArrayView>

class ByteReader;

// Replays WMF records one at a time onto a canvas. Records it does not know are skipped, and so
// are those whose parameters cannot be read; an object record that cannot be read still takes
// its slot in the object table, as an object that selects nothing.
class WmfRecords {
public:
    WmfRecords(GdiCanvas& canvas, quint16 objectCount);

    void play(quint16 function, QByteArrayView parameters);

private:
    void playRecord(quint16 function, QByteArrayView parameters);
    // SetMapMode and the window and viewport records.
    void mapping(quint16 function, ByteReader& r);
    // SelectPalette, and the records that change the palette selected.
    void palette(quint16 function, ByteReader& r);
    void createObject(quint16 function, ByteReader& r);
    GdiObject readObject(quint16 function, ByteReader& r);
    void selectObject(quint16 index);
    void text(quint16 function, ByteReader& r);
    void bitmap(quint16 function, ByteReader& r, qsizetype recordBytes);

    GdiCanvas& canvas;
    DeviceContext& dc;
    ObjectTable objects;
};
