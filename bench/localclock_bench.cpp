// SPDX-License-Identifier: GPL-3.0-or-later
// One reading of the local time as the clock takes it every second, following the zone, beside
// the bare localtime_r that loads the zone once: without TZ (/etc/localtime), and with TZ naming
// a zone file.
#include "platform/localclock.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>

namespace {

void setZone(const benchmark::State& state) {
    state.range(0) == 0 ? ::unsetenv("TZ") : ::setenv("TZ", "/usr/share/zoneinfo/Etc/UTC", 1);
    ::tzset();
}

void BM_FollowingTheZone(benchmark::State& state) {
    setZone(state);
    SystemLocalClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.now());
}

void BM_ZoneLoadedOnce(benchmark::State& state) {
    setZone(state);
    for (auto _ : state) {
        const std::time_t seconds = std::time(nullptr);
        std::tm broken{};
        benchmark::DoNotOptimize(localtime_r(&seconds, &broken));
    }
}

} // namespace

BENCHMARK(BM_FollowingTheZone)->ArgName("tzFile")->Arg(0)->Arg(1);
BENCHMARK(BM_ZoneLoadedOnce)->ArgName("tzFile")->Arg(0)->Arg(1);
BENCHMARK_MAIN();
