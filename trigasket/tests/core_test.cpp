/*
 * Tests the geometry and the pixels of the Sierpinski figure against worked numbers. Most tests
 * share one recorded drawing, made on first use by Figure(), in which an observer has noted the
 * calls and leaves in the order they happened. Some tests compare those lists with expected
 * triangles, others use them to find the pixels to look at on the canvas. The order of the calls
 * matters, because the children of a split are recovered from it.
 */
#include "trigasket/core.h"

#include "testsupport/canvas_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

using namespace trigasket;
using testsupport::SameSurface;
using vcl::TCanvas;
using vcl::TPoint;

namespace {

constexpr int kImageWidth = 769;
constexpr int kImageHeight = 633;

struct Call {
    Triangle t;
    TDepth depth;
};
struct Leaf {
    Triangle t;
    TPoint centre;
};

// One whole figure on a surface of the image's size, with every call and leaf noted.
struct Recorded {
    // Declared before the constructor body draws on it; the two lists below are filled during that
    // same drawing.
    TCanvas canvas{kImageWidth, kImageHeight};
    std::vector<Call> calls;
    std::vector<Leaf> leaves;
    int deepest = 0;

    Recorded() {
        int nesting = 0;
        // Local to the constructor: its lambdas refer to nesting and to this object, and are
        // needed only while the figure is drawn.
        SubdivideObserver observer;
        observer.call = [&](const Triangle& t, TDepth d) {
            calls.push_back({t, d});
            // Depth counts down from 5, so the nesting of a call is 6 - Depth.
            nesting = kTopDepth + 1 - d;
            deepest = std::max(deepest, nesting);
        };
        observer.leaf = [&](const Triangle& t, TPoint c) { leaves.push_back({t, c}); };
        DrawSierpinski(canvas, &observer);
    }
};

const Recorded& Figure() {
    // Drawn once, at the first call, and const from then on, so no test can change what another
    // one sees.
    static const Recorded figure;
    return figure;
}

std::vector<Triangle> CallsAtDepth(TDepth depth) {
    std::vector<Triangle> out;
    // Keeps the order of the calls, so triangles come out from left to right within each split,
    // the lower one last.
    for (const Call& c : Figure().calls)
        if (c.depth == depth) out.push_back(c.t);
    return out;
}

std::vector<TPoint> Vertices(const Triangle& t) { return {{t.X1, t.Y1}, {t.X2, t.Y2}, {t.X3, t.Y3}}; }

// Strictly inside: on the inner side of all three edges, on none of them.
bool StrictlyInside(const Triangle& t, TPoint p) {
    // Cross product of the edge with the line to p: its sign tells the side, and 0 means on the
    // edge's line. The products are taken in 64 bits.
    auto side = [&](int32_t ax, int32_t ay, int32_t bx, int32_t by) {
        return static_cast<int64_t>(bx - ax) * (p.y - ay) - static_cast<int64_t>(by - ay) * (p.x - ax);
    };
    const int64_t a = side(t.X1, t.Y1, t.X2, t.Y2), b = side(t.X2, t.Y2, t.X3, t.Y3), c = side(t.X3, t.Y3, t.X1, t.Y1);
    // Either sign will do, so the vertices may run in either direction. For the leaf (0,0),
    // (23,0), (12,20) and the point (12,7) the values are 161, 143 and 156, hence inside.
    return (a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0);
}

}  // namespace

TEST(TrigasketCore, StartTriangleStandsOnTheTopEdgeWithItsApexOnTheLastRow) {
    EXPECT_EQ(StartTriangle(), (Triangle{0, 0, 730, 0, 365, 632}));
}

TEST(TrigasketCore, OnePressMakes364CallsAnd243LeavesSixDeep) {
    // 1 + 3 + 9 + 27 + 81 + 243 = 364 calls, of which the last 243 are the leaves.
    EXPECT_EQ(Figure().calls.size(), 364u);
    EXPECT_EQ(Figure().leaves.size(), 243u);
    EXPECT_EQ(Figure().deepest, 6);
    EXPECT_EQ(Figure().calls.front().t, StartTriangle());
    EXPECT_EQ(Figure().calls.front().depth, 5);
}

TEST(TrigasketCore, FirstAndSecondLevelsUseMidpointsRoundedHalfToEven) {
    // The midpoint of 0 and 365 is 182.5 and goes to 182; that of 365 and 730 is 547.5 and goes to
    // 548.
    EXPECT_EQ(
        CallsAtDepth(4),
        (std::vector<Triangle>{{0, 0, 365, 0, 182, 316}, {365, 0, 730, 0, 548, 316}, {182, 316, 548, 316, 365, 632}}));
    const std::vector<Triangle> second = CallsAtDepth(3);
    ASSERT_EQ(second.size(), 9u);
    // Here 182 and 365 meet at 273.5, which goes up to 274.
    EXPECT_EQ(
        std::vector<Triangle>(second.begin(), second.begin() + 3),
        (std::vector<Triangle>{{0, 0, 182, 0, 91, 158}, {182, 0, 365, 0, 274, 158}, {91, 158, 274, 158, 182, 316}}));
}

TEST(TrigasketCore, LeavesComeDepthFirstFromTheTopLeft) {
    const auto& leaves = Figure().leaves;
    ASSERT_EQ(leaves.size(), 243u);
    // Five halvings lead to the first leaf: the side goes 730, 365, 182, 91, 46, 23 and the height
    // 632, 316, 158, 79, 40, 20, with 45.5 and 39.5 both rounded up to the even number.
    const std::pair<Triangle, TPoint> expected[] = {
        {{0, 0, 23, 0, 12, 20}, {12, 7}},
        {{23, 0, 46, 0, 34, 20}, {34, 7}},
        {{12, 20, 34, 20, 23, 40}, {23, 27}},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(leaves[i].t, expected[i].first) << "leaf " << i;
        EXPECT_EQ(leaves[i].centre, expected[i].second) << "leaf " << i;
    }
    // The last leaf holds the apex of the whole figure. Its centre row is 1856 / 3 = 618.67, so
    // 619.
    EXPECT_EQ(leaves.back().t, (Triangle{354, 612, 376, 612, 365, 632}));
    EXPECT_EQ(leaves.back().centre, (TPoint{365, 619}));
}

TEST(TrigasketCore, EveryLeafIsSmallAndHoldsItsCentre) {
    for (const Leaf& leaf : Figure().leaves) {
        const auto v = Vertices(leaf.t);
        const auto [minX, maxX] = std::minmax({v[0].x, v[1].x, v[2].x});
        const auto [minY, maxY] = std::minmax({v[0].y, v[1].y, v[2].y});
        // Unrounded, a leaf would be 730 / 32 = 22.8 wide and 632 / 32 = 19.75 high; the bounds
        // leave room for the rounding at each level.
        EXPECT_GE(maxX - minX, 22);
        EXPECT_LE(maxX - minX, 24);
        EXPECT_GE(maxY - minY, 19);
        EXPECT_LE(maxY - minY, 20);
        EXPECT_TRUE(StrictlyInside(leaf.t, leaf.centre)) << leaf.centre.x << "," << leaf.centre.y;
    }
}

TEST(TrigasketCore, FigureIsSymmetricAboutColumn365AndAvoidsColumns183And547) {
    std::set<std::pair<int32_t, int32_t>> points;
    for (const Call& c : Figure().calls)
        for (TPoint p : Vertices(c.t)) points.insert({p.x, p.y});
    for (const Leaf& l : Figure().leaves) points.insert({l.centre.x, l.centre.y});
    for (const auto& [x, y] : points) {
        // Column 183 is where 182.5 would land if halves were rounded up, and 547 is its mirror
        // image, 730 - 183.
        EXPECT_NE(x, 183);
        EXPECT_NE(x, 547);
        // The mirror image of column x is 730 - x, so 182 needs 548 and 365 is its own.
        EXPECT_TRUE(points.count({730 - x, y})) << "(" << x << ", " << y << ") has no mirror image";
    }
}

TEST(TrigasketCore, LeavesAreBlackMiddleTrianglesWhiteAndTheRightColumnsUntouched) {
    const TCanvas& canvas = Figure().canvas;
    for (const Leaf& l : Figure().leaves) EXPECT_EQ(canvas.Pixel(l.centre.x, l.centre.y), vcl::clBlack);
    // Each split leaves its middle triangle (M12, M23, M13) white: the second child's vertex 1
    // is M12 and vertex 3 is M23; the third child's vertex 1 is M13.
    int middles = 0;
    const auto& calls = Figure().calls;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].depth == 0) continue;
        std::vector<Triangle> children;
        // Calls are noted before their children, so everything below call i follows it directly
        // with a smaller depth. The run ends at the first call of equal or greater depth; the
        // direct children in it are those exactly one level down.
        for (size_t j = i + 1; j < calls.size() && calls[j].depth < calls[i].depth; ++j)
            if (calls[j].depth == calls[i].depth - 1) children.push_back(calls[j].t);
        ASSERT_EQ(children.size(), 3u);
        const Triangle middle{children[1].X1, children[1].Y1, children[1].X3,
                              children[1].Y3, children[2].X1, children[2].Y1};
        const TPoint c = Centre(middle);
        EXPECT_EQ(canvas.Pixel(c.x, c.y), vcl::clWhite) << "middle triangle centred at " << c.x << "," << c.y;
        ++middles;
    }
    // One for each call that splits: 364 - 243 = 121.
    EXPECT_EQ(middles, 121);
    EXPECT_EQ(canvas.Pixel(365, 632), vcl::clBlack) << "the apex on the last row";
    // The figure reaches no further right than its vertex at x = 730, so a fill that leaked out
    // would show here.
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 731; x < kImageWidth; ++x) ASSERT_EQ(canvas.Pixel(x, y), vcl::clWhite) << x << "," << y;
}

TEST(TrigasketCore, DrawingAgainChangesNoPixel) {
    // A copy, since the shared figure is const and still needed for the comparison.
    TCanvas again = Figure().canvas;
    DrawSierpinski(again);
    EXPECT_TRUE(SameSurface(again, Figure().canvas));
}

TEST(TrigasketCore, CentreIsTheNearestIntegerToTheMean) {
    EXPECT_EQ(Centre({0, 0, 23, 0, 12, 20}), (TPoint{12, 7}));  // 35/3 = 11.67, 20/3 = 6.67
    EXPECT_EQ(Centre({0, 0, 1, 0, 0, 1}), (TPoint{0, 0}));      // 1/3 rounds down
    // Cutting off the fraction would give y = 0 and rounding down would give x = -1, so this case
    // tells both from rounding to nearest.
    EXPECT_EQ(Centre({-1, -2, 0, 0, 0, 0}), (TPoint{0, -1}));   // -1/3 and -2/3
}
