// SPDX-License-Identifier: GPL-3.0-or-later
// What the first metafile picture pays for the player the program no longer maps at its start:
// the first picture through the metafile module, loaded then, beside the first one through the
// same player linked in. A loaded module is never closed, so each is timed in a fresh process.
#include "bench/childtiming.h"
#include "clock/pictureloader.h"
#include "metafile/imagemetafileplayer.h"
#include "platform/lazymetafileplayer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

const QString Picture = QStringLiteral(TOLVANE_TEST_DATA "/pictures/wmf-telescope_01.wmf");

// In the child: the seconds the first picture took, or -1 when it failed.
template <typename Player> double timeFirstPicture(Player makePlayer) {
    int argc = 1;
    char name[] = "metafilemoduleload";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    auto player = makePlayer();
    const auto start = std::chrono::steady_clock::now();
    if (loadPicture(Picture, *player).isNull())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Player> void firstPicture(benchmark::State& state, Player makePlayer) {
    for (auto _ : state) {
        const double seconds = secondsInChild([&] { return timeFirstPicture(makePlayer); });
        if (seconds < 0) {
            state.SkipWithError("the picture did not load");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_FirstMetafileThroughTheModule(benchmark::State& state) {
    firstPicture(state,
                 [] { return std::make_unique<LazyMetafilePlayer>(TOLVANE_METAFILE_MODULE_FILE); });
}
BENCHMARK(BM_FirstMetafileThroughTheModule)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstMetafileLinkedIn(benchmark::State& state) {
    firstPicture(state, [] { return std::make_unique<ImageMetafilePlayer>(); });
}
BENCHMARK(BM_FirstMetafileLinkedIn)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
