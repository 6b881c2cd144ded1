// The program's icon, a small picture of what its window shows: n!.

#include "platform/canvas.h"

namespace bangcalc {

void DrawIcon(vcl::TCanvas& c) {
    c.Font.Size = 16;
    c.TextOut(16, 18, "n!");
}

}  // namespace bangcalc
