// The program's icon, a small picture of what its window shows: an outline filled grey.

#include "platform/canvas.h"

namespace inkpour {

void DrawIcon(vcl::TCanvas& c) {
    const int size = c.Width();
    // The outline's corners on a 64-pixel icon, placed in proportion on this one.
    const auto at = [size](int v) { return v * size / 64; };
    c.MoveTo(at(10), at(14));
    c.LineTo(at(50), at(8));
    c.LineTo(at(54), at(50));
    c.LineTo(at(14), at(54));
    c.LineTo(at(10), at(14));
    c.Brush.Color = vcl::RGB(150, 150, 150);
    c.FloodFill(size / 2, size / 2, vcl::clBlack, vcl::fsBorder);
}

}  // namespace inkpour
