#pragma once
// Every registered program's icon as its menu entry and its Windows resource show it: the
// program's picture (its icon.cpp) inside a grey frame, drawn afresh at each size asked for, so
// that the small ones are drawn for their few pixels instead of shrunk from a large one. Drawn on
// the canvas alone, for the tool that writes the icons (make_icons.cpp).

#include "platform/canvas.h"
#include "suite/icons.h"

#include <vector>

namespace icons {

inline void Frame(vcl::TCanvas& c) {
    c.Pen.Color = vcl::RGB(90, 90, 90);
    c.Brush.Color = vcl::clWhite;
    c.Rectangle(0, 0, c.Width(), c.Height());
    c.Pen.Color = vcl::clBlack;
}

// Calls save(name, pictures) once for every registered program, with its icon drawn at each of
// the sizes, in their order.
template <class Save>
void DrawEach(const std::vector<int>& sizes, Save&& save) {
#define ICON(name)                                                    \
    {                                                                 \
        std::vector<vcl::TCanvas> pictures;                           \
        for (const int size : sizes) {                                \
            vcl::TCanvas& canvas = pictures.emplace_back(size, size); \
            Frame(canvas);                                            \
            name::DrawIcon(canvas);                                   \
        }                                                             \
        save(#name, pictures);                                        \
    }
    SUITE_ICONS(ICON)
#undef ICON
}

}  // namespace icons
