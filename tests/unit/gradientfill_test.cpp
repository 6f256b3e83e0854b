// SPDX-License-Identifier: GPL-3.0-or-later
// EMR_GRADIENTFILL against what GDI draws: the first pixel of a rectangle's run has the first
// vertex's colour exactly, the others the linear mix at their offset, in the high byte of the
// 16-bit channels; triangles mix their vertices' colours by position.
#include "metafile/metafileimage.h"
#include "tests/unit/drawncase.h"

#include <QImage>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

enum : quint32 { RectH = 0, RectV = 1, Triangle = 2 };

struct Vertex {
    qint32 x, y;
    quint16 red, green, blue;
};

// The record: bounds, counts, mode, the vertices, then the shapes' vertex indices.
void gradient(EmfBuilder& emf, quint32 mode, const std::vector<Vertex>& vertices,
              const std::vector<quint32>& indices, quint32 shapes) {
    std::vector<quint32> words{0, 0, 99, 99, quint32(vertices.size()), shapes, mode};
    for (const Vertex& v : vertices) {
        words.push_back(quint32(v.x));
        words.push_back(quint32(v.y));
        words.push_back(v.red | quint32(v.green) << 16);
        words.push_back(v.blue | 0xFFFFu << 16); // alpha, ignored
    }
    words.insert(words.end(), indices.begin(), indices.end());
    emf.record(EmrGradientFill, words);
}

class GradientFill : public testing::TestWithParam<DrawnCase> {};

TEST_P(GradientFill, DrawsWhatGdiDraws) {
    expectPixels(GetParam());
}

const Vertex RedAt10 = {10, 10, 0xFF00, 0, 0};
const Vertex BlueAt90 = {90, 50, 0, 0, 0xFF00};

INSTANTIATE_TEST_SUITE_P(
    Records, GradientFill,
    testing::Values(
        // left to right: the first column exact, the last one step short of the second
        // colour (0xFF00 * 79 / 80 is 0xFBD0), the rectangle's right and bottom edges excluded
        DrawnCase{"RectHorizontal",
                  onWhite([](EmfBuilder& emf) {
                      gradient(emf, RectH, {RedAt10, BlueAt90}, {0, 1}, 1);
                  }),
                  {{10, 30, qRgb(255, 0, 0)},
                   {89, 30, qRgb(3, 0, 251)},
                   {50, 30, qRgb(127, 0, 127), 1},
                   {50, 10, qRgb(127, 0, 127), 1},
                   {50, 49, qRgb(127, 0, 127), 1},
                   {9, 30, White},
                   {90, 30, White},
                   {50, 9, White},
                   {50, 50, White}}},
        // top to bottom over 40 rows: row 30 is half way
        DrawnCase{"RectVertical",
                  onWhite([](EmfBuilder& emf) {
                      gradient(emf, RectV, {RedAt10, BlueAt90}, {0, 1}, 1);
                  }),
                  {{10, 10, qRgb(255, 0, 0)},
                   {80, 10, qRgb(255, 0, 0)},
                   {40, 30, qRgb(127, 0, 127), 1},
                   {40, 49, qRgb(6, 0, 248), 1},
                   {40, 50, White}}},
        // the colour follows the vertices' positions, whichever comes first
        DrawnCase{"RectVerticesReversed",
                  onWhite([](EmfBuilder& emf) {
                      gradient(emf, RectH, {BlueAt90, RedAt10}, {0, 1}, 1);
                  }),
                  {{10, 30, qRgb(255, 0, 0)}, {50, 30, qRgb(127, 0, 127), 1}}},
        // several rectangles from one vertex list
        DrawnCase{"TwoRectangles",
                  onWhite([](EmfBuilder& emf) {
                      gradient(emf, RectH,
                               {{0, 0, 0, 0, 0},
                                {50, 50, 0, 0, 0},
                                {50, 50, 0xFF00, 0xFF00, 0},
                                {100, 100, 0xFF00, 0xFF00, 0}},
                               {0, 1, 2, 3}, 2);
                  }),
                  {{25, 25, qRgb(0, 0, 0)}, {75, 75, qRgb(255, 255, 0)}, {75, 25, White}}},
        // a triangle's vertices keep their colours, its inside mixes them, outside is untouched
        DrawnCase{"Triangle",
                  onWhite([](EmfBuilder& emf) {
                      gradient(
                          emf, Triangle,
                          {{0, 0, 0xFF00, 0, 0}, {100, 0, 0, 0xFF00, 0}, {0, 100, 0, 0, 0xFF00}},
                          {0, 1, 2}, 1);
                  }),
                  {{0, 0, qRgb(255, 0, 0), 3},
                   {98, 0, qRgb(0, 255, 0), 4},
                   {0, 98, qRgb(0, 0, 255), 4},
                   // centre (25.5, 25.5): green and blue each a quarter and a bit
                   {25, 25, qRgb(124, 64, 64), 1},
                   {60, 60, White}}},
        // two triangles that share an edge leave no seam along it
        DrawnCase{
            "TrianglesMeetWithoutSeam",
            onWhite([](EmfBuilder& emf) {
                gradient(
                    emf, Triangle,
                    {{0, 0, 0, 0, 0}, {100, 0, 0, 0, 0}, {0, 100, 0, 0, 0}, {100, 100, 0, 0, 0}},
                    {0, 1, 2, 1, 3, 2}, 2);
            }),
            {{50, 49, qRgb(0, 0, 0)},
             {49, 50, qRgb(0, 0, 0)},
             {50, 50, qRgb(0, 0, 0)},
             {99, 0, qRgb(0, 0, 0)},
             {0, 99, qRgb(0, 0, 0)}}},
        // a shape naming a vertex the record lacks is left out, the others are drawn
        DrawnCase{"MissingVertexSkipsTheShape",
                  onWhite([](EmfBuilder& emf) {
                      gradient(emf, RectH, {RedAt10, BlueAt90}, {0, 7, 0, 1}, 2);
                  }),
                  {{10, 30, qRgb(255, 0, 0)}}},
        // an unknown mode draws nothing
        DrawnCase{"UnknownMode",
                  onWhite([](EmfBuilder& emf) {
                      gradient(emf, 3, {RedAt10, BlueAt90}, {0, 1}, 1);
                  }),
                  {{10, 30, White}, {50, 30, White}}},
        // the world transform places the vertices: doubled, the run spans 20 to 180, of
        // which the picture shows 20 to 99
        DrawnCase{
            "UnderWorldTransform",
            onWhite([](EmfBuilder& emf) {
                emf.record(EmrSetWorldTransform, {EmfBuilder::f(2), 0, 0, EmfBuilder::f(2), 0, 0});
                gradient(emf, RectH, {RedAt10, BlueAt90}, {0, 1}, 1);
            }),
            {{19, 50, White},
             {20, 50, qRgb(255, 0, 0)},
             {50, 19, White},
             {99, 50, qRgb(129, 0, 125), 1}}},
        // the clip limits it
        DrawnCase{"Clipped",
                  onWhite([](EmfBuilder& emf) {
                      emf.record(EmrIntersectClip, {30, 0, 60, 100});
                      gradient(emf, RectH, {RedAt10, BlueAt90}, {0, 1}, 1);
                  }),
                  {{29, 30, White}, {30, 30, qRgb(191, 0, 63), 1}, {60, 30, White}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts that promise more vertices or shapes than the record holds make it unreadable: it is
// skipped, and the fill after it is drawn.
TEST(GradientFill, CountsBeyondTheRecordSkipIt) {
    const auto thenFill = [](EmfBuilder& emf) {
        emf.record(EmrSelectObject, {BlackBrush}).record(EmrRectangle, {0, 0, 51, 101});
    };
    expectPixels({"Vertices",
                  onWhite([&](EmfBuilder& emf) {
                      emf.record(EmrGradientFill, {0, 0, 99, 99, 3, 1, RectH, 10, 10, 0, 0});
                      thenFill(emf);
                  }),
                  {{25, 50, qRgb(0, 0, 0)}, {75, 50, White}}});
    expectPixels({"Shapes",
                  onWhite([&](EmfBuilder& emf) {
                      gradient(emf, Triangle, {RedAt10, BlueAt90, RedAt10}, {0, 1, 2}, 2);
                      thenFill(emf);
                  }),
                  {{25, 50, qRgb(0, 0, 0)}, {75, 50, White}}});
}

// Picture-sized triangles by the hundred thousand are shaded only up to a limit, not for ever.
TEST(GradientFill, ManyHugeTrianglesStopAtTheLimit) {
    constexpr quint32 Shapes = 200000;
    std::vector<quint32> indices;
    for (quint32 i = 0; i < Shapes; ++i)
        indices.insert(indices.end(), {0, 1, 2});
    EmfBuilder emf;
    gradient(emf, Triangle,
             {{-100000, -100000, 0, 0, 0}, {100000, -100000, 0, 0, 0}, {0, 100000, 0, 0, 0}},
             indices, Shapes);
    const QImage image = renderMetafile(emf.bytes());
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 0, 0));
}

} // namespace
