// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <functional>

// Cuts a path into the dashes of a wide pen's pattern, each dash a path of its own to be stroked
// with the solid pen. The pattern is the pen's, in pen widths from its offset, and starts again
// with each figure, as the painter's own dasher has it; curves stay curves, where the painter's
// dasher flattens them and a wide mitred pen then outlines every flattened step.
class PenDashes {
public:
    explicit PenDashes(const QPen& pen);

    // Whether the pattern has dashes at all; a pattern without length draws nothing.
    bool drawsAnything() const { return period > 0; }
    // How far the pen's ink reaches from the centre line, joins and caps included.
    qreal reach() const { return inkReach; }

    // Calls dash for each dash of the path, in order, until it returns false. Stretches of the
    // path whose ink cannot reach shown are passed over without cutting their dashes.
    void cut(const QPainterPath& path, const QRectF& shown,
             const std::function<bool(const QPainterPath&)>& dash) const;

private:
    friend class DashWalk;

    QList<qreal> lengths; // dash, gap, dash, gap... in output pixels
    qreal period = 0;
    qreal offset = 0;
    qreal inkReach = 0;
};
