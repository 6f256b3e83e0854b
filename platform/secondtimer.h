// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

// A one-second timer whose ticks fall just after each wall-clock second, so a clock driven by
// it turns to the new minute within a few milliseconds. Each tick re-aims at the next second
// from the wall clock, so it keeps in step after a slow handler, a suspend or a change of the
// system time; ticks missed meanwhile are not made up.
class SecondTimer : public QObject {
    Q_OBJECT
public:
    explicit SecondTimer(QObject* parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return running; }

    // How long to wait, from a wall-clock time in microseconds since the epoch, for the next
    // whole second.
    static int millisecondsToNextTick(qint64 usecsSinceEpoch);

signals:
    void timeout();

private:
    void aim();
    void fire();

    QTimer timer;
    bool running = false;
};
