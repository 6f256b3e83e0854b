// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/regiondata.h"

#include "metafile/bytereader.h"
#include "metafile/invalidmetafile.h"

namespace {
// A region of more rectangles than this is taken as its bounding box (see the clip limit).
constexpr quint32 MaxRegionRects = 4000;

QRectF rect(ByteReader& r) {
    const double left = r.i32();
    const double top = r.i32();
    const double right = r.i32();
    const double bottom = r.i32();
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}
} // namespace

QPainterPath regionData(ByteReader& r) {
    r.skip(8);
    const quint32 count = r.u32();
    r.skip(4);
    const QRectF bound = rect(r);
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    if (count > r.remaining() / 16)
        throw invalidMetafile();
    if (count > MaxRegionRects) {
        area.addRect(bound);
        return area;
    }
    for (quint32 i = 0; i < count; ++i)
        area.addRect(rect(r));
    return area;
}
