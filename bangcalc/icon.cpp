// The program's icon, a small picture of what its window shows: n!, as large as the icon allows.

#include "platform/canvas.h"

namespace bangcalc {

void DrawIcon(vcl::TCanvas& c) {
    const int size = c.Width();
    // A font that takes every size, where the window's own font keeps a smallest one.
    c.Font.Name = "Tahoma";
    // Half the icon's height in pixels, in points of the 96-pixel inch the canvas measures with.
    c.Font.Size = size * 3 / 8;
    const vcl::TSize text = c.TextExtent("n!");
    c.TextOut((size - text.cx) / 2, (size - text.cy) / 2, "n!");
}

}  // namespace bangcalc
