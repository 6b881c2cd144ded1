/*
 * Runs the seed fill and its map without a window, on surfaces that record or hold what was
 * painted. Most tests make a map of free cells, set some borders, let Fill make one press, and
 * then compare the count, the painted pixels, the repaints and the cells left in the map. The map
 * alone decides where the fill may go and the surface only receives pixels, so a test gives both
 * the same size. The map's extra column and row must come through a fill unchanged.
 */
#include "inkpour/core.h"
#include "inkpour/tests/canvas_fill_surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace inkpour;

namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

// A surface that remembers what was painted, in order, and after how many pixels each repaint
// came.
class RecordingSurface : public TFillSurface {
public:
    RecordingSurface(int32_t width, int32_t height) : width_(width), height_(height) {}
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    // Both lists grow together, so colors[i] is the colour of painted[i].
    void SetPixel(int32_t x, int32_t y, vcl::TColor color) override {
        painted.emplace_back(x, y);
        colors.push_back(color);
    }
    // The fill paints a pixel before it asks for the repaint, so the number includes the pixel
    // that caused it: the first entry is 1000, not 999.
    void Repaint() override { repaintsAfter.push_back(static_cast<int>(painted.size())); }

    Points painted;
    std::vector<vcl::TColor> colors;
    std::vector<int> repaintsAfter;

private:
    int32_t width_;
    int32_t height_;
};

// A map for a surface of the given size with every cell free, the extra column and row too.
TFillMap FreeMap(int32_t width, int32_t height) {
    TFillMap map(width, height);
    // A new map holds zeros, and zero is kBorder: without this the fill could not enter a single
    // cell.
    map.FillAll(kFree);
    return map;
}

// The context is new on each call, so the count starts at zero, while the map keeps what earlier
// calls left in it.
int32_t Fill(TFillMap& map, TFillSurface& surface, int32_t x, int32_t y) {
    TFillContext context{map, surface};
    SeedFill(context, x, y, kFilled, kBorder);
    return context.FilledCount;
}

}  // namespace

TEST(FillMap, CoversOneColumnAndRowBeyondTheSurfaceAndKeepsItsCellsAtTheSameSize) {
    TFillMap map(465, 361);
    EXPECT_EQ(map.Columns(), 466);
    EXPECT_EQ(map.Rows(), 362);
    EXPECT_EQ(map.Cell(465, 361), 0) << "a new map is zero";
    map.SetCell(465, 0, kFree);
    map.SetCell(0, 361, kFilled);
    // Fit returns early for an unchanged size. The two marked cells lie in the extra column and
    // the extra row, so they also show that x = 465 and y = 361 can be stored.
    map.Fit(465, 361);
    EXPECT_EQ(map.Cell(465, 0), kFree);
    EXPECT_EQ(map.Cell(0, 361), kFilled);
    // Any other size replaces all cells, so the kFree written at (465, 0) is lost although the
    // larger map covers that position too.
    map.Fit(1200, 1100);
    EXPECT_EQ(map.Columns(), 1201);
    EXPECT_EQ(map.Rows(), 1101);
    map.SetCell(1200, 1100, kFree);
    EXPECT_EQ(map.Cell(1200, 1100), kFree);
    EXPECT_EQ(map.Cell(465, 0), 0) << "a new size starts from zero";
}

TEST(SeedFill, PaintsDepthFirstRightLeftDownUp) {
    struct Case {
        int32_t width, height, x, y;
        Points order;
    };
    // In the 3 x 3 case the walk goes right to (2, 1), finds right outside and left filled, and so
    // goes down to (2, 2). It then runs left along the bottom row to (0, 2), up to (0, 0) and
    // right to (2, 0), without ever stepping back.
    const Case cases[] = {
        {3, 2, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}},
        {3, 3, 1, 1, {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TFillMap map = FreeMap(c.width, c.height);
        RecordingSurface surface(c.width, c.height);
        EXPECT_EQ(Fill(map, surface, c.x, c.y), static_cast<int32_t>(c.order.size()));
        EXPECT_EQ(surface.painted, c.order);
        // The grey level 150 is 0x96, repeated in the three colour bytes.
        EXPECT_EQ(surface.colors, std::vector<vcl::TColor>(c.order.size(), 0x969696u));
        EXPECT_TRUE(surface.repaintsAfter.empty());
        for (const auto& [x, y] : c.order) EXPECT_EQ(map.Cell(x, y), kFilled);
    }
}

TEST(SeedFill, AStartOnABorderOrFilledCellOrOutsidePaintsNothingAndKeepsTheMap) {
    // The extra column and row hold free cells: a fill that read them would paint them.
    const std::pair<int32_t, int32_t> starts[] = {{1, 0}, {2, 1}, {-1, 0},        {0, -1},       {3, 0},
                                                  {3, 2}, {0, 2}, {INT32_MIN, 0}, {0, INT32_MAX}};
    // (3, 0), (0, 2) and (3, 2) have a map cell but no pixel on the 3 x 2 surface; the negative
    // and the huge starts have neither. Cell checks no bounds, so the fill must compare the start
    // with the surface's size before it reads the map.
    for (const auto& [x, y] : starts) {
        SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
        TFillMap map = FreeMap(3, 2);
        map.SetCell(1, 0, kBorder);
        map.SetCell(2, 1, kFilled);
        // The map owns its cells in a vector, so this copy stays as it is whatever the fill does
        // to the original.
        const TFillMap before = map;
        RecordingSurface surface(3, 2);
        EXPECT_EQ(Fill(map, surface, x, y), 0);
        EXPECT_TRUE(surface.painted.empty());
        EXPECT_TRUE(surface.repaintsAfter.empty());
        for (int32_t cx = 0; cx < map.Columns(); ++cx) {
            for (int32_t cy = 0; cy < map.Rows(); ++cy) ASSERT_EQ(map.Cell(cx, cy), before.Cell(cx, cy));
        }
    }
}

TEST(SeedFill, AFreeCellWalledInOnItsFourSidesPaintsOnlyItself) {
    // In the middle, walled by borders; and in a corner, walled by borders and the surface's edge.
    struct Case {
        int32_t x, y;
        Points walls;
        Points cornerNeighbours;
    };
    const Case cases[] = {
        {2, 2, {{1, 2}, {3, 2}, {2, 1}, {2, 3}}, {{1, 1}, {3, 1}, {1, 3}, {3, 3}}},
        {0, 0, {{1, 0}, {0, 1}}, {{1, 1}}},
    };
    for (const Case& c : cases) {
        TFillMap map = FreeMap(5, 5);
        for (const auto& [x, y] : c.walls) map.SetCell(x, y, kBorder);
        RecordingSurface surface(5, 5);
        EXPECT_EQ(Fill(map, surface, c.x, c.y), 1);
        EXPECT_EQ(surface.painted, (Points{{c.x, c.y}}));
        // The walls leave the diagonal neighbours free; a fill that also stepped diagonally would
        // paint them.
        for (const auto& [x, y] : c.cornerNeighbours) EXPECT_EQ(map.Cell(x, y), kFree);
    }
}

TEST(SeedFill, RepaintsRightAfterEveryThousandthPixel) {
    struct Case {
        int32_t width, height;
        std::vector<int> repaintsAfter;
    };
    const Case cases[] = {
        {27, 37, {}},            // 999
        {40, 25, {1000}},        // 1000: once, right after the last pixel
        {50, 50, {1000, 2000}},  // 2500
        {999, 1, {}},           {1000, 1, {1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TFillMap map = FreeMap(c.width, c.height);
        RecordingSurface surface(c.width, c.height);
        // Halving keeps the start on the surface even at height 1, where 1 / 2 is 0. In the 1000 x
        // 1 case the walk paints 500 to 999, steps back and paints 499 to 0, so the 1000 is
        // reached only if the count runs on across both branches.
        EXPECT_EQ(Fill(map, surface, c.width / 2, c.height / 2), c.width * c.height);
        EXPECT_EQ(surface.repaintsAfter, c.repaintsAfter);
    }
}

TEST(SeedFill, FillsTheWholeFreeSurfaceFromACornerAndLeavesTheExtraColumnAndRow) {
    constexpr int32_t W = 465, H = 361;
    vcl::TCanvas canvas(W, H);
    int repaints = 0;
    TCanvasFillSurface surface(canvas, [&] { ++repaints; });
    TFillMap map = FreeMap(W, H);
    // 465 * 361 = 167865, which holds 167 full thousands; the last 865 pixels bring no repaint.
    EXPECT_EQ(Fill(map, surface, 0, 0), 167865);
    EXPECT_EQ(repaints, 167);
    // The loops run up to W and H themselves to reach the extra column and row, for which the
    // canvas has no pixel to read.
    for (int32_t x = 0; x <= W; ++x) {
        for (int32_t y = 0; y <= H; ++y) {
            const bool inside = x < W && y < H;
            ASSERT_EQ(map.Cell(x, y), inside ? kFilled : kFree) << x << ", " << y;
            if (inside) {
                ASSERT_EQ(canvas.Pixel(x, y), 0x969696u) << x << ", " << y;
            }
        }
    }
}

TEST(SeedFill, ReachesOneLevelPerPixelFromACornerAndAboutHalfFromTheMiddle) {
    struct Case {
        int32_t width, height, x, y;
        int32_t deepest;
    };
    // From the middle the first branch ends at the bottom, 233 + 180 * 465 = 83933 levels deep.
    // The walk then steps back to (0, 181), at level 698, and goes up from there: 232 pixels in
    // row 180, 234 in row 179 and 179 full rows of 465 make 84399.
    const Case cases[] = {
        {465, 361, 0, 0, 167865},  // every pixel entered from the one before: the whole picture deep
        {465, 361, 232, 180, 84399},
        {1, 1, 0, 0, 1},  // the start alone
        {3, 2, 0, 0, 6},  // (0, 0), (1, 0), (2, 0), (2, 1), (1, 1), (0, 1), each from the one before
        {3, 3, 1, 1, 9},
    };
    for (const Case& c : cases) {
        vcl::TCanvas canvas(c.width, c.height);
        TCanvasFillSurface surface(canvas, [] {});
        TFillMap map = FreeMap(c.width, c.height);
        // The context is made here because Fill returns only the count and drops the depth.
        TFillContext context{map, surface};
        SeedFill(context, c.x, c.y, kFilled, kBorder);
        EXPECT_EQ(context.DeepestLevel, c.deepest) << c.width << " x " << c.height << " from " << c.x << ", " << c.y;
    }
}

TEST(SeedFill, CompletesOnTheLargestSurfaceFromAnyStart) {
    // One level per painted pixel: a million levels deep from the corner.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{500, 500}, std::pair{999, 999}}) {
        TFillMap map = FreeMap(1000, 1000);
        // The repaint list needs only its length checked here: a million pixels make 1000 entries.
        RecordingSurface surface(1000, 1000);
        EXPECT_EQ(Fill(map, surface, x, y), 1000000);
        EXPECT_EQ(surface.repaintsAfter.size(), 1000u);
        EXPECT_EQ(map.Cell(999, 0), kFilled);
        EXPECT_EQ(map.Cell(1000, 0), kFree);
    }
}

TEST(SeedFill, ADiagonalOutlineHoldsTheFillAndAnEdgeGapLetsItOut) {
    // A diamond of border cells whose neighbours touch only at corners: |dx| + |dy| == 10.
    constexpr int32_t W = 41, H = 41, C = 20, R = 10;
    // Each case gets a new outline, since a fill changes the map it runs on.
    auto diamond = [&] {
        TFillMap map = FreeMap(W, H);
        for (int32_t x = 0; x < W; ++x) {
            for (int32_t y = 0; y < H; ++y) {
                if (std::abs(x - C) + std::abs(y - C) == R) map.SetCell(x, y, kBorder);
            }
        }
        return map;
    };
    {
        TFillMap map = diamond();
        RecordingSurface surface(W, H);
        // The cells with |dx| + |dy| <= k number 2 * k * k + 2 * k + 1; for k = 9 that is 181.
        EXPECT_EQ(Fill(map, surface, C, C), 2 * 9 * 9 + 2 * 9 + 1) << "every cell with |dx| + |dy| < 10";
        EXPECT_EQ(map.Cell(C + R + 1, C), kFree);
    }
    {
        TFillMap map = diamond();
        map.SetCell(C + R, C, kFree);  // shares an edge with the inner cell (C + R - 1, C)
        RecordingSurface surface(W, H);
        // The outline has 4 * R = 40 cells. The opened one is filled like the rest, so 39 stay
        // borders and 41 * 41 - 39 = 1642 cells are painted, inside and outside alike.
        EXPECT_EQ(Fill(map, surface, C, C), W * H - (4 * R - 1));
    }
}
