// The program's icon, a small picture of what its window shows: an outline filled grey.

#include "platform/canvas.h"

namespace inkpour {

void DrawIcon(vcl::TCanvas& c) {
    c.MoveTo(10, 14);
    c.LineTo(50, 8);
    c.LineTo(54, 50);
    c.LineTo(14, 54);
    c.LineTo(10, 14);
    c.Brush.Color = vcl::RGB(150, 150, 150);
    c.FloodFill(30, 30, vcl::clBlack, vcl::fsBorder);
}

}  // namespace inkpour
