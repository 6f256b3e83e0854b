// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/gditext.h"

#include <QFontMetricsF>
#include <cmath>

namespace {
constexpr quint32 UpdateCp = 0x1;
constexpr quint32 HorizontalMask = 0x6;
constexpr quint32 Right = 0x2;
constexpr quint32 Center = 0x6;
constexpr quint32 VerticalMask = 0x18;
constexpr quint32 Bottom = 0x8;
constexpr quint32 Baseline = 0x18;

// Glyphs larger than this (output pixels) are not drawn: nothing that large is meant.
constexpr double MaxPixelSize = 4096;
// The longest glyph axis of a mapping scaled to keep the area: 8 allows up to 64:1 between the
// axes.
constexpr double MaxSquash = 8;
// Text placed further out than this (output pixels) cannot show.
constexpr double CoordinateLimit = 1 << 22;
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
} // namespace

void drawText(GdiCanvas& canvas, const TextRun& run) {
    DeviceContext& dc = canvas.context();
    QPainter& painter = canvas.target();
    const DeviceContext::State& state = dc.state();
    if (run.text.isEmpty() && !(run.options & TextRun::Opaque))
        return;

    const QTransform toOutput = dc.logicalToOutput();
    // The glyphs follow the mapping's axes but stay upright when the mapping turns y upwards.
    QTransform linear(toOutput.m11(), toOutput.m12(), toOutput.m21(), toOutput.m22(), 0, 0);
    if (linear.determinant() < 0)
        linear = QTransform::fromScale(1, -1) * linear;
    const double scale = std::sqrt(std::abs(linear.determinant()));
    if (!std::isfinite(scale) || scale <= 0)
        return;
    linear = QTransform(linear.m11() / scale, linear.m12() / scale, linear.m21() / scale,
                        linear.m22() / scale, 0, 0);
    // Glyphs squashed flat by a nearly degenerate mapping are unreadable, and FreeType fails on
    // them; such text is left out.
    const double squares = linear.m11() * linear.m11() + linear.m12() * linear.m12() +
                           linear.m21() * linear.m21() + linear.m22() * linear.m22();
    const double largestAxis =
        std::sqrt((squares + std::sqrt(std::max(0.0, squares * squares - 4))) / 2);
    if (!std::isfinite(largestAxis) || largestAxis > MaxSquash)
        return;

    const QPointF reference = state.textAlign & UpdateCp ? state.position : run.reference;
    const QPointF origin = toOutput.map(reference);
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()) ||
        std::abs(origin.x()) > CoordinateLimit || std::abs(origin.y()) > CoordinateLimit)
        return;
    const QTransform local = QTransform().rotate(-state.font.escapement / 10) * linear *
                             QTransform::fromTranslate(origin.x(), origin.y());

    QFont font = makeFont(state.font);
    double height = std::abs(state.font.height) * scale;
    if (state.font.height == 0)
        height = DefaultHeight;
    if (state.font.height > 0) {
        // A positive height is the cell (ascent plus descent); the font wants the em size.
        font.setPixelSize(100);
        const QFontMetricsF probe(font);
        height *= 100 / std::max(1.0, probe.ascent() + probe.descent());
    }
    if (!std::isfinite(height) || height < 0.5 || height * largestAxis > MaxPixelSize)
        return;
    font.setPixelSize(std::max(1, qRound(height)));
    if (state.font.width > 0) {
        const QFontMetricsF natural(font);
        const double wanted = state.font.width * scale;
        // Widening or narrowing distorts the glyphs on top of the mapping's squash, and FreeType
        // fails on glyphs distorted too far (a null bitmap that Qt then copies from).
        const double widest = std::min(1000.0, 100 * MaxSquash / largestAxis);
        const double narrowest = std::max(10.0, 100 * largestAxis / MaxSquash);
        if (natural.averageCharWidth() > 0)
            font.setStretch(
                qRound(std::clamp(100 * wanted / natural.averageCharWidth(), narrowest, widest)));
    }
    const QFontMetricsF metrics(font);

    QList<double> positions;
    double total = 0;
    if (!run.advances.isEmpty()) {
        for (qsizetype i = 0; i < run.text.size(); ++i) {
            positions.append(total);
            total += (i < run.advances.size() ? run.advances[i] : 0) * scale;
        }
    } else {
        total = metrics.horizontalAdvance(run.text);
    }
    if (!std::isfinite(total) || std::abs(total) > 1e7)
        return;

    double x = 0;
    switch (state.textAlign & HorizontalMask) {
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
    switch (state.textAlign & VerticalMask) {
    case Baseline:
        y = 0;
        break;
    case Bottom:
        y = -metrics.descent();
        break;
    default:
        break;
    }

    // Charged in a path bracket too: outlining the glyphs is most of the work.
    const QRectF textBox(x, y - metrics.ascent(), total, metrics.height());
    canvas.chargeDrawing(local.mapRect(textBox), TextPixelCost, run.text.size() * GlyphElements);
    if (dc.pathOpen()) {
        QPainterPath glyphs;
        glyphs.addText(QPointF(x, y), font, run.text);
        dc.openPath().addPath(local.map(glyphs));
        return;
    }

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
    painter.setTransform(local);
    canvas.markPainted(local.mapRect(textBox));
    if (state.opaqueBackground && !run.text.isEmpty())
        painter.fillRect(textBox, state.backgroundColor);
    painter.setFont(font);
    painter.setPen(state.textColor);
    if (positions.isEmpty()) {
        painter.drawText(QPointF(x, y), run.text);
    } else {
        for (qsizetype i = 0; i < run.text.size(); ++i)
            painter.drawText(QPointF(x + positions[i], y), QString(run.text[i]));
    }
    painter.restore();

    if (state.textAlign & UpdateCp) {
        const double advance = total / scale;
        if ((state.textAlign & HorizontalMask) == Right)
            dc.state().position.rx() -= advance;
        else if ((state.textAlign & HorizontalMask) != Center)
            dc.state().position.rx() += advance;
    }
}
