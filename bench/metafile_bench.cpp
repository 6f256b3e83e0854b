// SPDX-License-Identifier: GPL-3.0-or-later
// Time to parse and draw each sample metafile at its natural size, from bytes in memory.
#include "metafileimage.h"

#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {
const char* const Samples[] = {
    "emf-pillow-drawing.emf",       "emf-libgdiplus-test.emf", "emf-milkmateya01.emf",
    "gen-libreoffice-features.emf", "wmf-pillow-drawing.wmf",  "wmf-telescope_01.wmf",
    "wmf-gdiwmfboundariesbug.wmf",  "wmf-libwmf-formula1.wmf", "gen-inkscape-features.wmf",
};

void loadAndDraw(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        QImage image = renderMetafile(bytes);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    for (const char* name : Samples) {
        QFile file(QStringLiteral(METAFILE_BENCH_DATA "/") + name);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        benchmark::RegisterBenchmark(name, loadAndDraw, file.readAll())
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
