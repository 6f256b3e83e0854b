// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/secondtimer.h"

#include "platform/guardedhandler.h"

#include <chrono>

SecondTimer::SecondTimer(QObject* parent) : QObject(parent) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connectGuarded(&timer, &QTimer::timeout, this, &SecondTimer::fire);
}

void SecondTimer::start() {
    running = true;
    aim();
}

void SecondTimer::stop() {
    running = false;
    timer.stop();
}

int SecondTimer::millisecondsToNextTick(qint64 usecsSinceEpoch) {
    const qint64 intoSecond = ((usecsSinceEpoch % 1'000'000) + 1'000'000) % 1'000'000;
    // Rounded up, so the tick never lands before the second it aims at.
    return static_cast<int>((1'000'000 - intoSecond + 999) / 1000);
}

void SecondTimer::aim() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    timer.start(
        millisecondsToNextTick(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

void SecondTimer::fire() {
    // Aim after the handlers have run: a tick that blocked (the alarm plays) is not made up.
    // Each handler runs inside its guard, so one that threw has been shown and the clock goes on.
    emit timeout();
    if (running)
        aim();
}
