// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of loading a background picture, and what the completeness check of bitmaps adds
// to Qt's own decoding: a wallpaper-sized bitmap, and the longest run-length data there can be
// (every pixel a run of its own).
#include "clock/pictureloader.h"
#include "metafile/imagemetafileplayer.h"
#include "tests/fakes/bitmapfiles.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString wallpaper(const QTemporaryDir& dir) {
    constexpr int Width = 1920;
    constexpr int Height = 1080;
    const QByteArray data(qint64{Width} * 3 * Height, '\x7f');
    QString path = dir.filePath("wallpaper.bmp");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bitmapHeaders(Width, Height, 24, 0, 0, data.size()) + data);
    return path;
}

QString singlePixelRuns(const QTemporaryDir& dir) {
    constexpr int Side = 4096;
    QByteArray data;
    data.reserve(qint64{Side} * (2 * Side + 2) + 2);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x)
            data.append("\x01", 1).append(static_cast<char>(x & 0xff));
        data.append("\x00\x00", 2);
    }
    data.append("\x00\x01", 2);
    QString path = dir.filePath("runs.bmp");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bitmapHeaders(Side, Side, 8, 1, 256, data.size()) + data);
    return path;
}

void loaded(benchmark::State& state, QString (*make)(const QTemporaryDir&)) {
    QTemporaryDir dir;
    const QString path = make(dir);
    ImageMetafilePlayer metafiles;
    for (auto _ : state)
        benchmark::DoNotOptimize(loadPicture(path, metafiles));
}

// Qt alone, for comparison: what the loader's own checks cost is the difference.
void qtAlone(benchmark::State& state, QString (*make)(const QTemporaryDir&)) {
    QTemporaryDir dir;
    const QString path = make(dir);
    for (auto _ : state)
        benchmark::DoNotOptimize(QImageReader(path, "bmp").read());
}

BENCHMARK_CAPTURE(loaded, Wallpaper1920x1080, wallpaper)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(qtAlone, Wallpaper1920x1080, wallpaper)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loaded, SinglePixelRuns4096, singlePixelRuns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(qtAlone, SinglePixelRuns4096, singlePixelRuns)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
