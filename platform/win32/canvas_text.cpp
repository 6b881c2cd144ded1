// Text on the drawing surface, drawn by GDI: the font "MS Sans Serif" without smoothing, asked for
// in the East European character set, so the Czech letters are drawn whatever code page the user's
// locale has (in the default set the font follows that code page and drops them). Where no "MS Sans
// Serif" has that set, the font mapper takes the nearest font that has it. The glyphs are drawn
// black on white into a bitmap of their own, and every glyph pixel is then set to exactly the font
// colour and every other pixel of the text's cell to the brush colour.

#include "platform/canvas.h"
#include "platform/win32/bridge.h"
// The surface's own TextOut, not the macro that names GDI's narrow or wide one.
#undef TextOut

#include <algorithm>
#include <cstdint>
#include <string>

namespace vcl {

namespace {

using win32::Widen;

// A memory device context with the surface's font selected in it.
class FontDC {
public:
    explicit FontDC(const TFont& font) : dc_(CreateCompatibleDC(nullptr)) {
        LOGFONTW lf{};
        // The points at the screen's resolution, as the window's own font takes them.
        lf.lfHeight = -MulDiv(font.Size, font.PixelsPerInch, 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = EASTEUROPE_CHARSET;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
        const std::wstring name = Widen(font.Name);
        name.copy(lf.lfFaceName, LF_FACESIZE - 1);
        font_ = CreateFontIndirectW(&lf);
        old_ = SelectObject(dc_, font_);
    }
    ~FontDC() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;

    HDC dc() const { return dc_; }

    TSize Extent(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        // An empty text is as high as any other: the font's height.
        return {static_cast<int32_t>(size.cx), static_cast<int32_t>(metrics.tmHeight)};
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

}  // namespace

TSize TCanvas::TextExtent(std::string_view text) const { return FontDC(Font).Extent(Widen(text)); }

void TCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    const std::wstring s = Widen(text);
    const FontDC fontDC(Font);
    const TSize extent = fontDC.Extent(s);
    const int w = extent.cx;
    const int h = extent.cy;
    penPos_ = {static_cast<int32_t>(std::min<int64_t>(int64_t{x} + w, INT32_MAX)), y};
    if (w <= 0 || h <= 0) return;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP glyphs = CreateDIBSection(fontDC.dc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!glyphs) return;
    const HGDIOBJ oldBitmap = SelectObject(fontDC.dc(), glyphs);
    SetTextColor(fontDC.dc(), 0x000000);
    SetBkColor(fontDC.dc(), 0xFFFFFF);
    SetBkMode(fontDC.dc(), OPAQUE);
    const RECT cell{0, 0, w, h};
    ExtTextOutW(fontDC.dc(), 0, 0, ETO_OPAQUE, &cell, s.data(), static_cast<UINT>(s.size()), nullptr);
    GdiFlush();

    const uint32_t ink = ColorToWord(Font.Color);
    const uint32_t box = ColorToWord(Brush.Color);
    const auto* glyphBits = static_cast<const uint32_t*>(bits);
    for (int gy = 0; gy < h; ++gy) {
        const int64_t sy = int64_t{y} + gy;
        if (sy < 0 || sy >= height_) continue;
        const uint32_t* row = glyphBits + static_cast<size_t>(gy) * static_cast<size_t>(w);
        for (int gx = 0; gx < w; ++gx) {
            const int64_t sx = int64_t{x} + gx;
            if (sx < 0 || sx >= width_) continue;
            // Green stands for the pixel's brightness: black glyphs on white.
            const bool glyph = ((row[gx] >> 8) & 0xFFu) < 128;
            Put(static_cast<int32_t>(sx), static_cast<int32_t>(sy), glyph ? ink : box);
        }
    }
    SelectObject(fontDC.dc(), oldBitmap);
    DeleteObject(glyphs);
    Touch();
    if (onText_) onText_(text);
}

}  // namespace vcl
