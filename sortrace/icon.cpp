// The program's icon, a small picture of what its window shows: bars in rising order.

#include "platform/canvas.h"

namespace sortrace {

void DrawIcon(vcl::TCanvas& c) {
    for (int i = 0; i < 12; ++i) {
        c.Brush.Color = i % 2 ? vcl::RGB(60, 90, 160) : vcl::RGB(90, 130, 210);
        c.Rectangle(6 + i * 4, 56 - i * 4, 10 + i * 4, 58);
    }
}

}  // namespace sortrace
