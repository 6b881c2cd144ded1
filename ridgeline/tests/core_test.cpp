/*
 * Pins the ridge line down to single draws, points and pixels, relying on the generator giving the
 * same numbers from seed 0. PressOn runs DrawRidge with an observer that records midpoints and
 * segments, so the arithmetic can be checked apart from the painting. The generator's state is
 * shared and PressOn does not seed it, so a test sets RandSeed before its first press.
 */
#include "ridgeline/core.h"

#include "platform/rtl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ridgeline;
using vcl::TCanvas;

namespace {

struct Segment {
    TPoint from;
    TPoint to;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Midpoints stand in draw order, a parent before its halves and left before right; segments stand
// in painting order.
struct Press {
    std::vector<Midpoint> midpoints;
    std::vector<Segment> segments;
};

// One press on the given canvas, noting every midpoint and segment.
Press PressOn(TCanvas& canvas, int32_t clientWidth) {
    Press press;
    DisplaceObserver observer;
    observer.midpoint = [&](const Midpoint& m) { press.midpoints.push_back(m); };
    observer.segment = [&](TPoint a, TPoint b) { press.segments.push_back({a, b}); };
    DrawRidge(canvas, clientWidth, &observer);
    return press;
}

// The generator's state after n draws from 0.
uint32_t StateAfter(int n) {
    rtl::Generator g(0);
    for (int i = 0; i < n; ++i) g.Next();
    return g.State();
}

// floor rounds towards minus infinity, so heights above the surface work too: -62.5 - (-63) is
// 0.5.
bool IsHalf(double v) { return v - std::floor(v) == 0.5; }

struct RidgelineFirstPress : ::testing::Test {
    void SetUp() override {
        rtl::RandSeed() = 0;
        press = PressOn(canvas, 425);
    }
    TCanvas canvas{417, 265};
    Press press;
};

}  // namespace

TEST_F(RidgelineFirstPress, FirstMidpointsFollowTheFirstDraws) {
    // Ten halvings give 1 + 2 + 4 + ... + 512 = 1023 midpoints. ASSERT stops on a wrong count
    // before the indexing below.
    ASSERT_EQ(press.midpoints.size(), 1023u);
    EXPECT_EQ(rtl::RandSeed(), StateAfter(1023));
    struct Expected {
        TPoint left, right;
        double draw;
        TPoint point;
    };
    // The recursion takes the left half first, so these four draws each halve the leftmost
    // stretch. Draw 1: x = 424 / 2 = 212, y = (2^-32 - 0.5) * 424 + 150, a hair above -62. Draw 4:
    // x = 53 / 2 = 26.5 goes to the even 26, y = (0.20258 - 0.5) * 53 + 74 = 58.24, so 58.
    const Expected expected[] = {
        {{0, 100}, {424, 200}, 1.0 / 4294967296.0, {212, -62}},
        {{0, 100}, {212, -62}, 0.0313799395, {106, -80}},
        {{0, 100}, {106, -80}, 0.8610484672, {53, 48}},
        {{0, 100}, {53, 48}, 0.2025809651, {26, 58}},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Midpoint& m = press.midpoints[i];
        EXPECT_EQ(m.left, expected[i].left) << "draw " << i + 1;
        EXPECT_EQ(m.right, expected[i].right) << "draw " << i + 1;
        // The table's draws are decimals of ten places, hence the tolerance.
        EXPECT_NEAR(m.draw, expected[i].draw, 1e-10) << "draw " << i + 1;
        EXPECT_EQ(m.point, expected[i].point) << "draw " << i + 1;
    }
    EXPECT_EQ(press.midpoints[0].draw, 1.0 / 4294967296.0);
}

TEST_F(RidgelineFirstPress, Draw13IsTheFirstExactHalfAndGoesToEven) {
    for (size_t i = 0; i < 12; ++i) EXPECT_FALSE(IsHalf(press.midpoints[i].exact)) << "draw " << i + 1;
    // The stretch has no width, so the draw has no effect: (95 + 94) / 2 = 94.5, and the even
    // neighbour is 94. Rounding halves up would give 95.
    const Midpoint& m = press.midpoints[12];
    EXPECT_EQ(m.left, (TPoint{2, 95}));
    EXPECT_EQ(m.right, (TPoint{2, 94}));
    EXPECT_EQ(m.exact, 94.5);
    EXPECT_EQ(m.point, (TPoint{2, 94}));
}

TEST_F(RidgelineFirstPress, SegmentsRunLeftToRightFromTheFirstToTheLast) {
    ASSERT_EQ(press.segments.size(), 1024u);
    const std::vector<Segment> first(press.segments.begin(), press.segments.begin() + 6);
    EXPECT_EQ(first, (std::vector<Segment>{{{0, 100}, {0, 98}},
                                           {{0, 98}, {1, 97}},
                                           {{1, 97}, {2, 96}},
                                           {{2, 96}, {2, 95}},
                                           {{2, 95}, {2, 94}},
                                           {{2, 94}, {2, 94}}}));
    EXPECT_EQ(press.segments.back(), (Segment{{424, 199}, {424, 200}}));
    for (size_t i = 1; i < press.segments.size(); ++i) {
        // The line has no gaps and x never goes back, since a rounded midpoint cannot leave the
        // columns between its ends.
        ASSERT_EQ(press.segments[i].from, press.segments[i - 1].to) << "segment " << i;
        ASSERT_LE(press.segments[i].from.x, press.segments[i].to.x) << "segment " << i;
    }
}

TEST_F(RidgelineFirstPress, CountsOverTheWholeLine) {
    const auto halves = std::count_if(press.midpoints.begin(), press.midpoints.end(),
                                      [](const Midpoint& m) { return IsHalf(m.exact); });
    EXPECT_EQ(halves, 36);
    const auto vertical = std::count_if(press.segments.begin(), press.segments.end(),
                                        [](const Segment& s) { return s.from.x == s.to.x; });
    // Ten halvings of 424 columns leave no stretch wider than 1, so 424 segments advance a column
    // and 1024 - 424 = 600 do not.
    EXPECT_EQ(vertical, 600);
    int32_t top = press.segments.front().from.y, bottom = top;
    for (const Segment& s : press.segments) {
        top = std::min({top, s.from.y, s.to.y});
        bottom = std::max({bottom, s.from.y, s.to.y});
    }
    // Row numbers grow downwards, so this peak lies 124 rows above the surface and the line does
    // get clipped.
    EXPECT_EQ(top, -124);
    EXPECT_EQ(bottom, 200);
}

TEST(RidgelineCore, LineIsPaintedUpToButNotIncludingItsRightEnd) {
    // A surface wide enough to hold the whole line: its start is painted, its end is not.
    rtl::RandSeed() = 0;
    TCanvas wide(430, 265);
    DrawRidge(wide, 425);
    // LineTo leaves out its end pixel, which the next segment then paints as its start. Nothing
    // follows the last segment, (424, 199) to (424, 200), so (424, 200) stays white.
    EXPECT_EQ(wide.Pixel(0, 100), vcl::clBlack);
    EXPECT_EQ(wide.Pixel(424, 199), vcl::clBlack);
    EXPECT_EQ(wide.Pixel(424, 200), vcl::clWhite);
    EXPECT_EQ(wide.PenPos(), (TPoint{424, 200}));
    for (int y = 0; y < 265; ++y) EXPECT_EQ(wide.Pixel(425, y), vcl::clWhite) << y;
}

TEST(RidgelineCore, PartsOutsideTheSurfaceAreCutOffAndTheRestIsAsIfUnbounded) {
    // The same line on the image's 417 x 265 surface and on a larger one that also holds its
    // columns 417 to 424 and its rows below 264: where the two overlap they must agree, so
    // clipping at the small surface's edges changes no pixel inside it.
    rtl::RandSeed() = 0;
    TCanvas small(417, 265);
    DrawRidge(small, 425);
    rtl::RandSeed() = 0;
    TCanvas large(500, 400);
    DrawRidge(large, 425);
    for (int y = 0; y < 265; ++y)
        for (int x = 0; x < 417; ++x) ASSERT_EQ(small.Pixel(x, y), large.Pixel(x, y)) << x << "," << y;
}

TEST(RidgelineCore, ClientWidthOfOneKeepsEveryStretchInColumnZeroAndStillDraws1023Times) {
    rtl::RandSeed() = 0;
    TCanvas canvas(417, 265);
    const Press press = PressOn(canvas, 1);
    EXPECT_EQ(rtl::RandSeed(), StateAfter(1023));
    ASSERT_EQ(press.midpoints.size(), 1023u);
    for (const Midpoint& m : press.midpoints) {
        ASSERT_EQ(m.point.x, 0);
        // The random term is multiplied by a width of 0, so the height is the plain mean whatever
        // was drawn.
        ASSERT_EQ(m.exact, (m.left.y + m.right.y) * 0.5) << "a stretch of width 0 is not displaced";
    }
    ASSERT_EQ(press.segments.size(), 1024u);
    for (const Segment& s : press.segments) {
        ASSERT_EQ(s.from.x, 0);
        ASSERT_EQ(s.to.x, 0);
    }
    EXPECT_EQ(press.segments.front().from, (TPoint{0, 100}));
    EXPECT_EQ(press.segments.back().to, (TPoint{0, 200}));
    EXPECT_EQ(canvas.Pixel(0, 100), vcl::clBlack);
    EXPECT_EQ(canvas.Pixel(0, 199), vcl::clBlack);
    EXPECT_EQ(canvas.Pixel(1, 150), vcl::clWhite);
}

TEST(RidgelineCore, TheGeneratorGoesOnSoEachPressOfARunDrawsItsOwnLine) {
    auto run = [] {
        // Seeded once per run and not between presses, so the second and third presses continue
        // the sequence.
        rtl::RandSeed() = 0;
        TCanvas canvas(417, 265);
        std::vector<Press> presses;
        for (int i = 0; i < 3; ++i) presses.push_back(PressOn(canvas, 425));
        return presses;
    };
    const auto a = run();
    EXPECT_EQ(rtl::RandSeed(), StateAfter(3 * 1023));
    const auto b = run();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i].segments, b[i].segments) << "press " << i + 1;
    EXPECT_NE(a[0].segments, a[1].segments);
    EXPECT_NE(a[1].segments, a[2].segments);
    // Every line of the run starts and ends at the same points.
    for (const Press& p : a) {
        EXPECT_EQ(p.segments.front().from, (TPoint{0, 100}));
        EXPECT_EQ(p.segments.back().to, (TPoint{424, 200}));
    }
}
