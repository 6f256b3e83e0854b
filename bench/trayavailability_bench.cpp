// SPDX-License-Identifier: GPL-3.0-or-later
// What asking whether a notification area is there costs, in the desktop session the
// benchmark runs in (a StatusNotifierItem host on the session bus, or an XEmbed tray on X11):
// Qt's own answer, which the area used to ask once a second, against the area's answer, and
// the area's start.
#include "platform/windowing/qtnotificationarea.h"
#include "platform/windowing/qtwindowsystem.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <benchmark/benchmark.h>

namespace {

QtNotificationArea* area = nullptr;

void QtAnswer(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QSystemTrayIcon::isSystemTrayAvailable());
}
BENCHMARK(QtAnswer)->Unit(benchmark::kMicrosecond);

void AreaAnswer(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(area->isAvailable());
}
BENCHMARK(AreaAnswer)->Unit(benchmark::kMicrosecond);

// The one look for a host at start, with Qt's choice made beside it.
void MakingTheArea(benchmark::State& state) {
    QtWindowSystem windowSystem;
    for (auto _ : state)
        QtNotificationArea another(windowSystem);
}
BENCHMARK(MakingTheArea)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QtWindowSystem windowSystem;
    // Made first, as in the program: the area looks for a host before Qt chooses.
    QtNotificationArea notificationArea(windowSystem);
    area = &notificationArea;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
