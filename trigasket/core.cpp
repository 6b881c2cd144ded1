/*
 * Draws the figure by depth-first recursion: DrawSierpinski sets the brush and starts Subdivide on
 * the large triangle, which splits down to depth 0, where the leaves are drawn. Subdivide sets
 * neither brush nor pen, so both must be right beforehand.
 */
#include "trigasket/core.h"

#include "platform/rtl.h"

#include <cmath>

namespace trigasket {

using rtl::Round;
using rtl::WrapAdd;

namespace {

// Halves go to the even neighbour, which keeps the figure symmetric about x = 365.
int32_t Half(int32_t a, int32_t b) { return Round(static_cast<double>(WrapAdd(a, b)) * 0.5); }

}  // namespace

// sqrt(3) * 730 * 0.5 is about 632.2, so the apex is at (365, 632).
Triangle StartTriangle() { return {0, 0, kSide, 0, kSide / 2, rtl::Trunc(std::sqrt(3.0) * kSide * 0.5)}; }

vcl::TPoint Centre(const Triangle& t) {
    // A third of an integer is never exactly a half, so no tie arises here.
    const double third = 1.0 / 3.0;
    return {Round(static_cast<double>(WrapAdd(WrapAdd(t.X1, t.X2), t.X3)) * third),
            Round(static_cast<double>(WrapAdd(WrapAdd(t.Y1, t.Y2), t.Y3)) * third)};
}

void Subdivide(vcl::TCanvas& canvas, Triangle T, TDepth Depth, const SubdivideObserver* observer) {
    if (observer && observer->call) observer->call(T, Depth);
    if (Depth == 0) {
        const vcl::TPoint c = Centre(T);
        // Each vertex is painted by the line that leaves it, so the outline is closed.
        canvas.MoveTo(T.X1, T.Y1);
        canvas.LineTo(T.X2, T.Y2);
        canvas.LineTo(T.X3, T.Y3);
        canvas.LineTo(T.X1, T.Y1);
        // The fill spreads until it meets black, so the closed outline has to be there first.
        canvas.FloodFill(c.x, c.y, vcl::clBlack, vcl::fsBorder);
        if (observer && observer->leaf) observer->leaf(T, c);
        return;
    }
    // Depth is unsigned; the return above keeps 0 from wrapping to 255.
    --Depth;
    const int32_t m12x = Half(T.X1, T.X2), m12y = Half(T.Y1, T.Y2);
    const int32_t m23x = Half(T.X2, T.X3), m23y = Half(T.Y2, T.Y3);
    const int32_t m13x = Half(T.X1, T.X3), m13y = Half(T.Y1, T.Y3);
    Subdivide(canvas, {T.X1, T.Y1, m12x, m12y, m13x, m13y}, Depth, observer);
    Subdivide(canvas, {m12x, m12y, T.X2, T.Y2, m23x, m23y}, Depth, observer);
    Subdivide(canvas, {m13x, m13y, m23x, m23y, T.X3, T.Y3}, Depth, observer);
}

void DrawSierpinski(vcl::TCanvas& canvas, const SubdivideObserver* observer) {
    const Triangle start = StartTriangle();
    canvas.Brush.Color = vcl::clBlack;
    Subdivide(canvas, start, kTopDepth, observer);
}

}  // namespace trigasket
