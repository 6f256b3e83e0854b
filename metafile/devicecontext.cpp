// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/devicecontext.h"

#include <cmath>

namespace {
// Logical units per millimetre of the fixed mapping modes.
double unitsPerMm(int mapMode) {
    switch (mapMode) {
    case DeviceContext::LoMetric:
        return 10;
    case DeviceContext::HiMetric:
        return 100;
    case DeviceContext::LoEnglish:
        return 100 / 25.4;
    case DeviceContext::HiEnglish:
        return 1000 / 25.4;
    case DeviceContext::Twips:
        return 1440 / 25.4;
    default:
        // setMapMode does not get here: Text and Anisotropic return before the call, and Isotropic
        // is looked up as LoMetric.
        return 0;
    }
}
} // namespace

DeviceContext::DeviceContext(const QTransform& deviceToOutput, QSizeF devicePixelsPerMm)
    : output(deviceToOutput), pixelsPerMm(devicePixelsPerMm) {}

QTransform DeviceContext::pageTransform() const {
    const State& s = current;
    double sx = s.viewportExt.width() / s.windowExt.width();
    double sy = s.viewportExt.height() / s.windowExt.height();
    if (s.mapMode == Isotropic) {
        // One scale for both axes, the smaller, keeping each axis's direction.
        const double scale = std::min(std::abs(sx), std::abs(sy));
        // The sign of each axis survives the common scale: 2 and -3 become 2 and -2.
        sx = std::copysign(scale, sx);
        sy = std::copysign(scale, sy);
    }
    // The translation puts windowOrg exactly on viewportOrg. With a scale of 2, a window origin of
    // 10 and a viewport origin of 5 it is 5 - 20 = -15, so logical 10 lands on 20 - 15 = 5.
    return QTransform(sx, 0, 0, sy, s.viewportOrg.x() - s.windowOrg.x() * sx,
                      s.viewportOrg.y() - s.windowOrg.y() * sy);
}

void DeviceContext::setMapMode(quint32 mode) {
    if (mode < Text || mode > Anisotropic)
        return;
    if (int(mode) == current.mapMode && extentsFree())
        return;
    current.mapMode = int(mode);
    if (mode == Anisotropic)
        return;
    if (mode == Text) {
        current.windowExt = QSizeF(1, 1);
        current.viewportExt = QSizeF(1, 1);
        return;
    }
    // A millimetre of the mode's units onto the device's pixels, y growing upwards.
    const double units = unitsPerMm(mode == Isotropic ? LoMetric : int(mode));
    // The ratio of the two extents is the scale: LoMetric at 4 pixels per millimetre puts 10 units
    // onto 4 pixels, a scale of 0.4.
    current.windowExt = QSizeF(units, units);
    current.viewportExt = QSizeF(pixelsPerMm.width(), -pixelsPerMm.height());
}

bool DeviceContext::extentsFree() const {
    return current.mapMode == Isotropic || current.mapMode == Anisotropic;
}

QTransform DeviceContext::logicalToOutput() const {
    // QTransform products apply from left to right, so the world transform must stay first and the
    // fit into the picture last.
    return current.world * pageTransform() * output;
}

void DeviceContext::save() {
    if (saved.size() < MaxSavedStates)
        saved.push_back(current);
}

void DeviceContext::restore(int level) {
    const qint64 depth = static_cast<qint64>(saved.size());
    // With three states saved, -1 gives index 2, the newest, and level 1 gives index 0, the
    // oldest. Level 0 gives -1 and is ignored below.
    const qint64 target = level < 0 ? depth + level : qint64(level) - 1;
    if (target < 0 || target >= depth)
        return;
    current = saved[static_cast<size_t>(target)];
    // The restored state leaves the stack together with those saved after it, so the same level
    // cannot be restored twice without a new save.
    saved.resize(static_cast<size_t>(target));
    // The clip is part of the state, so the one just restored may differ from the one in use; the
    // two are not compared.
    ++generation;
}

void DeviceContext::setClip(std::optional<QPainterPath> clip) {
    current.clip = std::move(clip);
    ++generation;
}

void DeviceContext::endPath() {
    // With no path open, an earlier finished path stays available.
    if (pathInProgress) {
        finishedPath = *pathInProgress;
        pathInProgress.reset();
    }
}

void DeviceContext::abortPath() {
    pathInProgress.reset();
    finishedPath = QPainterPath();
}

QPainterPath DeviceContext::takePath() {
    QPainterPath path = finishedPath;
    finishedPath = QPainterPath();
    // The fill rule is the one in force when the path is taken, not when it was built.
    path.setFillRule(current.fillRule);
    return path;
}

void DeviceContext::setWindowExt(QSizeF ext) {
    if (extentsFree() && ext.width() != 0 && ext.height() != 0)
        current.windowExt = ext;
}

void DeviceContext::setViewportExt(QSizeF ext) {
    if (extentsFree() && ext.width() != 0 && ext.height() != 0)
        current.viewportExt = ext;
}

void DeviceContext::scaleExt(bool window, double xNum, double xDenom, double yNum, double yDenom) {
    if (xDenom == 0 || yDenom == 0)
        return;
    const QSizeF ext = window ? current.windowExt : current.viewportExt;
    // The result goes through the setters, so their mode and zero checks hold here too: a zero
    // numerator on either axis leaves both axes unchanged.
    const QSizeF scaled(ext.width() * xNum / xDenom, ext.height() * yNum / yDenom);
    if (window)
        setWindowExt(scaled);
    else
        setViewportExt(scaled);
}
