/*
 * Builds a text's coverage mask from a fixed table of glyphs. TableText picks the font, decodes
 * the text into characters, finds a glyph for each while adding up the width, and then copies the
 * glyphs side by side. It is all or nothing: on any miss it returns no mask, and RasterizeText
 * turns to the browser's engine.
 */
#include "platform/web/glyphs.h"

#include <string>

namespace vcl::web {

namespace {

// The characters of a UTF-8 text; nothing where it is not valid UTF-8.
std::optional<std::u32string> Decode(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return std::nullopt;
        // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1: C3 & 1F gives 3, and
        // (3 << 6) | 29 gives E9, the letter é.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

const std::vector<GlyphFont>& GlyphFonts() {
    static const std::vector<GlyphFont> fonts = {
#include "platform/web/glyph_table.inc"
    };
    return fonts;
}

std::optional<GlyphMask> TableText(const TFont& font, std::string_view text) {
    const GlyphFont* table = nullptr;
    for (const GlyphFont& f : GlyphFonts()) {
        // All three must match exactly, as the glyphs are never scaled.
        if (f.name == font.Name && f.size == font.Size && f.pixelsPerInch == font.PixelsPerInch) table = &f;
    }
    const std::optional<std::u32string> chars = Decode(text);
    if (!table || !chars) return std::nullopt;
    std::vector<const Glyph*> glyphs;
    int width = 0;
    for (const char32_t c : *chars) {
        const Glyph* found = nullptr;
        for (const Glyph& g : table->glyphs) {
            if (g.code == c) found = &g;
        }
        if (!found) return std::nullopt;
        glyphs.push_back(found);
        width += found->advance;
    }
    // An empty text gives a mask of width 0 with the font's full height.
    GlyphMask mask{width, table->height, std::vector<uint8_t>(static_cast<size_t>(width) * table->height, 0)};
    int pen = 0;
    for (const Glyph* g : glyphs) {
        for (size_t y = 0; y < g->rows.size() && static_cast<int>(y) < table->height; ++y) {
            const std::string_view row = g->rows[y];
            for (size_t x = 0; x < row.size() && static_cast<int>(x) < g->advance; ++x) {
                // With advances 7 and 8 the width is 15, so the second glyph's pixel at x 2, y 1
                // lands at 15 + 7 + 2 = 24. The loop limits keep each glyph inside its own advance
                // and the cell.
                if (row[x] == '#') mask.coverage[y * static_cast<size_t>(width) + static_cast<size_t>(pen) + x] = 255;
            }
        }
        pen += g->advance;
    }
    return mask;
}

}  // namespace vcl::web
