// The surface's text in the browser: from the glyphs the Linux build drew (glyphs.h), so a surface
// holds the same pixels as on Linux; a text the table lacks is drawn by the browser's font engine
// instead, every pixel it covers at least half a glyph pixel.

#include "platform/backend.h"
#include "platform/web/glyphs.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

// clang-format off
// The text in DejaVu Sans at the pixel size given, as the browser draws it: malloc'ed bytes, the
// width and the height as two 32-bit words first, then one coverage byte per pixel.
EM_JS(uint8_t*, suite_rasterize, (const char* text, int length, int pixels), {
    return Suite.rasterize(Suite.utf8(text, length), pixels);
});
// clang-format on

namespace vcl {

namespace web {

namespace {

// The font's size in pixels, as the Linux build takes it (platform/qt/fonts.cpp): the points at 96
// pixels per inch, at least 11 pixels for the 8-point "MS Sans Serif" (whose text is 13 pixels
// high), then scaled to the screen's resolution.
int PixelSize(const TFont& font) {
    int pixels = (font.Size * 96 + 36) / 72;
    if (font.Name == "MS Sans Serif" && pixels < 11) pixels = 11;
    if (pixels <= 0) pixels = 11;
    return (pixels * font.PixelsPerInch + 48) / 96;
}

class WebPlatform final : public NativePlatform {
public:
    GlyphMask RasterizeText(const TFont& font, std::string_view text) const override {
        if (std::optional<GlyphMask> table = TableText(font, text)) return *std::move(table);
        uint8_t* bytes = suite_rasterize(text.data(), static_cast<int>(text.size()), PixelSize(font));
        const auto* words = reinterpret_cast<const uint32_t*>(bytes);
        GlyphMask mask{static_cast<int>(words[0]), static_cast<int>(words[1]), {}};
        mask.coverage.assign(bytes + 8, bytes + 8 + static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
        std::free(bytes);
        return mask;
    }
};

}  // namespace

}  // namespace web

NativePlatform& Backend() {
    static web::WebPlatform platform;
    return platform;
}

}  // namespace vcl
