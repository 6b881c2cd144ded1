#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <vector>

#ifdef _WIN32
#include <windows.h>
#undef TextOut
#endif

using namespace vcl;

namespace {

// Which pixels of a surface have the given colour, row by row.
std::vector<std::string> Mask(const TCanvas& c, TColor color) {
    std::vector<std::string> rows;
    for (int y = 0; y < c.Height(); ++y) {
        std::string row;
        for (int x = 0; x < c.Width(); ++x) row += c.Pixel(x, y) == color ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// The text's cell, TextExtent's width by its height, is painted: glyph pixels in exactly the font
// colour, all others in the brush colour; nothing outside the cell changes.
TEST(CanvasText, TextIsExactFontColourOnAnOpaqueBrushBox) {
    struct Case {
        TColor font, brush;
    };
    for (const Case& colours : {Case{clWindowText, clWhite}, Case{RGB(200, 30, 60), RGB(20, 120, 220)}}) {
        SCOPED_TRACE(colours.font);
        TCanvas c(80, 30);
        c.SetPixel(5, 5, RGB(150, 150, 150));
        c.MoveTo(1, 1);
        c.LineTo(70, 20);
        const TCanvas before = c;
        c.Font.Color = colours.font;
        c.Brush.Color = colours.brush;
        const TSize extent = c.TextExtent("167865");
        EXPECT_EQ(extent.cy, 13);
        EXPECT_GT(extent.cx, 20);
        c.TextOut(3, 4, "167865");
        EXPECT_EQ(c.PenPos(), (TPoint{3 + extent.cx, 4}));
        const TColor ink = ColorToRGB(colours.font);
        int inked = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 80; ++x) {
                const bool inBox = x >= 3 && x < 3 + extent.cx && y >= 4 && y < 4 + extent.cy;
                const TColor p = c.Pixel(x, y);
                if (inBox) {
                    ASSERT_TRUE(p == ink || p == colours.brush) << "blended colour " << p << " at " << x << "," << y;
                    inked += p == ink;
                } else {
                    ASSERT_EQ(p, before.Pixel(x, y)) << "outside the cell at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(inked, 20);
    }
}

// "č" is drawn as its "c" with the caron above, however the user's locale encodes text: the
// letter is not dropped or drawn as another.
TEST(CanvasText, CzechLetterIsItsBaseLetterUnderACaron) {
#ifdef _WIN32
    // Where the ANSI code page has the letter, any font would draw it; scripts/test-windows.sh runs
    // this under el_GR, whose code page 1253 lacks it.
    char narrow[4];
    BOOL lost = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"\u010D", 1, narrow, sizeof narrow, nullptr, &lost);
    ASSERT_TRUE(lost) << "the user's code page " << GetACP() << " has the letter, so this case shows nothing";
#endif
    TCanvas base(20, 16), letter(20, 16);
    ASSERT_EQ(letter.TextExtent("č").cx, base.TextExtent("c").cx);
    base.TextOut(0, 0, "c");
    letter.TextOut(0, 0, "č");
    const std::vector<std::string> c = Mask(base, clBlack), caron = Mask(letter, clBlack);
    size_t top = 0;
    while (top < c.size() && c[top].find('#') == std::string::npos) ++top;
    ASSERT_LT(top, c.size()) << "the \"c\" has no ink";
    bool above = false;
    for (size_t y = 0; y < top; ++y) above = above || caron[y].find('#') != std::string::npos;
    EXPECT_TRUE(above) << "no caron";
    for (size_t y = top; y < c.size(); ++y) EXPECT_EQ(caron[y], c[y]) << "row " << y << " differs from the \"c\"";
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
