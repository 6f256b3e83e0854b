// SPDX-License-Identifier: GPL-3.0-or-later
// A wide pen's dashes: where the pattern cuts the path, and what the player draws with them.
#include "metafile/pendashes.h"
#include "tests/unit/drawncase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// A dash as its first and last points and how many elements make it.
struct Dash {
    QPointF from, to;
    int elements = 2;
};
bool operator==(const Dash& a, const Dash& b) {
    return a.elements == b.elements && std::abs(a.from.x() - b.from.x()) < 1e-6 &&
           std::abs(a.from.y() - b.from.y()) < 1e-6 && std::abs(a.to.x() - b.to.x()) < 1e-6 &&
           std::abs(a.to.y() - b.to.y()) < 1e-6;
}
void PrintTo(const Dash& d, std::ostream* os) {
    *os << "(" << d.from.x() << "," << d.from.y() << ")-(" << d.to.x() << "," << d.to.y() << ") in "
        << d.elements;
}

QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    return path;
}

// A pen 2 px wide, flat, of dashes and gaps given in pen widths.
QPen pen(const QList<qreal>& pattern, qreal offset = 0) {
    QPen p(Qt::red, 2);
    p.setCapStyle(Qt::FlatCap);
    p.setDashPattern(pattern);
    p.setDashOffset(offset);
    return p;
}

struct CutCase {
    const char* name;
    QPainterPath path;
    QPen pen;
    QRectF shown;
    std::vector<Dash> dashes;
};
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

const QRectF Everywhere(-1e4, -1e4, 2e4, 2e4);

} // namespace

class PenDashesCut : public testing::TestWithParam<CutCase> {};

TEST_P(PenDashesCut, CutsThePatternsDashes) {
    std::vector<Dash> cut;
    PenDashes(GetParam().pen).cut(GetParam().path, GetParam().shown, [&](const QPainterPath& d) {
        cut.push_back({d.elementAt(0), d.currentPosition(), int(d.elementCount())});
        return true;
    });
    EXPECT_EQ(cut, GetParam().dashes);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PenDashesCut,
    testing::Values(
        // Dashes of 4 px and gaps of 2 px; the last dash ends with the line.
        CutCase{"DashAndGap",
                polyline({{0, 0}, {20, 0}}),
                pen({2, 1}),
                Everywhere,
                {{{0, 0}, {4, 0}}, {{6, 0}, {10, 0}}, {{12, 0}, {16, 0}}, {{18, 0}, {20, 0}}}},
        CutCase{"OffsetMovesThePattern",
                polyline({{0, 0}, {20, 0}}),
                pen({2, 1}, 1),
                Everywhere,
                {{{0, 0}, {2, 0}}, {{4, 0}, {8, 0}}, {{10, 0}, {14, 0}}, {{16, 0}, {20, 0}}}},
        // A dash of 6 px over the corner keeps the corner, so the pen joins there.
        CutCase{"DashGoesRoundACorner",
                polyline({{0, 0}, {4, 0}, {4, 10}}),
                pen({3, 1}),
                Everywhere,
                {{{0, 0}, {4, 2}, 3}, {{4, 4}, {4, 10}}}},
        CutCase{"EachFigureStartsThePatternAgain",
                [] {
                    QPainterPath path = polyline({{0, 0}, {5, 0}});
                    path.addPolygon(QPolygonF(QList<QPointF>{{0, 10}, {5, 10}}));
                    return path;
                }(),
                pen({2, 1}),
                Everywhere,
                {{{0, 0}, {4, 0}}, {{0, 10}, {4, 10}}}},
        // Only the dashes near the shown part are cut, where the whole pattern puts them: dashes
        // start every 8 px from x = -1000, and cutting stops where the ink (of a square cap,
        // half the width's diagonal) could no longer reach the part.
        CutCase{"FarPartsAreNotCut",
                polyline({{-1000, 0}, {1000, 0}}),
                pen({2, 2}),
                QRectF(0, -1, 10, 2),
                {{{0, 0}, {4, 0}}, {{8, 0}, {10 + M_SQRT2, 0}}}},
        CutCase{"PatternWithoutLengthDrawsNothing",
                polyline({{0, 0}, {20, 0}}),
                pen({0, 0}),
                Everywhere,
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The dashes of a curve are pieces of the same curve, a dash's length along it.
TEST(PenDashes, CutsCurvesIntoCurves) {
    QPainterPath curve(QPointF(0, 0));
    curve.cubicTo(QPointF(0, 30), QPointF(30, 30), QPointF(30, 0));
    std::vector<QPainterPath> dashes;
    PenDashes(pen({3, 2.5})).cut(curve, Everywhere, [&](const QPainterPath& d) {
        dashes.push_back(d);
        return true;
    });
    // 60 px of curve: dashes of 6 px every 11 px, the last one cut short.
    ASSERT_NEAR(curve.length(), 60, 0.1);
    ASSERT_EQ(dashes.size(), 6u);
    for (size_t i = 0; i + 1 < dashes.size(); ++i) {
        EXPECT_EQ(dashes[i].elementCount(), 4) << i;
        EXPECT_TRUE(dashes[i].elementAt(1).isCurveTo()) << i;
        EXPECT_NEAR(dashes[i].length(), 6, 0.1) << i;
        const QPointF start = dashes[i].elementAt(0);
        const QPointF expected = curve.pointAtPercent(curve.percentAtLength(11.0 * i));
        EXPECT_NEAR(start.x(), expected.x(), 0.1) << i;
        EXPECT_NEAR(start.y(), expected.y(), 0.1) << i;
    }
}

TEST(PenDashes, StopsWhenAsked) {
    int cut = 0;
    PenDashes(pen({1, 1})).cut(polyline({{0, 0}, {100, 0}}), Everywhere, [&](const QPainterPath&) {
        return ++cut < 3;
    });
    EXPECT_EQ(cut, 3);
}

// What the player draws with a wide geometric pen of a dash style: ink and gaps along a
// horizontal line across the middle of the picture, 4 px wide.
class DashedPen : public testing::TestWithParam<DrawnCase> {};

TEST_P(DashedPen, DrawsDashesAndGaps) {
    expectPixels(GetParam());
}

namespace {
std::function<QByteArray()> lineAcross(quint32 style, const std::vector<quint32>& dashes) {
    return onWhite([style, dashes](EmfBuilder& emf) {
        selectExtPen(emf, style, 4, dashes)
            .record(EmrPolyline, {0, 0, 100, 100, 2, 0, 50, 100, 50});
    });
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Pens, DashedPen,
    testing::Values(
        // Dashes and gaps of 8 px from the left edge.
        DrawnCase{"UserStyle",
                  lineAcross(GeometricUserStyleFlatMitre, {8, 8}),
                  {{4, 50, Red}, {12, 50, White}, {20, 50, Red}, {28, 50, White}, {4, 45, White}}},
        // The dash style's dashes are four widths long (16 px) and its gaps two (8 px).
        DrawnCase{"DashStyle",
                  lineAcross(GeometricDashFlatMitre, {}),
                  {{8, 50, Red}, {20, 50, White}, {30, 50, Red}, {44, 50, White}}}),
    [](const auto& info) { return std::string(info.param.name); });
