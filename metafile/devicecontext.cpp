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
        return 0;
    }
}
} // namespace

DeviceContext::DeviceContext(const QTransform& deviceToOutput, QSizeF devicePixelsPerMm)
    : output(deviceToOutput), pixelsPerMm(devicePixelsPerMm) {}

QTransform DeviceContext::pageTransform() const {
    const State& s = current;
    double sx = 1;
    double sy = 1;
    switch (s.mapMode) {
    case Text:
        break;
    case Isotropic:
    case Anisotropic:
        sx = s.viewportExt.width() / s.windowExt.width();
        sy = s.viewportExt.height() / s.windowExt.height();
        if (s.mapMode == Isotropic) {
            // One scale for both axes, the smaller, keeping each axis's direction.
            const double scale = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(scale, sx);
            sy = std::copysign(scale, sy);
        }
        break;
    default:
        // The fixed modes have y growing upwards.
        sx = pixelsPerMm.width() / unitsPerMm(s.mapMode);
        sy = -pixelsPerMm.height() / unitsPerMm(s.mapMode);
        break;
    }
    return QTransform(sx, 0, 0, sy, s.viewportOrg.x() - s.windowOrg.x() * sx,
                      s.viewportOrg.y() - s.windowOrg.y() * sy);
}

QTransform DeviceContext::logicalToOutput() const {
    return current.world * pageTransform() * output;
}

void DeviceContext::save() {
    if (saved.size() < MaxSavedStates)
        saved.push_back(current);
}

void DeviceContext::restore(int level) {
    const qint64 depth = static_cast<qint64>(saved.size());
    const qint64 target = level < 0 ? depth + level : qint64(level) - 1;
    if (target < 0 || target >= depth)
        return;
    current = saved[static_cast<size_t>(target)];
    saved.resize(static_cast<size_t>(target));
    ++generation;
}

void DeviceContext::setClip(std::optional<QPainterPath> clip) {
    current.clip = std::move(clip);
    ++generation;
}

void DeviceContext::endPath() {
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
    path.setFillRule(current.fillRule);
    return path;
}

void DeviceContext::setWindowExt(QSizeF ext) {
    if (ext.width() != 0 && ext.height() != 0)
        current.windowExt = ext;
}

void DeviceContext::setViewportExt(QSizeF ext) {
    if (ext.width() != 0 && ext.height() != 0)
        current.viewportExt = ext;
}
