// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/drawingmode.h"
#include "metafile/gdibrush.h"
#include "metafile/gdifont.h"
#include "metafile/gdipalette.h"
#include "metafile/gdipen.h"

#include <QPainterPath>
#include <QTransform>
#include <optional>
#include <vector>

// The graphics state both formats drive: mapping, transforms, selected objects, colours, modes,
// the current position, the clip and the path under construction. Coordinates pass through three
// steps: logical -> (world transform) -> page -> (window/viewport mapping) -> device -> (fit into
// the picture) -> output pixels.
class DeviceContext {
public:
    enum MapMode {
        Text = 1,
        LoMetric,
        HiMetric,
        LoEnglish,
        HiEnglish,
        Twips,
        Isotropic,
        Anisotropic
    };

    struct State {
        int mapMode = Text;
        QPointF windowOrg, viewportOrg;
        QSizeF windowExt{1, 1}, viewportExt{1, 1};
        QTransform world;
        GdiPen pen;
        GdiBrush brush;
        GdiFont font;
        GdiPalette palette; // SelectPalette; the stock one until a file selects its own
        QColor textColor = Qt::black;
        QColor backgroundColor = Qt::white;
        bool opaqueBackground = true;
        int drawingMode = R2CopyPen; // SetROP2
        quint32 textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        bool arcClockwise = false;
        bool smoothStretch = false;       // HALFTONE stretching; the others pick pixels
        QPointF position;                 // logical
        std::optional<QPainterPath> clip; // output pixels; none means unclipped
    };

    // deviceToOutput fits the device units into the picture; devicePixelsPerMm gives the fixed
    // mapping modes their scale.
    DeviceContext(const QTransform& deviceToOutput, QSizeF devicePixelsPerMm);

    State& state() { return current; }
    const State& state() const { return current; }

    // SetMapMode, as GDI sets the extents: MM_TEXT one unit to a pixel, the fixed modes their
    // scale, MM_ISOTROPIC that of MM_LOMETRIC; MM_ANISOTROPIC keeps the extents it finds.
    // Setting MM_ISOTROPIC or MM_ANISOTROPIC again changes nothing; other values are ignored.
    void setMapMode(quint32 mode);
    // Only MM_ISOTROPIC and MM_ANISOTROPIC let the extents be set or scaled; a zero extent, or
    // a zero denominator, would divide by zero and is ignored.
    void setWindowExt(QSizeF ext);
    void setViewportExt(QSizeF ext);
    // ScaleWindowExt (window) or ScaleViewportExt.
    void scaleExt(bool window, double xNum, double xDenom, double yNum, double yDenom);

    QTransform logicalToOutput() const;
    QTransform deviceToOutput() const { return output; }

    // Keeps the state; the stack is capped, deeper saves are ignored.
    void save();
    // Negative: that many levels back; positive: the absolute level. Out of range is ignored.
    void restore(int level);
    // Changes only when the clip itself changed, so the painter is not re-clipped needlessly.
    quint64 clipGeneration() const { return generation; }
    void setClip(std::optional<QPainterPath> clip);

    // The path bracket: while open, drawing goes into the path instead of onto the picture.
    bool pathOpen() const { return pathInProgress.has_value(); }
    void beginPath() { pathInProgress = QPainterPath(); }
    QPainterPath& openPath() { return *pathInProgress; }
    void endPath();
    void abortPath();
    // The finished path (output pixels), taken by fill, stroke and clip.
    QPainterPath takePath();

private:
    static constexpr size_t MaxSavedStates = 1024;

    QTransform pageTransform() const;
    bool extentsFree() const;

    QTransform output;
    QSizeF pixelsPerMm;
    State current;
    std::vector<State> saved;
    std::optional<QPainterPath> pathInProgress;
    QPainterPath finishedPath;
    quint64 generation = 0;
};
