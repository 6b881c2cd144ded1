// The teacher's guide's pictures of the displacement at work: the first line of a run after one,
// two, three and ten halvings, each from the generator's first draw, so each refines the one
// before, drawn by the window's own Displace. The line is drawn whole, also where it leaves the
// window's picture: 150 pixels lower on a surface 425 pixels wide, the client width whose line the
// guide follows. An even shift moves every rounded midpoint by exactly as much, halves included.

#include "platform/rtl.h"
#include "ridgeline/core.h"
#include "suite/programs.h"

#include <string>

namespace ridgeline {

void DrawGuidePictures(const GuidePictureSaver& save) {
    constexpr int32_t kShift = 150;
    for (const TDepth depth : {TDepth{1}, TDepth{2}, TDepth{3}, kTopDepth}) {
        vcl::TCanvas canvas(425, 200 + kShift + 15);
        const uint32_t seed = rtl::RandSeed();
        rtl::RandSeed() = 0;
        Displace(canvas, {0, 100 + kShift}, {424, 200 + kShift}, depth);
        rtl::RandSeed() = seed;
        save("ridgeline-depth" + std::to_string(depth), canvas);
    }
}

}  // namespace ridgeline
