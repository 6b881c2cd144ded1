#include "platform/canvas.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(CanvasText, TextIsExactFontColourOnAnOpaqueBrushBox) {
    TCanvas c(80, 30);
    c.SetPixel(5, 5, RGB(150, 150, 150));
    c.MoveTo(1, 1);
    c.LineTo(70, 20);
    const TSize extent = c.TextExtent("167865");
    EXPECT_EQ(extent.cy, 13);
    EXPECT_GT(extent.cx, 20);
    c.TextOut(3, 4, "167865");
    EXPECT_EQ(c.PenPos(), (TPoint{3 + extent.cx, 4}));
    int ink = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool inBox = x >= 3 && x < 3 + extent.cx && y >= 4 && y < 4 + extent.cy;
            const TColor p = c.Pixel(x, y);
            if (inBox) {
                EXPECT_TRUE(p == clBlack || p == clWhite) << "blended colour at " << x << "," << y;
                ink += p == clBlack;
            }
        }
    }
    EXPECT_GT(ink, 20);
    // Text at the edge is cut off, not wrapped; text far outside changes nothing.
    TCanvas e(10, 10);
    e.TextOut(-2147483647, 5, "0");
    e.TextOut(5, 5, "167865");
    EXPECT_EQ(e.Pixel(0, 0), clWhite);
}
