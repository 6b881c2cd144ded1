#pragma once
// inkpour's window for its window tests: presses on the picture as a user makes them, and the
// count text as a fresh surface draws it.

#include "inkpour/core.h"
#include "inkpour/window.h"
#include "testsupport/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inkpour::tests {

using namespace vcl;

constexpr TColor kGrey = 0x969696;
constexpr int kImageWidth = 465;
constexpr int kImageHeight = 361;

struct Point {
    int x, y;
};

// A copy of a surface that can take the same drawing operations as the image's.
inline TCanvas CopyOf(const TCanvas& source) {
    TCanvas copy(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) copy.SetPixel(x, y, source.Pixel(x, y));
    }
    return copy;
}

// The count text as a fresh surface draws it: black glyphs on a white box of the text's extent.
inline TCanvas TextAlone(const std::string& text) {
    TCanvas probe(1, 1);
    const TSize extent = probe.TextExtent(text);
    TCanvas alone(extent.cx, extent.cy);
    alone.TextOut(0, 0, text);
    return alone;
}

// Whether the box at (x, y) on the surface, cut off at its edges, shows exactly the given text.
inline ::testing::AssertionResult ShowsText(const TCanvas& canvas, int x, int y, const std::string& text) {
    const TCanvas alone = TextAlone(text);
    int glyphPixels = 0;
    for (int gy = 0; gy < alone.Height(); ++gy) {
        for (int gx = 0; gx < alone.Width(); ++gx) {
            const TColor want = alone.Pixel(gx, gy);
            if (want != clBlack && want != clWhite) return ::testing::AssertionFailure() << "text not black on white";
            glyphPixels += want == clBlack;
            const int sx = x + gx, sy = y + gy;
            if (sx < 0 || sy < 0 || sx >= canvas.Width() || sy >= canvas.Height()) continue;
            if (canvas.Pixel(sx, sy) != want) {
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" not shown at (" << x << ", " << y << "): pixel (" << sx << ", " << sy
                       << ") is " << std::hex << canvas.Pixel(sx, sy) << ", not " << want;
            }
        }
    }
    if (glyphPixels == 0) return ::testing::AssertionFailure() << "the text has no glyph pixels";
    return ::testing::AssertionSuccess();
}

class InkpourWindow : public testsupport::DrivenWindow<TForm1> {
protected:
    void Press(TMouseButton button, int x, int y) {
        ui.Mouse(*form->Image1, x, y, button, true);
        ui.Mouse(*form->Image1, x, y, button, false);
    }
    void Polyline(const std::vector<Point>& points) {
        for (const Point& p : points) Press(mbLeft, p.x, p.y);
    }
    TCanvas& Surface() { return form->Image1->Canvas(); }

    // A closed rectangle with corners (20, 20) and (120, 100), filled from inside: 99 x 79 pixels.
    void FillRectangleOutline() {
        Polyline({{20, 20}, {120, 20}, {120, 100}, {20, 100}, {20, 20}});
        Press(mbRight, 60, 60);
    }
    static bool InRectangle(int x, int y) { return x >= 20 && x <= 120 && y >= 20 && y <= 100; }
    static bool OnOutline(int x, int y) { return InRectangle(x, y) && (x == 20 || x == 120 || y == 20 || y == 100); }
};

}  // namespace inkpour::tests
