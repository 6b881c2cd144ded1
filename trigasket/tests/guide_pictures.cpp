// The teacher's guide's pictures of the subdivision at work: the figure after one, two and three
// levels, drawn by the window's own Subdivide on a white surface as large as the figure.

#include "suite/programs.h"
#include "trigasket/core.h"

#include <string>

namespace trigasket {

void DrawGuidePictures(const GuidePictureSaver& save) {
    const Triangle start = StartTriangle();
    for (const TDepth depth : {TDepth{1}, TDepth{2}, TDepth{3}}) {
        vcl::TCanvas canvas(start.X2 + 1, start.Y3 + 1);
        canvas.Brush.Color = vcl::clBlack;
        Subdivide(canvas, start, depth);
        save("trigasket-depth" + std::to_string(depth), canvas);
    }
}

}  // namespace trigasket
