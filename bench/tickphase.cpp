// SPDX-License-Identifier: GPL-3.0-or-later
// Measures how many milliseconds after each wall-clock second the one-second timer ticks:
// the lag with which the clock shows a new minute. Usage: tickphase [ticks] (default 120).
#include "platform/secondtimer.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int ticks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    std::vector<double> phases;
    SecondTimer timer;
    QObject::connect(&timer, &SecondTimer::timeout, [&] {
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        phases.push_back(static_cast<double>(micros % 1'000'000) / 1000.0);
        if (static_cast<int>(phases.size()) == ticks)
            QCoreApplication::quit();
    });
    timer.start();
    QCoreApplication::exec();
    std::sort(phases.begin(), phases.end());
    std::printf("ticks %zu  phase after the second: median %.2f ms  worst %.2f ms\n", phases.size(),
                phases[phases.size() / 2], phases.back());
    return 0;
}
