// SPDX-License-Identifier: GPL-3.0-or-later
// Time to parse and draw each sample metafile at its natural size, from bytes in memory; and the
// time of the costliest files the work budget still accepts, one kind of costly record each.
#include "metafile/metafileimage.h"
#include "platform/exception.h"
#include "tests/fakes/metafiles.h"

#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <functional>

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

constexpr int Side = 8192;

// An EMF of 8192 x 8192 pixels whose prologue is followed by count copies of the costly record.
using CostlyFile = std::function<QByteArray(int count)>;

QByteArray hatchedPages(int count) {
    EmfBuilder emf = largestEmf();
    emf.record(EmrSelectObject, {NullPen})
        .record(EmrCreateBrush, {1, 2, 0, 4})
        .record(EmrSelectObject, {1});
    for (int i = 0; i < count; ++i)
        emf.record(EmrRectangle, {0, 0, Side, Side});
    return emf.bytes();
}

QByteArray tinyRectangles(int count) {
    EmfBuilder emf;
    for (int i = 0; i < count; ++i)
        emf.record(EmrRectangle, {quint32(i % 90), 10, quint32(i % 90 + 3), 13});
    return emf.bytes();
}

// A wide pen along a zigzag of 64 teeth across the page, each 512 rows high, like a chart's
// trace. (A page-high one is refused alone: its outline shares every row among 128 slanted
// edges, which takes the rasteriser tens of seconds.)
QByteArray wideZigzags(int count) {
    EmfBuilder emf = largestEmf();
    emf.record(EmrCreatePen, {1, 0, 20, 0, 0x000000FF}).record(EmrSelectObject, {1});
    QByteArray points;
    for (quint32 v : {0u, 0u, quint32(Side), 512u, 64u})
        appendLe32(points, v);
    for (int t = 0; t < 64; ++t) {
        appendLe32(points, quint32(t * Side / 64));
        appendLe32(points, quint32(t % 2 ? 4096 + 512 : 4096));
    }
    for (int i = 0; i < count; ++i)
        emf.rawRecord(EmrPolyline, points);
    return emf.bytes();
}

// Clips of many crossing edges: each intersection is a boolean operation on both paths.
QByteArray zigzagClips(int count) {
    EmfBuilder emf = largestEmf();
    for (int i = 0; i < count; ++i) {
        std::initializer_list<quint32> none{};
        emf.record(EmrBeginPath, none);
        QByteArray points;
        const int teeth = 500;
        appendLe32(points, 0);
        appendLe32(points, 0);
        appendLe32(points, Side);
        appendLe32(points, Side);
        appendLe32(points, 2 * teeth);
        for (int t = 0; t < 2 * teeth; ++t) {
            appendLe32(points, quint32(t * Side / (2 * teeth)));
            appendLe32(points, quint32((t + i) % 2 ? Side : 0));
        }
        emf.rawRecord(EmrPolygon, points).record(EmrEndPath, none).record(EmrSelectClipPath, {1});
    }
    emf.record(EmrSelectObject, {BlackBrush}).record(EmrRectangle, {0, 0, Side, Side});
    return emf.bytes();
}

QByteArray hugeText(int count) {
    EmfBuilder emf = largestEmf();
    emf.record(
           EmrExtCreateFont,
           {1, quint32(-4000), 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        .record(EmrSelectObject, {1});
    for (int i = 0; i < count; ++i)
        emf.record(EmrExtTextOutW,
                   {0, 0, 0, 0, 1, 0, 0, 0, 2000, 2, 76, 0, 0, 0, 0, 0, 0, 0x00570057});
    return emf.bytes();
}

QByteArray smoothStretches(int count) {
    EmfBuilder emf = largestEmf();
    emf.record(EmrSetStretchBltMode, {4});
    for (int i = 0; i < count; ++i)
        emf.record(EmrStretchDiBits,
                   {0,  0,          Side,       Side,         0,         0,  0,          0,    2,
                    2,  80,         40,         120,          16,        0,  0x00CC0020, Side, Side,
                    40, 2,          2,          1 | 24 << 16, 0,         16, 0,          0,    0,
                    0,  0x00FF0000, 0x000000FF, 0xFF0000FF,   0x0000FFFF});
    return emf.bytes();
}

// Vertical lines down the page, each 4,096 dashes of a pixel of a pen 4 px wide, ending and
// joining as the style says.
QByteArray pageDashedLines(int count, quint32 style) {
    EmfBuilder emf = largestEmf();
    selectExtPen(emf, style, 4, {1, 1});
    for (int i = 0; i < count; ++i) {
        const quint32 x = quint32(i * 7 % Side);
        emf.record(EmrPolyline, {0, 0, Side, Side, 2, x, 0, x, Side});
    }
    return emf.bytes();
}

// Curves out across a 1000 px picture and back of a dashed pen wider than the picture.
QByteArray wideDashedCurves(int count) {
    EmfBuilder emf = squareEmf(1000);
    selectExtPen(emf, GeometricDashFlatMitre, 100000);
    for (int i = 0; i < count; ++i) {
        const quint32 x = i % 2 ? 900 : 100;
        emf.record(EmrPolyBezierTo, {0, 0, 0, 0, 3, quint32(i * 37 % 1000), 0, 500, 1000, x,
                                     quint32(i * 91 % 1000)});
    }
    return emf.bytes();
}

bool accepted(const QByteArray& bytes) {
    try {
        renderMetafile(bytes);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// The largest count the budget accepts, to within a fiftieth; 0 when one is too many.
int largestAccepted(const CostlyFile& file) {
    if (!accepted(file(1)))
        return 0;
    int low = 1;
    int high = 2;
    while (accepted(file(high))) {
        low = high;
        high *= 2;
    }
    while (high - low > std::max(1, low / 50)) {
        const int middle = low + (high - low) / 2;
        (accepted(file(middle)) ? low : high) = middle;
    }
    return low;
}

void worstAccepted(benchmark::State& state, const CostlyFile& file) {
    const int count = largestAccepted(file);
    const QByteArray bytes = file(count);
    for (auto _ : state) {
        QImage image = renderMetafile(bytes);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["records"] = count;
    state.counters["kbytes"] = double(bytes.size()) / 1024;
}

void refusal(benchmark::State& state, const CostlyFile& file) {
    const QByteArray bytes = file(2 * largestAccepted(file) + 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(accepted(bytes));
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
    const std::pair<const char*, CostlyFile> costly[] = {
        {"page-ellipses", pageEllipsesEmf},
        {"hatched-pages", hatchedPages},
        {"tiny-rectangles", tinyRectangles},
        {"wide-diagonals", [](int count) { return diagonalsEmf(count, 300); }},
        {"hairline-diagonals", [](int count) { return diagonalsEmf(count, 0); }},
        {"wide-zigzags", wideZigzags},
        {"clip-holes", clipHolesEmf},
        {"zigzag-clips", zigzagClips},
        {"huge-text", hugeText},
        {"smooth-stretches", smoothStretches},
        {"page-gradients", [](int count) { return pageGradientsEmf(count); }},
        {"page-flood-fills", [](int count) { return pageFloodFillsEmf(count); }},
        {"page-ternary-blits", [](int count) { return pageTernaryBlitsEmf(count); }},
        {"gradients-4096", [](int count) { return pageGradientsEmf(count, 4096); }},
        {"flood-fills-4096", [](int count) { return pageFloodFillsEmf(count, 4096); }},
        {"ternary-blits-4096", [](int count) { return pageTernaryBlitsEmf(count, 4096); }},
        {"dashed-lines-flat",
         [](int count) { return pageDashedLines(count, GeometricUserStyleFlatMitre); }},
        // Round ends and joins: each dash's ends are curves.
        {"dashed-lines-round", [](int count) { return pageDashedLines(count, 0x00010007); }},
        {"wide-dashed-curves", wideDashedCurves},
    };
    for (const auto& [name, file] : costly) {
        benchmark::RegisterBenchmark((std::string("worst-accepted/") + name).c_str(), worstAccepted,
                                     file)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark((std::string("refused/") + name).c_str(), refusal, file)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
