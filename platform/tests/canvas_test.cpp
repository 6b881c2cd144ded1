#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace vcl;

namespace {

std::vector<std::pair<int, int>> BlackPixels(const TCanvas& c) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (c.Pixel(x, y) == clBlack) out.emplace_back(x, y);
    return out;
}

}  // namespace

TEST(Canvas, StartsWhiteWithTheNewCanvasDefaults) {
    TCanvas c(4, 3);
    EXPECT_EQ(c.Pixel(0, 0), clWhite);
    EXPECT_EQ(c.Pixel(3, 2), clWhite);
    EXPECT_EQ(c.Pen.Color, clBlack);
    EXPECT_EQ(c.Brush.Color, clWhite);
    EXPECT_EQ(c.Font.Name, "MS Sans Serif");
    EXPECT_EQ(c.Font.Size, 8);
    EXPECT_EQ(ColorToRGB(c.Font.Color), clBlack);
}

TEST(Canvas, PixelsOutsideReadAllBitsSetAndIgnoreWrites) {
    TCanvas c(4, 3);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-2147483647 - 1, 2147483647}}) {
        EXPECT_EQ(c.Pixel(x, y), 0xFFFFFFFFu);
        c.SetPixel(x, y, clBlack);
    }
    EXPECT_TRUE(BlackPixels(c).empty());
    c.SetPixel(2, 1, RGB(150, 150, 150));
    EXPECT_EQ(c.Pixel(2, 1), 0x969696u);
    // A colour keeps red in its low byte; the raster holds it as an image word 0xFFRRGGBB.
    c.SetPixel(1, 1, RGB(1, 2, 3));
    EXPECT_EQ(c.Pixel(1, 1), 0x030201u);
    EXPECT_EQ(c.Bits()[1 * 4 + 1], 0xFF010203u);
}

TEST(Canvas, LineLeavesOutItsEndPointAndStepsToNeighbours) {
    // Every direction and slope around a centre: the path starts at the pen position, moves one
    // side or corner neighbour a step, and stops one pixel short of the end point.
    for (int ex = 0; ex <= 20; ++ex) {
        for (int ey = 0; ey <= 20; ++ey) {
            TCanvas c(21, 21);
            c.MoveTo(10, 10);
            c.LineTo(ex, ey);
            EXPECT_EQ(c.PenPos(), (TPoint{ex, ey}));
            const auto black = BlackPixels(c);
            const int n = std::max(std::abs(ex - 10), std::abs(ey - 10));
            ASSERT_EQ(static_cast<int>(black.size()), n) << ex << "," << ey;
            if (n == 0) continue;
            EXPECT_EQ(c.Pixel(10, 10), clBlack);
            EXPECT_NE(c.Pixel(ex, ey), clBlack);
        }
    }
    TCanvas c(10, 10);
    c.MoveTo(0, 0);
    c.LineTo(3, 1);
    std::vector<std::pair<int, int>> expected{{0, 0}, {1, 0}, {2, 1}};
    EXPECT_EQ(BlackPixels(c), expected);
}

TEST(Canvas, ClippedLinePaintsExactlyItsPixelsInside) {
    // The same lines on a surface and on a larger one around it must agree inside the surface.
    const int offset = 300;
    const int ends[][4] = {{-50, -80, 60, 90},    {-400, 5, 400, 7},  {5, -1000, 7, 1000},  {29, 1, -290, 400},
                           {-5, -5, -1, -100},    {0, 100, 212, -62}, {424, 199, 424, 200}, {-200, 30, 500, -17},
                           {-290, -290, 100, 80}, {15, 40, 15, 40}};
    for (const auto& e : ends) {
        TCanvas small(30, 20);
        TCanvas big(30 + 2 * offset, 20 + 2 * offset + 1200);
        small.MoveTo(e[0], e[1]);
        small.LineTo(e[2], e[3]);
        big.MoveTo(e[0] + offset, e[1] + offset + 600);
        big.LineTo(e[2] + offset, e[3] + offset + 600);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(small.Pixel(x, y), big.Pixel(x + offset, y + offset + 600))
                    << "line " << e[0] << "," << e[1] << " -> " << e[2] << "," << e[3] << " at " << x << "," << y;
    }
    // A line across the whole 32-bit range costs no more than its pixels inside.
    TCanvas c(10, 10);
    c.MoveTo(-2147483647 - 1, -2147483647 - 1);
    c.LineTo(2147483647, 2147483647);
    EXPECT_EQ(BlackPixels(c).size(), 10u);
}

TEST(Canvas, RectangleLeavesOutRightAndBottomEdges) {
    TCanvas c(6, 6);
    c.Pen.Color = clBlack;
    c.Brush.Color = clRed;
    c.Rectangle(1, 1, 5, 4);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 3;
            const bool edge = inside && (x == 1 || x == 4 || y == 1 || y == 3);
            const TColor want = !inside ? clWhite : edge ? clBlack : clRed;
            EXPECT_EQ(c.Pixel(x, y), want) << x << "," << y;
        }
    }
    TCanvas whole(465, 361);
    whole.SetPixel(464, 360, clBlack);
    whole.Pen.Color = clWhite;
    whole.Rectangle(0, 0, 465, 361);
    EXPECT_TRUE(BlackPixels(whole).empty());
}

TEST(Canvas, RectanglePartlyOutsidePaintsOnlyItsPixelsInside) {
    struct Case {
        const char* where;
        int x1, y1, x2, y2;
    };
    // On a surface of 8 by 6.
    const Case cases[] = {
        {"across the left edge", -3, 1, 4, 5},
        {"across the right edge", 5, 1, 11, 5},
        {"across the top edge", 2, -3, 6, 3},
        {"across the bottom edge", 2, 3, 6, 9},
        {"over the top left corner", -3, -3, 3, 3},
        {"over the top right corner", 5, -2, 11, 3},
        {"over the bottom left corner", -2, 4, 3, 10},
        {"over the bottom right corner", 5, 4, 12, 9},
        {"around the whole surface", -2, -2, 10, 8},
        {"wholly to the left", -9, 1, -1, 5},
        {"wholly below", 1, 7, 5, 12},
    };
    for (const Case& r : cases) {
        TCanvas c(8, 6);
        c.Pen.Color = clBlack;
        c.Brush.Color = clRed;
        c.Rectangle(r.x1, r.y1, r.x2, r.y2);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2;
                const bool edge = inside && (x == r.x1 || x == r.x2 - 1 || y == r.y1 || y == r.y2 - 1);
                const TColor want = !inside ? clWhite : edge ? clBlack : clRed;
                ASSERT_EQ(c.Pixel(x, y), want) << r.where << " at " << x << "," << y;
            }
        }
    }
}

TEST(Canvas, FloodFillIsFourWayAndHeldByADiagonalOutline) {
    // A diamond drawn with sloped lines: its pixels touch only at corners, yet the fill stays in.
    TCanvas c(21, 21);
    c.MoveTo(10, 2);
    c.LineTo(18, 10);
    c.LineTo(10, 18);
    c.LineTo(2, 10);
    c.LineTo(10, 2);
    c.Brush.Color = clRed;
    c.FloodFill(10, 10, clBlack, fsBorder);
    int red = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            if (c.Pixel(x, y) == clRed) {
                ++red;
                EXPECT_LT(std::abs(x - 10) + std::abs(y - 10), 8) << x << "," << y;
            }
    EXPECT_GT(red, 90);
    EXPECT_EQ(c.Pixel(0, 0), clWhite);

    // A start on the border colour paints nothing; a start outside paints nothing.
    TCanvas d(5, 5);
    d.SetPixel(2, 2, clBlack);
    d.Brush.Color = clRed;
    d.FloodFill(2, 2, clBlack, fsBorder);
    d.FloodFill(-1, 2, clBlack, fsBorder);
    d.FloodFill(5, 0, clBlack, fsBorder);
    EXPECT_EQ(d.Pixel(0, 0), clWhite);
}

// fsSurface paints the pixels of the given colour that are reachable through that colour alone:
// any other colour stops it, and a start on another colour paints nothing.
TEST(Canvas, FloodFillOfASurfaceColourPaintsOnlyItsConnectedRegion) {
    const std::vector<std::string> before = {
        "ggggbbbb",  //
        "g..gb..b",  //
        "g..gb..b",  //
        "ggggbbbb",  //
        "........",  //
    };
    const std::vector<std::string> after = {
        "rrrrbbbb",  //
        "r..rb..b",  //
        "r..rb..b",  //
        "rrrrbbbb",  //
        "........",  //
    };
    auto colour = [](char k) {
        return k == 'g' ? RGB(150, 150, 150) : k == 'b' ? clBlack : k == 'r' ? clRed : clWhite;
    };
    TCanvas c(8, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) c.SetPixel(x, y, colour(before[y][x]));
    c.Brush.Color = clRed;
    c.FloodFill(1, 1, RGB(150, 150, 150), fsSurface);  // a white pixel: nothing
    c.FloodFill(0, 0, RGB(150, 150, 150), fsSurface);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(c.Pixel(x, y), colour(after[y][x])) << x << "," << y;
}

TEST(Canvas, FloodFillCoversLargeRegionsAndPixelsAlreadyInTheBrushColour) {
    TCanvas c(1000, 1000);
    c.SetPixel(500, 500, clRed);
    c.Brush.Color = clRed;
    c.FloodFill(0, 0, clBlack, fsBorder);
    for (int y = 0; y < 1000; y += 37)
        for (int x = 0; x < 1000; x += 41) ASSERT_EQ(c.Pixel(x, y), clRed);
    // Black brush over a black border: the fill ends when the region is painted.
    TCanvas t(10, 10);
    t.Rectangle(0, 0, 10, 10);
    t.Brush.Color = clBlack;
    t.FloodFill(5, 5, clBlack, fsBorder);
    EXPECT_EQ(BlackPixels(t).size(), 100u);
}

// A text's glyph mask is painted over its whole cell: coverage of at least half in exactly the
// font colour, the rest in the brush colour, nothing beyond the surface; the pen moves to the
// cell's right end.
TEST(Canvas, GlyphsArePaintedInExactlyTheFontColourOverAnOpaqueCell) {
    const GlyphMask mask{3, 2, {0, 127, 128, 255, 1, 200}};
    struct Case {
        int x, y;
        std::vector<std::string> shown;  // '#' font colour, '-' brush colour, '.' untouched
    };
    const Case cases[] = {
        {1, 1, {".....", ".--#.", ".#-#.", "....."}},
        {-1, 0, {"-#...", "-#...", ".....", "....."}},
        {3, 3, {".....", ".....", ".....", "...--"}},
    };
    for (const Case& c : cases) {
        TCanvas canvas(5, 4);
        canvas.Font.Color = RGB(1, 2, 3);
        canvas.Brush.Color = clMenu;
        canvas.DrawGlyphs(c.x, c.y, mask);
        std::vector<std::string> shown;
        for (int y = 0; y < 4; ++y) {
            std::string row;
            for (int x = 0; x < 5; ++x) {
                const TColor p = canvas.Pixel(x, y);
                row += p == RGB(1, 2, 3) ? '#' : p == ColorToRGB(clMenu) ? '-' : p == clWhite ? '.' : '?';
            }
            shown.push_back(row);
        }
        EXPECT_EQ(shown, c.shown) << c.x << ", " << c.y;
        EXPECT_EQ(canvas.PenPos(), (TPoint{c.x + 3, c.y}));
    }
    // A changed surface asks to be shown again; an empty text changes nothing but the pen.
    TCanvas canvas(5, 4);
    int changes = 0;
    canvas.SetOnChange([&] { ++changes; });
    canvas.DrawGlyphs(0, 0, GlyphMask{0, 13, {}});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(canvas.PenPos(), (TPoint{0, 0}));
    canvas.DrawGlyphs(0, 0, mask);
    EXPECT_EQ(changes, 1);
}

// A font height follows the screen's resolution as a layout's edges do: rounded half away from
// zero, the sign kept.
TEST(Canvas, FontHeightsScaleByTheScreensResolution) {
    struct Case {
        int height, from, to, scaled;
    };
    const Case cases[] = {
        {-11, 96, 96, -11}, {-11, 96, 120, -14}, {11, 96, 120, 14},  {-10, 96, 144, -15},
        {-1, 96, 144, -2},  {1, 96, 144, 2},     {13, 96, 72, 10},   {-13, 96, 72, -10},
        {0, 96, 120, 0},    {-11, 0, 120, -11},  {-11, 120, 96, -9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontHeightAt(c.height, c.from, c.to), c.scaled) << c.height << " " << c.from << "->" << c.to;
}
