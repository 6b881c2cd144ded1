// Text on the drawing surface: the toolkit's font engine draws the text as a glyph mask
// (platform/backend.h), and the surface paints the text's cell from it (DrawGlyphs), so text on
// the surface holds no blended colours.

#include "platform/backend.h"
#include "platform/canvas.h"

namespace vcl {

TSize TCanvas::TextExtent(std::string_view text) const {
    const GlyphMask mask = Backend().RasterizeText(Font, text);
    return {mask.width, mask.height};
}

void TCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    DrawGlyphs(x, y, Backend().RasterizeText(Font, text));
    if (onText_) onText_(text);
}

}  // namespace vcl
