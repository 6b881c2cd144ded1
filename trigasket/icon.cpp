// The program's icon, a small picture of what its window shows: a Sierpinski triangle.

#include "platform/canvas.h"

namespace trigasket {

namespace {

void Gasket(vcl::TCanvas& c, int x1, int y1, int x2, int y2, int x3, int y3, int depth) {
    if (depth == 0) {
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
        c.LineTo(x3, y3);
        c.LineTo(x1, y1);
        c.FloodFill((x1 + x2 + x3) / 3, (y1 + y2 + y3) / 3, vcl::clBlack, vcl::fsBorder);
        return;
    }
    const int ax = (x1 + x2) / 2, ay = (y1 + y2) / 2, bx = (x2 + x3) / 2, by = (y2 + y3) / 2;
    const int cx = (x1 + x3) / 2, cy = (y1 + y3) / 2;
    Gasket(c, x1, y1, ax, ay, cx, cy, depth - 1);
    Gasket(c, ax, ay, x2, y2, bx, by, depth - 1);
    Gasket(c, cx, cy, bx, by, x3, y3, depth - 1);
}

}  // namespace

void DrawIcon(vcl::TCanvas& c) {
    const int size = c.Width();
    const auto at = [size](int v) { return v * size / 64; };  // a 64-pixel icon's place, in proportion
    // As deep as leaves the smallest triangles six pixels wide, so that each is seen.
    int depth = 0;
    for (int side = at(56); side / 2 >= 6; side /= 2) ++depth;
    c.Brush.Color = vcl::clBlack;
    Gasket(c, at(4), at(6), at(60), at(6), at(32), at(54), depth);
}

}  // namespace trigasket
