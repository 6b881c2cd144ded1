// The program's icon, a small picture of what its window shows: its two results' names.

#include "platform/canvas.h"

namespace gcdlcm {

void DrawIcon(vcl::TCanvas& c) {
    c.TextOut(8, 14, "D(a,b)");
    c.TextOut(8, 34, "n(a,b)");
}

}  // namespace gcdlcm
