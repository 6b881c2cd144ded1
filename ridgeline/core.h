#pragma once
// The ridge line: recursive midpoint displacement drawn as segments on a canvas. It does not
// create or show the surface nor read the window; the caller hands it the canvas and the width.

#include "platform/canvas.h"

#include <cstdint>
#include <functional>

namespace ridgeline {

using vcl::TPoint;

// Halvings still to be made.
using TDepth = uint8_t;

constexpr TDepth kTopDepth = 10;

// One displaced midpoint, as it was computed from the stretch's ends P and Q.
struct Midpoint {
    TPoint left;   // P
    TPoint right;  // Q
    double draw;   // r, the draw of Random for this midpoint
    double exact;  // the height before rounding
    TPoint point;  // M, the displaced midpoint
};

// What a test or tool may watch while a line is drawn. Both are optional.
struct DisplaceObserver {
    std::function<void(const Midpoint&)> midpoint;
    // Every segment, after it has been drawn by MoveTo to its left end and LineTo to its right.
    std::function<void(TPoint from, TPoint to)> segment;
};

// At depth 0 draws P to Q; otherwise moves the midpoint of P and Q up or down by a random share
// of the stretch's width (one Random draw per midpoint) and recurses into the left half, then
// the right.
void Displace(vcl::TCanvas& canvas, TPoint P, TPoint Q, TDepth Depth, const DisplaceObserver* observer = nullptr);

// One press of "Start": from (0, 100) to (clientWidth - 1, 200), ten halvings deep.
void DrawRidge(vcl::TCanvas& canvas, int32_t clientWidth, const DisplaceObserver* observer = nullptr);

}  // namespace ridgeline
