#pragma once
// The drawing surface: a 32-bit raster with a pen, a brush, a font and a pen position, and the
// pixel rules the programs rely on. It knows no window; an image control only shows it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// Red in the low byte, green in the next, blue in the third; the top byte 0 for a plain colour.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;

// System colours carry a flag in the top byte and resolve through ColorToRGB.
constexpr TColor clMenu = 0xFF000004;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;

// What reading a pixel outside the surface gives: every bit set, which is never a plain colour.
constexpr TColor kInvalidColor = 0xFFFFFFFF;

// A plain colour for a system colour, from the standard colour scheme; plain colours unchanged.
TColor ColorToRGB(TColor color);

constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr uint8_t GetRValue(TColor c) { return static_cast<uint8_t>(c); }
constexpr uint8_t GetGValue(TColor c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t GetBValue(TColor c) { return static_cast<uint8_t>(c >> 16); }

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
};

// A text as its font draws it, without smoothing: coverage 255 where a glyph is, 0 elsewhere,
// width by height bytes, row by row (the window toolkit's font engine makes it).
struct GlyphMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

enum class TFillStyle { fsBorder, fsSurface };
using enum TFillStyle;

struct TPen {
    TColor Color = clBlack;
};

struct TBrush {
    TColor Color = clWhite;
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points
    TColor Color = clWindowText;
    // The screen's resolution, by which points become pixels, as for the window's own text.
    int PixelsPerInch = 96;
};

// A font height in pixels at one screen resolution (negative: the character height without the
// internal leading) at another: multiplied by to / from, rounded half away from zero.
int FontHeightAt(int height, int fromPixelsPerInch, int toPixelsPerInch);

class TCanvas {
public:
    // A new surface: white, a black pen, a white brush, the 8-point font. Lines are one pixel wide.
    TCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Reading outside the surface gives kInvalidColor; writing outside does nothing.
    TColor Pixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, TColor color);

    void MoveTo(int32_t x, int32_t y);
    // A one-pixel line from the pen position up to, but not including, (x, y); each pixel is a
    // side or corner neighbour of the one before. The pen position becomes (x, y).
    void LineTo(int32_t x, int32_t y);
    TPoint PenPos() const { return penPos_; }

    // Paints x from x1 to x2 - 1 and y from y1 to y2 - 1: outline in the pen colour, interior in
    // the brush colour.
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // fsBorder: paints with the brush every pixel reachable from (x, y) by steps left, right, up
    // and down without entering a pixel of the given colour. fsSurface: every such pixel that
    // has the given colour. Holds its pending pixels on the heap, so any region completes.
    void FloodFill(int32_t x, int32_t y, TColor color, TFillStyle style);

    // The text's cell (its width by the font's height) is painted in the brush colour and the
    // glyphs in exactly the font colour, with no smoothing. The pen moves to the text's right end.
    void TextOut(int32_t x, int32_t y, std::string_view text);
    TSize TextExtent(std::string_view text) const;
    // TextOut's painting, of a text the font engine has drawn as the mask: every pixel of the
    // mask's cell at (x, y) that lies on the surface becomes the font colour where its coverage
    // is at least half, else the brush colour. The pen moves to the cell's right end.
    void DrawGlyphs(int32_t x, int32_t y, const GlyphMask& mask);

    // The raster as 0xFFRRGGBB words, row by row: the layout an image of Qt's RGB32 format uses.
    const uint32_t* Bits() const { return bits_.data(); }

    // Called once whenever the surface turns from shown to changed; MarkShown resets that.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void MarkShown() { changed_ = false; }
    // Called with each text drawn, which a screen reader is told where the surface is shown.
    void SetOnText(std::function<void(std::string_view)> onText) { onText_ = std::move(onText); }

private:
    bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void Touch() {
        if (!changed_) {
            changed_ = true;
            if (onChange_) onChange_();
        }
    }
    void Put(int32_t x, int32_t y, uint32_t word) { bits_[static_cast<size_t>(y) * width_ + x] = word; }
    void FillSpan(int32_t x1, int32_t x2, int32_t y, uint32_t word);  // clipped, x2 excluded

    int width_;
    int height_;
    std::vector<uint32_t> bits_;
    TPoint penPos_;
    bool changed_ = false;
    std::function<void()> onChange_;
    std::function<void(std::string_view)> onText_;
};

// The word a colour is stored as, and back.
uint32_t ColorToWord(TColor color);
TColor WordToColor(uint32_t word);

}  // namespace vcl
