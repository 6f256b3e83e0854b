// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/regionpaint.h"

#include "metafile/bytereader.h"
#include "metafile/gdicanvas.h"
#include "metafile/objecttable.h"
#include "metafile/regiondata.h"

#include <QLineF>

namespace {

// Fills, frames and inverts regions by turning them into paths in output pixels and painting those
// through one helper, which borrows the context's brush and drawing mode. The regions come either
// as rectangles inside the record or, for WMF records, from the object table by index. Each play
// function reads its parameters in the order they are stored, then hands over to the shared fill,
// frame or invert function.
enum WmfFunction : quint16 {
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    FillRegion = 0x0228,
    FrameRegion = 0x0429,
};

// A region of more path elements than this is framed as its bounding box: the boolean
// operations of the frame grow too slow beyond it.
constexpr int FrameElementLimit = 4000;

// Fills area (output pixels) with brush in the drawing mode, the context's own left as it was.
void fillOutput(GdiCanvas& canvas, const QPainterPath& area, const GdiBrush& brush, int mode) {
    DeviceContext::State& state = canvas.context().state();
    // A copy, not a reference: the next assignments overwrite the state, and the brush passed in
    // may be the state's own, as it is for PaintRegion.
    const GdiBrush keptBrush = state.brush;
    const int keptMode = state.drawingMode;
    state.brush = brush;
    state.drawingMode = mode;
    canvas.paintOutput(area, true, false);
    state.brush = keptBrush;
    state.drawingMode = keptMode;
}

// An empty slot, an index outside the table and an object of another kind all give nullptr, so the
// caller has one case to test.
const GdiRegion* regionAt(const ObjectTable& objects, quint16 index) {
    const GdiObject* object = objects.find(index);
    return object ? std::get_if<GdiRegion>(object) : nullptr;
}

const GdiBrush* brushAt(const ObjectTable& objects, quint16 index) {
    const GdiObject* object = objects.find(index);
    return object ? std::get_if<GdiBrush>(object) : nullptr;
}

} // namespace

void fillRegion(GdiCanvas& canvas, const QPainterPath& area, const GdiBrush& brush) {
    fillOutput(canvas, canvas.context().logicalToOutput().map(area), brush,
               canvas.context().state().drawingMode);
}

void frameRegion(GdiCanvas& canvas, const QPainterPath& area, const GdiBrush& brush, QSizeF frame) {
    const QTransform toOutput = canvas.context().logicalToOutput();
    QPainterPath outline = toOutput.map(area);
    // Done before the cost is charged, so a region reduced to its box is charged for the box's few
    // elements only.
    if (outline.elementCount() > FrameElementLimit) {
        QPainterPath box;
        box.addRect(outline.boundingRect());
        outline = box;
    }
    // the simplification and the five boolean operations below
    canvas.chargePathOperation(6.0 * outline.elementCount());
    outline = outline.simplified();
    // Measured between two mapped points, so the transform's translation drops out and the sign of
    // the size does not matter: at a scale of 2, a frame width of 3 becomes 6 pixels.
    const QPointF origin = toOutput.map(QPointF(0, 0));
    const double width = QLineF(origin, toOutput.map(QPointF(frame.width(), 0))).length();
    const double height = QLineF(origin, toOutput.map(QPointF(0, frame.height()))).length();
    // what stays of the region when it is moved by the frame's size every way is inside it
    const QPainterPath inner = outline.intersected(outline.translated(width, 0))
                                   .intersected(outline.translated(-width, 0))
                                   .intersected(outline.translated(0, height))
                                   .intersected(outline.translated(0, -height));
    fillOutput(canvas, outline.subtracted(inner), brush, canvas.context().state().drawingMode);
}

void invertRegion(GdiCanvas& canvas, const QPainterPath& area) {
    constexpr int R2Not = 6; // the colour of each pixel inverted, whatever the brush
    fillOutput(canvas, canvas.context().logicalToOutput().map(area), GdiBrush{}, R2Not);
}

void playFrameRgn(GdiCanvas& canvas, ByteReader& r,
                  const std::function<GdiObject(quint32)>& objectAt) {
    r.skip(16); // bounds
    const quint32 size = r.u32();
    const quint32 brushIndex = r.u32();
    const double width = r.i32();
    const double height = r.i32();
    // The region gets a reader of its own over just size bytes, so its rectangle count is checked
    // against those and not the rest of the record.
    ByteReader data(r.bytes(size));
    const QPainterPath area = regionData(data);
    // The object is returned by value and brush points into it, so it has to stay in this local
    // until the frame is drawn.
    const GdiObject object = objectAt(brushIndex);
    if (const auto* brush = std::get_if<GdiBrush>(&object))
        frameRegion(canvas, area, *brush, QSizeF(width, height));
}

void playInvertRgn(GdiCanvas& canvas, ByteReader& r) {
    r.skip(16); // bounds
    ByteReader data(r.bytes(r.u32()));
    invertRegion(canvas, regionData(data));
}

void playWmfRegion(GdiCanvas& canvas, quint16 function, ByteReader& r, const ObjectTable& objects) {
    // The region's index comes first in each of the four records, so it is read before the switch.
    const GdiRegion* region = regionAt(objects, r.u16());
    switch (function) {
    case FillRegion: {
        const GdiBrush* brush = brushAt(objects, r.u16());
        if (region && brush)
            fillRegion(canvas, region->area, *brush);
        break;
    }
    case PaintRegion:
        if (region)
            fillRegion(canvas, region->area, canvas.context().state().brush);
        break;
    case FrameRegion: {
        const GdiBrush* brush = brushAt(objects, r.u16());
        // The record stores the height before the width, the reverse of what QSizeF takes.
        const double height = r.i16();
        const double width = r.i16();
        if (region && brush)
            frameRegion(canvas, region->area, *brush, QSizeF(width, height));
        break;
    }
    case InvertRegion:
        if (region)
            invertRegion(canvas, region->area);
        break;
    default:
        break;
    }
}
