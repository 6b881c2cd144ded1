// The program's icon, a small picture of what its window shows: a ridge line.

#include "platform/canvas.h"

namespace ridgeline {

void DrawIcon(vcl::TCanvas& c) {
    const int ys[] = {40, 30, 34, 18, 26, 12, 22, 30, 20, 28, 36, 32, 44};
    c.MoveTo(2, ys[0]);
    for (int i = 1; i < 13; ++i) c.LineTo(2 + i * 5, ys[i]);
}

}  // namespace ridgeline
