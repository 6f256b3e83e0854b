// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/gditext.h"

#include <QFontMetricsF>
#include <cmath>
#include <optional>

namespace {
constexpr quint32 UpdateCp = 0x1;
constexpr quint32 HorizontalMask = 0x6;
constexpr quint32 Right = 0x2;
constexpr quint32 Center = 0x6;
constexpr quint32 VerticalMask = 0x18;
constexpr quint32 Bottom = 0x8;
constexpr quint32 Baseline = 0x18;

// Glyphs larger than this (output pixels) are not drawn: nothing that large is meant.
constexpr double MaxGlyphSize = 4096;
// The longest glyph axis of a mapping scaled to keep the area: 8 allows up to 64:1 between the
// axes.
constexpr double MaxSquash = 8;
// Text whose reference point lies further out than this (output pixels) cannot show.
constexpr double MaxTextOrigin = 1 << 22;
// A run that advances further than this (output pixels) reaches far past any picture.
constexpr double MaxRunAdvance = 1e7;
// Windows draws a font of height 0 at its default size, about 12 pixels.
constexpr double DefaultHeight = 12;
// The work budget's price of a glyph: laying it out and fetching it, as many path elements,
// and of each pixel of the text's box, relative to a solid fill.
constexpr qsizetype GlyphElements = 40;
constexpr double TextPixelCost = 2;

QFont makeFont(const GdiFont& gdi) {
    // Symbol text is turned into Unicode (Greek, mathematical signs), which a Unicode serif face
    // shows; the symbol-encoded substitutes fontconfig offers for "Symbol" would show nothing.
    QFont font(gdi.charset == GdiFont::SymbolCharset ? QStringLiteral("serif") : gdi.face);
    switch (gdi.pitchAndFamily & 0xF0) {
    case 0x10:
        font.setStyleHint(QFont::Serif);
        break;
    case 0x30:
        font.setStyleHint(QFont::TypeWriter);
        break;
    case 0x40:
        font.setStyleHint(QFont::Cursive);
        break;
    case 0x50:
        font.setStyleHint(QFont::Decorative);
        break;
    default:
        font.setStyleHint(QFont::SansSerif);
        break;
    }
    if (gdi.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(gdi.weight, 100, 900)));
    font.setItalic(gdi.italic);
    font.setUnderline(gdi.underline);
    font.setStrikeOut(gdi.strikeOut);
    font.setKerning(false);
    return font;
}

// How the logical-to-output mapping shapes the glyphs: its linear part scaled to keep the area,
// the scale taken out, and the longest axis of the scaled part.
struct GlyphMapping {
    QTransform linear;
    double scale = 0;
    double largestAxis = 0;
};

// Nothing when the mapping leaves the glyphs unreadable.
std::optional<GlyphMapping> glyphMapping(const QTransform& toOutput) {
    // The glyphs follow the mapping's axes but stay upright when the mapping turns y upwards.
    QTransform linear(toOutput.m11(), toOutput.m12(), toOutput.m21(), toOutput.m22(), 0, 0);
    if (linear.determinant() < 0)
        linear = QTransform::fromScale(1, -1) * linear;
    const double scale = std::sqrt(std::abs(linear.determinant()));
    if (!std::isfinite(scale) || scale <= 0)
        return std::nullopt;
    linear = QTransform(linear.m11() / scale, linear.m12() / scale, linear.m21() / scale,
                        linear.m22() / scale, 0, 0);
    // Glyphs squashed flat by a nearly degenerate mapping are unreadable, and FreeType fails on
    // them; such text is left out.
    const double squares = linear.m11() * linear.m11() + linear.m12() * linear.m12() +
                           linear.m21() * linear.m21() + linear.m22() * linear.m22();
    const double largestAxis =
        std::sqrt((squares + std::sqrt(std::max(0.0, squares * squares - 4))) / 2);
    if (!std::isfinite(largestAxis) || largestAxis > MaxSquash)
        return std::nullopt;
    return GlyphMapping{linear, scale, largestAxis};
}

// From the run's own pixels (x along the baseline, the reference point at the origin) to output
// pixels; nothing when the reference point is too far out to show.
std::optional<QTransform> runTransform(const QTransform& toOutput, const GlyphMapping& mapping,
                                       QPointF reference, double escapement) {
    const QPointF origin = toOutput.map(reference);
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()) ||
        std::abs(origin.x()) > MaxTextOrigin || std::abs(origin.y()) > MaxTextOrigin)
        return std::nullopt;
    return QTransform().rotate(-escapement / 10) * mapping.linear *
           QTransform::fromTranslate(origin.x(), origin.y());
}

// The font at the size the mapping gives it; nothing when its glyphs would be too small to see or
// too large to mean anything.
std::optional<QFont> scaledFont(const GdiFont& gdi, const GlyphMapping& mapping) {
    QFont font = makeFont(gdi);
    double height = std::abs(gdi.height) * mapping.scale;
    if (gdi.height == 0)
        height = DefaultHeight;
    if (gdi.height > 0) {
        // A positive height is the cell (ascent plus descent); the font wants the em size.
        font.setPixelSize(100);
        const QFontMetricsF probe(font);
        height *= 100 / std::max(1.0, probe.ascent() + probe.descent());
    }
    if (!std::isfinite(height) || height < 0.5 || height * mapping.largestAxis > MaxGlyphSize)
        return std::nullopt;
    font.setPixelSize(std::max(1, qRound(height)));
    if (gdi.width > 0) {
        const QFontMetricsF natural(font);
        const double wanted = gdi.width * mapping.scale;
        // Widening or narrowing distorts the glyphs on top of the mapping's squash, and FreeType
        // fails on glyphs distorted too far (a null bitmap that Qt then copies from).
        const double widest = std::min(1000.0, 100 * MaxSquash / mapping.largestAxis);
        const double narrowest = std::max(10.0, 100 * mapping.largestAxis / MaxSquash);
        if (natural.averageCharWidth() > 0)
            font.setStretch(
                qRound(std::clamp(100 * wanted / natural.averageCharWidth(), narrowest, widest)));
    }
    return font;
}

// Along the baseline, in output pixels: where each character starts (empty when the font's own
// spacing is kept) and how far the whole run advances.
struct RunAdvances {
    QList<double> positions;
    double total = 0;
};

// Nothing when the run advances too far to show.
std::optional<RunAdvances> runAdvances(const TextRun& run, double scale,
                                       const QFontMetricsF& metrics) {
    RunAdvances advances;
    if (!run.advances.isEmpty()) {
        for (qsizetype i = 0; i < run.text.size(); ++i) {
            advances.positions.append(advances.total);
            advances.total += (i < run.advances.size() ? run.advances[i] : 0) * scale;
        }
    } else {
        advances.total = metrics.horizontalAdvance(run.text);
    }
    if (!std::isfinite(advances.total) || std::abs(advances.total) > MaxRunAdvance)
        return std::nullopt;
    return advances;
}

// Where the run's baseline starts, in its own pixels, for the alignment flags.
QPointF alignedStart(quint32 textAlign, double total, const QFontMetricsF& metrics) {
    double x = 0;
    switch (textAlign & HorizontalMask) {
    case Center:
        x = -total / 2;
        break;
    case Right:
        x = -total;
        break;
    default:
        break;
    }
    double y = metrics.ascent();
    switch (textAlign & VerticalMask) {
    case Baseline:
        y = 0;
        break;
    case Bottom:
        y = -metrics.descent();
        break;
    default:
        break;
    }
    return QPointF(x, y);
}

// A run laid out in its own pixels, and where those lie in output pixels.
struct PlacedRun {
    QTransform toOutput;
    QFont font;
    QPointF start;           // of the baseline
    QList<double> positions; // from start; empty keeps the font's spacing
    QRectF box;              // the characters' cells
};

// Paints the run's rectangle (filled, clipping or both, as its options ask), then the text.
void paintRun(GdiCanvas& canvas, const TextRun& run, const PlacedRun& placed) {
    const DeviceContext::State& state = canvas.context().state();
    QPainter& painter = canvas.target();
    const QTransform toOutput = canvas.context().logicalToOutput();
    if (run.rect && (run.options & TextRun::Opaque))
        canvas.chargeDrawing(toOutput.mapRect(run.rect->normalized()), 1);
    canvas.applyClip();
    painter.save();
    painter.resetTransform();
    if (run.rect && (run.options & (TextRun::Opaque | TextRun::Clipped))) {
        QPainterPath box;
        box.addRect(run.rect->normalized());
        box = toOutput.map(box);
        if (run.options & TextRun::Opaque)
            painter.fillPath(box, state.backgroundColor);
        if (run.options & TextRun::Clipped)
            painter.setClipPath(box, Qt::IntersectClip);
    }
    painter.setTransform(placed.toOutput);
    canvas.markPainted(placed.toOutput.mapRect(placed.box));
    if (state.opaqueBackground && !run.text.isEmpty())
        painter.fillRect(placed.box, state.backgroundColor);
    painter.setFont(placed.font);
    painter.setPen(state.textColor);
    if (placed.positions.isEmpty()) {
        painter.drawText(placed.start, run.text);
    } else {
        for (qsizetype i = 0; i < run.text.size(); ++i)
            painter.drawText(QPointF(placed.start.x() + placed.positions[i], placed.start.y()),
                             QString(run.text[i]));
    }
    painter.restore();
}

// Where a run that starts at the current position leaves it; centred text leaves it in place.
QPointF positionAfter(QPointF position, quint32 textAlign, double advance) {
    if ((textAlign & HorizontalMask) == Right)
        position.rx() -= advance;
    else if ((textAlign & HorizontalMask) != Center)
        position.rx() += advance;
    return position;
}
} // namespace

void drawText(GdiCanvas& canvas, const TextRun& run) {
    DeviceContext& dc = canvas.context();
    const DeviceContext::State& state = dc.state();
    if (run.text.isEmpty() && !(run.options & TextRun::Opaque))
        return;

    const QTransform toOutput = dc.logicalToOutput();
    const std::optional<GlyphMapping> mapping = glyphMapping(toOutput);
    if (!mapping)
        return;
    const QPointF reference = state.textAlign & UpdateCp ? state.position : run.reference;
    const std::optional<QTransform> runToOutput =
        runTransform(toOutput, *mapping, reference, state.font.escapement);
    if (!runToOutput)
        return;
    const std::optional<QFont> font = scaledFont(state.font, *mapping);
    if (!font)
        return;
    const QFontMetricsF metrics(*font);
    const std::optional<RunAdvances> advances = runAdvances(run, mapping->scale, metrics);
    if (!advances)
        return;
    const QPointF start = alignedStart(state.textAlign, advances->total, metrics);
    const PlacedRun placed{
        *runToOutput, *font, start, advances->positions,
        QRectF(start.x(), start.y() - metrics.ascent(), advances->total, metrics.height())};

    // Charged in a path bracket too: outlining the glyphs is most of the work.
    canvas.chargeDrawing(placed.toOutput.mapRect(placed.box), TextPixelCost,
                         run.text.size() * GlyphElements);
    if (dc.pathOpen()) {
        QPainterPath glyphs;
        glyphs.addText(placed.start, placed.font, run.text);
        dc.openPath().addPath(placed.toOutput.map(glyphs));
        return;
    }
    paintRun(canvas, run, placed);
    if (state.textAlign & UpdateCp)
        dc.state().position =
            positionAfter(state.position, state.textAlign, advances->total / mapping->scale);
}
