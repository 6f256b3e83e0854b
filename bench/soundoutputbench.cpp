// SPDX-License-Identifier: GPL-3.0-or-later
// What a play costs beyond the sound itself. The plays need a server: run under one, e.g.
// tests/e2e/pulse-server DIR & PULSE_SERVER=unix:DIR/native build/.../soundoutputbench
#include "platform/sound/defaultsound.h"
#include "platform/sound/pulseplayback.h"
#include "platform/sound/pulsesoundoutput.h"
#include "platform/sound/tonesource.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

// Finding and opening the default sound, as every play of a bad path does before it starts.
void openDefaultSound(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(openSoundOrDefault("", nullptr));
}
BENCHMARK(openDefaultSound)->Unit(benchmark::kMillisecond);

// A whole play of the built-in beeps: connecting, streaming, draining and closing. The
// "overhead" counter is the time beyond the beeps' own length.
void playBeeps(benchmark::State& state) {
    if (std::getenv("PULSE_SERVER") == nullptr) {
        state.SkipWithError("PULSE_SERVER is not set");
        return;
    }
    double overhead = 0.0;
    for (auto _ : state) {
        ToneSource beeps;
        const auto start = std::chrono::steady_clock::now();
        if (playThroughPulse(beeps, LongestPlay) != PlayResult::Reached) {
            state.SkipWithError("the play failed");
            return;
        }
        overhead +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() -
            static_cast<double>(beeps.frames()) / beeps.sampleRate();
    }
    state.counters["overhead_ms"] = 1000.0 * overhead / static_cast<double>(state.iterations());
}
BENCHMARK(playBeeps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
