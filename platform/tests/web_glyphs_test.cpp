// The browser build's glyph table (platform/web/glyph_table.inc) against this build's own font
// engine: each glyph, and every text the programs write, pixel for pixel. With UPDATE_GOLDEN=1 it
// writes the table again from this build's drawing.

#include "platform/backend.h"
#include "platform/canvas.h"
#include "platform/web/glyphs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// What the browser's surfaces write: inkpour's count of filled pixels, in the surface's font.
constexpr char32_t kCharacters[] = U"0123456789-";
struct FontKey {
    const char* name;
    int size;
    int pixelsPerInch;
};
constexpr FontKey kFonts[] = {{"MS Sans Serif", 8, 96}};

TFont FontOf(const FontKey& key) {
    TFont font;
    font.Name = key.name;
    font.Size = key.size;
    font.PixelsPerInch = key.pixelsPerInch;
    font.Color = clBlack;
    return font;
}

// The text as this build's font engine draws it: 1 where a glyph pixel is, as the surface takes it.
struct Ink {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink;
};
Ink InkOf(const GlyphMask& mask) {
    Ink ink{mask.width, mask.height, {}};
    for (const uint8_t c : mask.coverage) ink.ink.push_back(c >= 128 ? 1 : 0);
    return ink;
}
Ink Drawn(const TFont& font, const std::string& text) { return InkOf(vcl::Backend().RasterizeText(font, text)); }

std::string Utf8(char32_t c) { return std::string(1, static_cast<char>(c)); }  // ASCII only

void WriteTable(const std::string& path) {
    std::ofstream out(path);
    out << "// Written by platform/tests/web_glyphs_test.cpp (UPDATE_GOLDEN=1) from the Linux build's own text.\n";
    for (const FontKey& key : kFonts) {
        const TFont font = FontOf(key);
        out << "{\"" << key.name << "\", " << key.size << ", " << key.pixelsPerInch << ", " << Drawn(font, "0").height
            << ",\n {\n";
        for (const char32_t* c = kCharacters; *c; ++c) {
            const Ink m = Drawn(font, Utf8(*c));
            out << "  {U'" << static_cast<char>(*c) << "', " << m.width << ", {\n";
            for (int y = 0; y < m.height; ++y) {
                out << "   \"";
                for (int x = 0; x < m.width; ++x) out << (m.ink[static_cast<size_t>(y * m.width + x)] ? '#' : '.');
                out << "\",\n";
            }
            out << "  }},\n";
        }
        out << " }},\n";
    }
}

}  // namespace

TEST(WebGlyphs, TheTableIsThisBuildsOwnText) {
    if (std::getenv("UPDATE_GOLDEN")) WriteTable(GLYPH_TABLE);
    for (const FontKey& key : kFonts) {
        const TFont font = FontOf(key);
        std::vector<std::string> texts;
        for (const char32_t* c = kCharacters; *c; ++c) texts.push_back(Utf8(*c));
        // Every count a surface of up to 2000 pixels gives, and the longest numbers there are.
        for (int n = 0; n <= 2000; ++n) texts.push_back(std::to_string(n));
        for (const char* t : {"167865", "86418", "-2147483648", "2147483647", "0123456789"}) texts.push_back(t);
        for (const std::string& text : texts) {
            const auto mask = web::TableText(font, text);
            ASSERT_TRUE(mask) << "no glyphs in the table for \"" << text << "\" (record them with UPDATE_GOLDEN=1)";
            const Ink table = InkOf(*mask);
            const Ink drawn = Drawn(font, text);
            ASSERT_EQ(table.width, drawn.width) << text;
            ASSERT_EQ(table.height, drawn.height) << text;
            EXPECT_EQ(table.ink, drawn.ink) << "\"" << text << "\" is not drawn from the table as this build draws it";
        }
    }
}

TEST(WebGlyphs, ATextOutsideTheTableHasNoMask) {
    const TFont font = FontOf(kFonts[0]);
    EXPECT_FALSE(web::TableText(font, "x1"));
    EXPECT_FALSE(web::TableText(font, "\xC3"));  // cut UTF-8
    TFont other = font;
    other.Size = 12;
    EXPECT_FALSE(web::TableText(other, "1"));
    const auto empty = web::TableText(font, "");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->width, 0);
}
