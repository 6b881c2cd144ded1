// The program's icon, a small picture of what its window shows: its two results' names, D(a,b)
// and n(a,b); below 48 pixels, where those would be too small to read, only D and n.

#include "platform/canvas.h"

#include <utility>

namespace gcdlcm {

void DrawIcon(vcl::TCanvas& c) {
    const int size = c.Width();
    // A font that takes every size, where the window's own font keeps a smallest one.
    c.Font.Name = "Tahoma";
    if (size < 48) {
        // Half the icon's height, or less where the font's letters are wide.
        c.Font.Size = size * 3 / 8;
        while (c.Font.Size > 4 && c.TextExtent("D n").cx > size - 4) --c.Font.Size;
        const vcl::TSize text = c.TextExtent("D n");
        c.TextOut((size - text.cx) / 2, (size - text.cy) / 2, "D n");
        return;
    }
    c.Font.Size = size * 3 / 20;  // a fifth of the icon's height per line
    for (const auto& [line, row] : {std::pair{"D(a,b)", 0}, std::pair{"n(a,b)", 1}}) {
        const vcl::TSize text = c.TextExtent(line);
        c.TextOut((size - text.cx) / 2, size / 2 - text.cy + row * (text.cy + size / 16) - size / 32, line);
    }
}

}  // namespace gcdlcm
