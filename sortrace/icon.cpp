// The program's icon, a small picture of what its window shows: bars in rising order, fewer on the
// small icons, so that each stays a bar of its own.

#include "platform/canvas.h"

#include <algorithm>

namespace sortrace {

void DrawIcon(vcl::TCanvas& c) {
    const int size = c.Width();
    const int bars = std::clamp(size / 5, 4, 12);
    const int left = size / 10, right = size - size / 10, bottom = size - size / 10, top = size / 8;
    for (int i = 0; i < bars; ++i) {
        c.Brush.Color = i % 2 ? vcl::RGB(60, 90, 160) : vcl::RGB(90, 130, 210);
        const int x = left + i * (right - left) / bars;
        const int next = left + (i + 1) * (right - left) / bars;
        c.Rectangle(x, bottom - (i + 1) * (bottom - top) / bars, next, bottom + 1);
    }
}

}  // namespace sortrace
