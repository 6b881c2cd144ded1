#include "ridgeline/core.h"

#include "platform/rtl.h"

namespace ridgeline {

using rtl::Round;
using rtl::WrapAdd;
using rtl::WrapSub;

void Displace(vcl::TCanvas& canvas, TPoint P, TPoint Q, TDepth Depth, const DisplaceObserver* observer) {
    if (Depth == 0) {
        canvas.MoveTo(P.x, P.y);
        canvas.LineTo(Q.x, Q.y);
        if (observer && observer->segment) observer->segment(P, Q);
        return;
    }
    --Depth;
    TPoint M;
    M.x = Round(static_cast<double>(WrapAdd(P.x, Q.x)) * 0.5);
    // Exactly one draw per midpoint, after M.x, even where the stretch has no width: the lines of
    // later presses depend on how many draws came before.
    const double r = rtl::Random();
    // Every term is exact in double precision for these coordinates, so a half is seen as a half
    // and goes to the even neighbour in the single rounding.
    const double exact =
        (r - 0.5) * static_cast<double>(WrapSub(Q.x, P.x)) + static_cast<double>(WrapAdd(P.y, Q.y)) * 0.5;
    M.y = Round(exact);
    if (observer && observer->midpoint) observer->midpoint({P, Q, r, exact, M});
    Displace(canvas, P, M, Depth, observer);
    Displace(canvas, M, Q, Depth, observer);
}

void DrawRidge(vcl::TCanvas& canvas, int32_t clientWidth, const DisplaceObserver* observer) {
    const TPoint P{0, 100};
    const TPoint Q{WrapSub(clientWidth, 1), 200};
    Displace(canvas, P, Q, kTopDepth, observer);
}

}  // namespace ridgeline
