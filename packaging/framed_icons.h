#pragma once
// Every registered program's icon as its menu entry and its Windows resource show it: the
// program's picture (its icon.cpp) inside a grey frame, 64 x 64 pixels. Drawn on the canvas alone,
// for the tools that write the icons (make_icons.cpp, shell/win32/make_icons.cpp).

#include "platform/canvas.h"
#include "suite/icons.h"

namespace icons {

constexpr int kSize = 64;

inline void Frame(vcl::TCanvas& c) {
    c.Pen.Color = vcl::RGB(90, 90, 90);
    c.Brush.Color = vcl::clWhite;
    c.Rectangle(0, 0, kSize, kSize);
    c.Pen.Color = vcl::clBlack;
}

// Calls save(canvas, name) once for every registered program, with its icon drawn on canvas.
template <class Save>
void DrawEach(Save&& save) {
#define ICON(name)                         \
    {                                      \
        vcl::TCanvas canvas(kSize, kSize); \
        Frame(canvas);                     \
        name::DrawIcon(canvas);            \
        save(canvas, #name);               \
    }
    SUITE_ICONS(ICON)
#undef ICON
}

}  // namespace icons
