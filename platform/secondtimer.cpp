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
    // Aimed before the handlers run, so that the clock ticks on while one of them waits in a
    // nested loop: its guard's error box, which it shows before it returns.
    aim();
    // next: each handler inside its guard; the clock window's is TTolvane::Timer1Timer.
    emit timeout();
    // And again after them: a tick that blocked without a loop (the alarm plays) is not made up.
    // Each handler runs inside its guard, so one that threw has been shown and the clock goes on.
    if (running)
        aim();
}
