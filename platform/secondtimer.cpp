// SPDX-License-Identifier: GPL-3.0-or-later
#include "secondtimer.h"

#include <QDateTime>

namespace {
// Aim slightly past the second so that a timer firing a fraction early still reads the new one.
constexpr int marginMs = 2;
} // namespace

SecondTimer::SecondTimer(QObject* parent) : QObject(parent) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &SecondTimer::fire);
}

void SecondTimer::start() {
    running = true;
    aim();
}

void SecondTimer::stop() {
    running = false;
    timer.stop();
}

int SecondTimer::millisecondsToNextTick(qint64 msecsSinceEpoch) {
    const qint64 intoSecond = ((msecsSinceEpoch % 1000) + 1000) % 1000;
    return static_cast<int>(1000 - intoSecond) + marginMs;
}

void SecondTimer::aim() {
    timer.start(millisecondsToNextTick(QDateTime::currentMSecsSinceEpoch()));
}

void SecondTimer::fire() {
    // Aim after the handlers have run: a tick that blocked (the alarm plays) is not made up.
    emit timeout();
    if (running)
        aim();
}
