#pragma once
// The Sierpinski figure: recursive subdivision of a triangle, leaves outlined and filled on a
// canvas. It does not create or show the surface; the window hands it the image's canvas.

#include "platform/canvas.h"

#include <cstdint>
#include <functional>

namespace trigasket {

// The vertices 1, 2 and 3 of a triangle in pixels of the surface.
struct Triangle {
    int32_t X1, Y1, X2, Y2, X3, Y3;
    friend bool operator==(const Triangle&, const Triangle&) = default;
};

// Subdivisions still to be made.
using TDepth = uint8_t;

constexpr TDepth kTopDepth = 5;
constexpr int32_t kSide = 730;

// What a test or tool may watch while the figure is drawn. Both are optional.
struct SubdivideObserver {
    // Every call of Subdivide, with the triangle and the depth it was given.
    std::function<void(const Triangle&, TDepth)> call;
    // Every leaf, after it has been outlined and filled, with the centre the fill started from.
    std::function<void(const Triangle&, vcl::TPoint)> leaf;
};

// Side 730 along the top edge, apex pointing down at height Trunc(sqrt(3) * 730 * 0.5).
Triangle StartTriangle();

// The integer nearest to the mean of the three vertices, per axis.
vcl::TPoint Centre(const Triangle& t);

// At depth 0 outlines the triangle with the pen and flood-fills it from its centre with the
// brush; otherwise splits it at its rounded edge midpoints and recurses into the three corner
// triangles, leaving the middle one untouched.
void Subdivide(vcl::TCanvas& canvas, Triangle T, TDepth Depth, const SubdivideObserver* observer = nullptr);

// One press of "Draw" once the canvas exists: black brush, then the start triangle to depth 5.
void DrawSierpinski(vcl::TCanvas& canvas, const SubdivideObserver* observer = nullptr);

}  // namespace trigasket
