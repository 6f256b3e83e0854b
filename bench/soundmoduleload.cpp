// SPDX-License-Identifier: GPL-3.0-or-later
// What the first play pays for the sound libraries the program no longer loads at its start:
// opening the sound module with all it needs, and making its output. A loaded module is never
// closed, so each load is timed in a fresh child process.
#include "bench/childtiming.h"
#include "platform/soundmodule.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <dlfcn.h>

namespace {

// In the child: the seconds the load took, or -1 when it failed.
double timeOneLoad() {
    const auto start = std::chrono::steady_clock::now();
    void* module = ::dlopen(TOLVANE_SOUND_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return -1;
    auto factory = reinterpret_cast<SoundModuleFactory>(::dlsym(module, SoundModuleFactoryName));
    if (factory == nullptr)
        return -1;
    delete factory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SoundModuleFirstLoad(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = secondsInChild(timeOneLoad);
        if (seconds < 0) {
            state.SkipWithError("the sound module did not load");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_SoundModuleFirstLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
