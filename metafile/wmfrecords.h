// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gdicanvas.h"
#include "objecttable.h"

#include <QByteArrayView>

class ByteReader;

// Replays WMF records one at a time onto a canvas. Records it does not know are skipped;
// a record whose parameters do not fit throws "Metafile is not valid".
class WmfRecords {
public:
    WmfRecords(GdiCanvas& canvas, quint16 objectCount);

    void play(quint16 function, QByteArrayView parameters);

private:
    void createObject(quint16 function, ByteReader& r);
    void selectObject(quint16 index);
    void text(quint16 function, ByteReader& r);
    void bitmap(quint16 function, ByteReader& r, qsizetype recordBytes);

    GdiCanvas& canvas;
    DeviceContext& dc;
    ObjectTable objects;
};
