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
}

// Text that runs past an edge is cut off there: the surface shows what a surface large enough
// shows of the same place, and nothing spills onto other rows or columns.
TEST(CanvasText, TextPastAnEdgeIsCutOffNotWrapped) {
    const TSize extent = TCanvas(1, 1).TextExtent("167865");
    struct Case {
        const char* name;
        int x, y;
    };
    for (const Case& c :
         {Case{"right", 40 - extent.cx / 2, 2}, Case{"bottom", 2, 30 - extent.cy / 2}, Case{"left", -extent.cx / 2, 2},
          Case{"top", 2, -extent.cy / 2}, Case{"far outside", -2147483647, 5}}) {
        SCOPED_TRACE(c.name);
        TCanvas small(40, 30);
        small.TextOut(c.x, c.y, "167865");
        // The same text on a surface that reaches past all four edges by the text's size.
        const int mx = extent.cx + 1, my = extent.cy + 1;
        TCanvas large(40 + 2 * mx, 30 + 2 * my);
        if (c.x > -1000000) large.TextOut(c.x + mx, c.y + my, "167865");
        int ink = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(small.Pixel(x, y), large.Pixel(x + mx, y + my)) << x << "," << y;
                ink += small.Pixel(x, y) == clBlack;
            }
        }
        if (c.x > -1000000) {
            EXPECT_GT(ink, 0) << "part of the text shows";
        }
    }
}
