// Text on the drawing surface, drawn by GDI: the font "MS Sans Serif" without smoothing, asked for
// in the East European character set, so the Czech letters are drawn whatever code page the user's
// locale has (in the default set the font follows that code page and drops them). Where no "MS Sans
// Serif" has that set, the font mapper takes the nearest font that has it. The glyphs are drawn
// black on white into a bitmap of their own, whose dark pixels make the glyph mask.

#include "platform/backend.h"
#include "platform/win32/bridge.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace vcl {

namespace win32 {

namespace {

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

class Win32Platform final : public NativePlatform {
public:
    GlyphMask RasterizeText(const TFont& font, std::string_view text) const override {
        const std::wstring s = Widen(text);
        const FontDC fontDC(font);
        const TSize extent = fontDC.Extent(s);
        GlyphMask mask{extent.cx, extent.cy, {}};
        if (mask.width <= 0 || mask.height <= 0) return mask;

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = mask.width;
        info.bmiHeader.biHeight = -mask.height;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP glyphs = CreateDIBSection(fontDC.dc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!glyphs) return {};
        const HGDIOBJ oldBitmap = SelectObject(fontDC.dc(), glyphs);
        SetTextColor(fontDC.dc(), 0x000000);
        SetBkColor(fontDC.dc(), 0xFFFFFF);
        SetBkMode(fontDC.dc(), OPAQUE);
        const RECT cell{0, 0, mask.width, mask.height};
        ExtTextOutW(fontDC.dc(), 0, 0, ETO_OPAQUE, &cell, s.data(), static_cast<UINT>(s.size()), nullptr);
        GdiFlush();

        const auto* glyphBits = static_cast<const uint32_t*>(bits);
        const size_t count = static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height);
        mask.coverage.resize(count);
        // Green stands for the pixel's brightness: black glyphs on white.
        for (size_t i = 0; i < count; ++i) mask.coverage[i] = static_cast<uint8_t>(255 - ((glyphBits[i] >> 8) & 0xFFu));
        SelectObject(fontDC.dc(), oldBitmap);
        DeleteObject(glyphs);
        return mask;
    }
};

}  // namespace

}  // namespace win32

NativePlatform& Backend() {
    static win32::Win32Platform platform;
    return platform;
}

}  // namespace vcl
