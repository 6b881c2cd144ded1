// The program's icon, a small picture of what its window shows: a ridge line over grey ground. On
// the small icons every other point is left out, so that the line stays a ridge and not a blur.

#include "platform/canvas.h"

namespace ridgeline {

void DrawIcon(vcl::TCanvas& c) {
    const int size = c.Width();
    const auto at = [size](int v) { return v * size / 64; };  // a 64-pixel icon's place, in proportion
    const int ys[] = {40, 30, 34, 18, 26, 12, 22, 30, 20, 28, 36, 32, 44};
    const int step = size < 32 ? 2 : 1;
    c.MoveTo(at(2), at(ys[0]));
    for (int i = step; i < 13; i += step) c.LineTo(at(2 + i * 5), at(ys[i]));
    // Down the right edge, along the bottom and up the left edge: the ground under the ridge.
    c.LineTo(at(62), size - 3);
    c.LineTo(at(2), size - 3);
    c.LineTo(at(2), at(ys[0]));
    c.Brush.Color = vcl::RGB(170, 170, 170);
    c.FloodFill(at(32), size - 4, vcl::clBlack, vcl::fsBorder);
}

}  // namespace ridgeline
