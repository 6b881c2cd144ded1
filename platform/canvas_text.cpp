// Text on the drawing surface: the toolkit's font engine draws the text as a glyph mask
// (platform/backend.h), and the surface paints the text's cell from it, every glyph pixel in
// exactly the font colour and every other pixel in the brush colour, so text on the surface holds
// no blended colours.

#include "platform/backend.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cstdint>

namespace vcl {

TSize TCanvas::TextExtent(std::string_view text) const {
    const GlyphMask mask = Backend().RasterizeText(Font, text);
    return {mask.width, mask.height};
}

void TCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    const GlyphMask mask = Backend().RasterizeText(Font, text);
    penPos_ = {static_cast<int32_t>(std::min<int64_t>(int64_t{x} + mask.width, INT32_MAX)), y};
    if (mask.width <= 0 || mask.height <= 0) return;
    const uint32_t ink = ColorToWord(Font.Color);
    const uint32_t box = ColorToWord(Brush.Color);
    for (int gy = 0; gy < mask.height; ++gy) {
        const int64_t sy = int64_t{y} + gy;
        if (sy < 0 || sy >= height_) continue;
        const uint8_t* row = mask.coverage.data() + static_cast<size_t>(gy) * static_cast<size_t>(mask.width);
        for (int gx = 0; gx < mask.width; ++gx) {
            const int64_t sx = int64_t{x} + gx;
            if (sx < 0 || sx >= width_) continue;
            Put(static_cast<int32_t>(sx), static_cast<int32_t>(sy), row[gx] >= 128 ? ink : box);
        }
    }
    Touch();
    if (onText_) onText_(text);
}

}  // namespace vcl
