// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/pendashes.h"

#include <array>
#include <cmath>

namespace {

// The painter takes at most this many entries of a pattern, an even number of them.
constexpr qsizetype MaxEntries = 32;
// A curve is measured along this many straight steps per this many pixels of its control
// polygon, within bounds: enough to place dashes to a tenth of a pixel on real curves.
constexpr qreal PixelsPerStep = 2;
constexpr int MinSteps = 8;
constexpr int MaxSteps = 256;

using Cubic = std::array<QPointF, 4>;

// The part of the curve from t = 0 to t, and from t to 1 (de Casteljau).
std::pair<Cubic, Cubic> split(const Cubic& c, qreal t) {
    const QPointF a = c[0] + (c[1] - c[0]) * t;
    const QPointF b = c[1] + (c[2] - c[1]) * t;
    const QPointF d = c[2] + (c[3] - c[2]) * t;
    const QPointF ab = a + (b - a) * t;
    const QPointF bd = b + (d - b) * t;
    const QPointF mid = ab + (bd - ab) * t;
    return {Cubic{c[0], a, ab, mid}, Cubic{mid, bd, d, c[3]}};
}

QPointF pointOn(const Cubic& c, qreal t) {
    const qreal u = 1 - t;
    return c[0] * (u * u * u) + c[1] * (3 * u * u * t) + c[2] * (3 * u * t * t) +
           c[3] * (t * t * t);
}

qreal distance(QPointF a, QPointF b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

bool overlaps(const QRectF& a, const QRectF& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}

// A straight line or a cubic curve of the centre line, measured along its length.
class Stretch {
public:
    Stretch(QPointF from, QPointF to) : curve{from, from, to, to}, straight(true) {
        total = distance(from, to);
    }
    explicit Stretch(const Cubic& curve) : curve(curve), straight(false) {
        const qreal polygon = distance(curve[0], curve[1]) + distance(curve[1], curve[2]) +
                              distance(curve[2], curve[3]);
        const int steps =
            std::clamp(int(std::min(polygon / PixelsPerStep, qreal(MaxSteps))), MinSteps, MaxSteps);
        along.reserve(steps + 1);
        along.append(0);
        QPointF previous = curve[0];
        for (int i = 1; i <= steps; ++i) {
            const QPointF point = pointOn(curve, qreal(i) / steps);
            along.append(along.last() + distance(previous, point));
            previous = point;
        }
        total = along.last();
    }

    qreal length() const { return total; }
    // The part of the stretch inside area, as lengths from its start; empty when from >= to.
    // Of a curve, all of it when its control points reach area.
    std::pair<qreal, qreal> spanIn(const QRectF& area) const {
        if (!straight)
            return overlaps(bounds(), area) ? std::pair{qreal(0), total} : std::pair{total, total};
        // Liang-Barsky: the line's parameters between entering and leaving each side.
        const QPointF d = curve[3] - curve[0];
        qreal enter = 0;
        qreal leave = 1;
        const auto side = [&](qreal towards, qreal room) {
            if (towards == 0)
                return room >= 0;
            const qreal t = room / towards;
            if (towards < 0)
                enter = std::max(enter, t);
            else
                leave = std::min(leave, t);
            return true;
        };
        if (!side(-d.x(), curve[0].x() - area.left()) ||
            !side(d.x(), area.right() - curve[0].x()) || !side(-d.y(), curve[0].y() - area.top()) ||
            !side(d.y(), area.bottom() - curve[0].y()) || enter > leave)
            return {total, total};
        return {enter * total, leave * total};
    }
    QRectF bounds() const {
        qreal left = curve[0].x();
        qreal right = left;
        qreal top = curve[0].y();
        qreal bottom = top;
        for (QPointF p : curve) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    QPointF at(qreal s) const {
        return straight ? curve[0] + (curve[3] - curve[0]) * (s / total)
                        : pointOn(curve, parameterAt(s));
    }
    // Adds the stretch from s = from to s = to to a piece that ends at at(from).
    void appendTo(QPainterPath& piece, qreal from, qreal to) const {
        if (straight) {
            piece.lineTo(to >= total ? curve[3] : at(to));
            return;
        }
        const qreal t0 = parameterAt(from);
        const qreal t1 = parameterAt(to);
        Cubic part = t0 > 0 ? split(curve, t0).second : curve;
        if (t1 < 1)
            part = split(part, (t1 - t0) / (1 - t0)).first;
        piece.cubicTo(part[1], part[2], part[3]);
    }

private:
    qreal parameterAt(qreal s) const {
        if (s <= 0)
            return 0;
        if (s >= total)
            return 1;
        const auto after = std::upper_bound(along.begin(), along.end(), s);
        const qsizetype i = after - along.begin() - 1;
        const qreal step = along[i + 1] - along[i];
        const qreal within = step > 0 ? (s - along[i]) / step : 0;
        return (qreal(i) + within) / qreal(along.size() - 1);
    }

    Cubic curve;
    bool straight;
    qreal total = 0;
    QList<qreal> along; // the length up to each step of a curve
};

} // namespace

// The pattern's place along one figure and the dash being built.
class DashWalk {
public:
    DashWalk(const PenDashes& pattern, const QRectF& area,
             const std::function<bool(const QPainterPath&)>& dash)
        : pattern(pattern), area(area), dash(dash) {}

    bool stopped() const { return stop; }

    void begin() {
        finish();
        entry = 0;
        left = pattern.lengths[0];
        advance(std::fmod(pattern.offset, pattern.period));
    }

    // Cuts the stretch's dashes where its ink can be seen, and passes over the rest.
    void walk(const Stretch& stretch) {
        const auto [from, to] = stretch.spanIn(area);
        if (from >= to) {
            finish();
            advance(stretch.length());
            return;
        }
        if (from > 0) {
            finish();
            advance(from);
        }
        cut(stretch, from, to);
        if (to < stretch.length()) {
            finish();
            advance(stretch.length() - to);
        }
    }

    void finish() {
        if (pieceOpen && piece.elementCount() > 1 && !stop)
            stop = !dash(piece);
        // Kept for the next dash: a dash of a fine pattern is a few elements, and allocating
        // each anew would cost more than cutting it.
        piece.clear();
        pieceOpen = false;
    }

private:
    void cut(const Stretch& stretch, qreal done, qreal total) {
        while (!stop && total - done > left) {
            const qreal end = done + left;
            if (inDash()) {
                open(stretch.at(done));
                stretch.appendTo(piece, done, end);
                finish();
            }
            done = end;
            next();
        }
        left -= total - done;
        if (inDash() && total > done) {
            open(stretch.at(done));
            stretch.appendTo(piece, done, total);
        }
    }

    bool inDash() const { return entry % 2 == 0; }
    void next() {
        entry = (entry + 1) % pattern.lengths.size();
        left = pattern.lengths[entry];
    }
    void open(QPointF at) {
        if (!pieceOpen)
            piece.moveTo(at);
        pieceOpen = true;
    }
    // Moves the pattern on by distance without cutting dashes.
    void advance(qreal distance) {
        if (distance < left) {
            left -= distance;
            return;
        }
        distance = std::fmod(distance - left, pattern.period);
        next();
        while (distance >= left) {
            distance -= left;
            next();
        }
        left -= distance;
    }

    const PenDashes& pattern;
    const QRectF& area;
    const std::function<bool(const QPainterPath&)>& dash;
    qsizetype entry = 0;
    qreal left = 0;
    QPainterPath piece;
    bool pieceOpen = false;
    bool stop = false;
};

PenDashes::PenDashes(const QPen& pen) {
    const qreal width = pen.widthF();
    const QList<qreal> pattern = pen.dashPattern();
    const qsizetype entries = std::min(pattern.size(), MaxEntries) & ~qsizetype(1);
    for (qsizetype i = 0; i < entries; ++i) {
        lengths.append(std::max<qreal>(pattern[i], 0) * width);
        period += lengths.last();
    }
    offset = pen.dashOffset() * width;
    if (!std::isfinite(period) || !std::isfinite(offset) || offset < 0)
        period = 0;
    // A mitre reaches out half the limit times the width; a square cap's corner half the
    // diagonal of the width.
    const qreal joinReach = pen.joinStyle() == Qt::MiterJoin ? pen.miterLimit() : 1;
    inkReach = width / 2 * std::max<qreal>(joinReach, M_SQRT2);
}

void PenDashes::cut(const QPainterPath& path, const QRectF& shown,
                    const std::function<bool(const QPainterPath&)>& dash) const {
    if (!drawsAnything())
        return;
    const QRectF area = shown.adjusted(-inkReach, -inkReach, inkReach, inkReach);
    DashWalk walk(*this, area, dash);
    QPointF position;
    for (int i = 0; i < path.elementCount() && !walk.stopped(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        if (element.isMoveTo()) {
            walk.begin();
        } else if (element.isLineTo()) {
            walk.walk(Stretch(position, point));
        } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            const Cubic curve{position, point, QPointF(c2.x, c2.y), QPointF(end.x, end.y)};
            walk.walk(Stretch(curve));
            i += 2;
            position = curve[3];
            continue;
        }
        position = point;
    }
    walk.finish();
}
