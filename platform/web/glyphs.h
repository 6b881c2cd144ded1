#pragma once
// The text on a drawing surface in the browser, drawn from glyphs the Linux build drew: the
// browser's own font engine shapes other pixels even from the same font, and a surface must show
// the same pixels on every system. glyph_table.inc holds each glyph of the fonts the programs
// draw with as the Linux build draws it, and platform/tests/web_glyphs_test.cpp holds the table
// against that build's own font engine (and writes it again with UPDATE_GOLDEN=1).

#include "platform/backend.h"
#include "platform/canvas.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vcl::web {

// One glyph: the character, how far it advances the pen, and its rows from the top of the text's
// cell, '#' where it inks and '.' where not, each as wide as the advance.
struct Glyph {
    char32_t code;
    int advance;
    std::vector<std::string_view> rows;
};

// A font as a surface's TFont names it, and its glyphs.
struct GlyphFont {
    std::string_view name;
    int size;           // points
    int pixelsPerInch;  // the resolution the glyphs were drawn at
    int height;         // of the text's cell
    std::vector<Glyph> glyphs;
};

// Every font of the table.
const std::vector<GlyphFont>& GlyphFonts();

// The text's glyph mask from the table: its glyphs side by side, each at the pen position the ones
// before it advanced to. Nothing where the font or a character of the text is not in the table.
std::optional<GlyphMask> TableText(const TFont& font, std::string_view text);

}  // namespace vcl::web
