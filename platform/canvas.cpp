#include "platform/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace vcl {

int FontHeightAt(int height, int from, int to) {
    if (from <= 0 || from == to) return height;
    const int64_t p = int64_t{height} * to;
    return static_cast<int>((p >= 0 ? 2 * p + from : 2 * p - from) / (2 * int64_t{from}));
}

TColor ColorToRGB(TColor color) {
    if ((color & 0xFF000000u) == 0) return color;
    switch (color & 0xFFu) {
    case 4:   // menu
    case 15:  // button face
        return RGB(240, 240, 240);
    case 5:  // window
        return clWhite;
    case 8:  // window text
        return clBlack;
    default:
        return color & 0x00FFFFFFu;
    }
}

uint32_t ColorToWord(TColor color) {
    const TColor c = ColorToRGB(color);
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}

TColor WordToColor(uint32_t word) {
    return RGB(static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word));
}

TCanvas::TCanvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bits_(static_cast<size_t>(width_) * static_cast<size_t>(height_), ColorToWord(clWhite)) {}

TColor TCanvas::Pixel(int32_t x, int32_t y) const {
    if (!Inside(x, y)) return kInvalidColor;
    return WordToColor(bits_[static_cast<size_t>(y) * width_ + x]);
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor color) {
    if (!Inside(x, y)) return;
    Put(x, y, ColorToWord(color));
    Touch();
}

void TCanvas::MoveTo(int32_t x, int32_t y) { penPos_ = {x, y}; }

namespace {

// round(t * m / n) with halves rounded up, for 0 <= t, m <= n < 2^33: floor((2tm + n) / 2n).
// The product needs more than 64 bits for lines across the whole coordinate range.
int64_t RoundedRatio(int64_t t, int64_t m, int64_t n) {
#if defined(_MSC_VER) && !defined(__clang__)
    uint64_t high = 0;
    const uint64_t low = _umul128(static_cast<uint64_t>(2 * t), static_cast<uint64_t>(m), &high);
    const uint64_t sumLow = low + static_cast<uint64_t>(n);
    high += sumLow < low;
    uint64_t remainder = 0;
    return static_cast<int64_t>(_udiv128(high, sumLow, static_cast<uint64_t>(2 * n), &remainder));
#else
    __extension__ using Wide = unsigned __int128;
    const Wide p = static_cast<Wide>(2 * t) * static_cast<uint64_t>(m) + static_cast<uint64_t>(n);
    return static_cast<int64_t>(p / static_cast<uint64_t>(2 * n));
#endif
}

}  // namespace

void TCanvas::LineTo(int32_t x, int32_t y) {
    const TPoint from = penPos_;
    penPos_ = {x, y};
    const int64_t dx = int64_t{x} - from.x;
    const int64_t dy = int64_t{y} - from.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (n == 0) return;  // A line to its own start paints nothing.
    const int64_t a0 = xMajor ? from.x : from.y;
    const int64_t b0 = xMajor ? from.y : from.x;
    const int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t m = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int64_t aLimit = xMajor ? width_ : height_;
    const int64_t bLimit = xMajor ? height_ : width_;

    // Step t paints (a0 + sa*t, b0 + sb*round(t*m/n)), halves rounded up, for t from 0 to n - 1:
    // the major coordinate moves one pixel a step and the minor at most one, and the end point
    // itself is left to whatever is drawn next. Clipping picks the steps inside the surface from
    // this closed form, so a line far outside costs nothing.
    auto minorAt = [&](int64_t t) { return b0 + sb * RoundedRatio(t, m, n); };

    // Steps whose major coordinate lies in [0, aLimit).
    int64_t lo = 0, hi = n - 1;
    if (sa > 0) {
        lo = std::max(lo, -a0);
        hi = std::min(hi, aLimit - 1 - a0);
    } else {
        lo = std::max(lo, a0 - (aLimit - 1));
        hi = std::min(hi, a0);
    }
    if (lo > hi) return;
    // The minor coordinate is monotone in t: narrow [lo, hi] to where it lies in [0, bLimit).
    auto inMinor = [&](int64_t t) {
        int64_t b = minorAt(t);
        return b >= 0 && b < bLimit;
    };
    auto beforeRange = [&](int64_t t) {  // true while the minor coordinate has not yet entered
        int64_t b = minorAt(t);
        return sb > 0 ? b < 0 : b >= bLimit;
    };
    {
        int64_t l = lo, h = hi + 1;
        while (l < h) {
            int64_t mid = l + (h - l) / 2;
            if (beforeRange(mid))
                l = mid + 1;
            else
                h = mid;
        }
        lo = l;
    }
    if (lo > hi || !inMinor(lo)) return;
    {
        int64_t l = lo, h = hi;
        while (l < h) {
            int64_t mid = l + (h - l + 1) / 2;
            if (inMinor(mid))
                l = mid;
            else
                h = mid - 1;
        }
        hi = l;
    }
    const uint32_t word = ColorToWord(Pen.Color);
    for (int64_t t = lo; t <= hi; ++t) {
        const int64_t a = a0 + sa * t;
        const int64_t b = minorAt(t);
        if (xMajor)
            Put(static_cast<int32_t>(a), static_cast<int32_t>(b), word);
        else
            Put(static_cast<int32_t>(b), static_cast<int32_t>(a), word);
    }
    Touch();
}

void TCanvas::FillSpan(int32_t x1, int32_t x2, int32_t y, uint32_t word) {
    if (y < 0 || y >= height_) return;
    const int32_t from = std::max(x1, 0);
    const int32_t to = std::min(x2, width_);
    for (int32_t x = from; x < to; ++x) Put(x, y, word);
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    const uint32_t pen = ColorToWord(Pen.Color);
    const uint32_t brush = ColorToWord(Brush.Color);
    // Clamp the rows to the surface before walking them; the columns are clipped per span.
    const int32_t yFrom = std::max(y1, 0);
    const int32_t yTo = std::min(y2, height_);
    for (int32_t y = yFrom; y < yTo; ++y) {
        if (y == y1 || y == y2 - 1) {
            FillSpan(x1, x2, y, pen);
        } else {
            FillSpan(x1, x1 + 1, y, pen);
            FillSpan(x1 + 1, x2 - 1, y, brush);
            FillSpan(x2 - 1, x2, y, pen);
        }
    }
    Touch();
}

void TCanvas::FloodFill(int32_t x, int32_t y, TColor color, TFillStyle style) {
    if (!Inside(x, y)) return;
    const uint32_t target = ColorToWord(color);
    const uint32_t brush = ColorToWord(Brush.Color);
    const size_t w = static_cast<size_t>(width_);
    auto enters = [&](size_t i) { return style == fsBorder ? bits_[i] != target : bits_[i] == target; };
    const size_t start = static_cast<size_t>(y) * w + static_cast<size_t>(x);
    if (!enters(start)) return;
    // Every pixel is looked at once: the visited map keeps a fill whose brush differs from the
    // border colour from walking in circles.
    std::vector<uint8_t> seen(bits_.size(), 0);
    std::vector<size_t> pending{start};
    seen[start] = 1;
    while (!pending.empty()) {
        const size_t i = pending.back();
        pending.pop_back();
        bits_[i] = brush;
        const size_t px = i % w;
        auto visit = [&](size_t j) {
            if (!seen[j] && enters(j)) {
                seen[j] = 1;
                pending.push_back(j);
            }
        };
        if (px + 1 < w) visit(i + 1);
        if (px > 0) visit(i - 1);
        if (i + w < bits_.size()) visit(i + w);
        if (i >= w) visit(i - w);
    }
    Touch();
}

void TCanvas::DrawGlyphs(int32_t x, int32_t y, const GlyphMask& mask) {
    penPos_ = {static_cast<int32_t>(std::min<int64_t>(int64_t{x} + mask.width, INT32_MAX)), y};
    if (mask.width <= 0 || mask.height <= 0) return;
    if (mask.coverage.size() < static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height)) return;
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
}

}  // namespace vcl
