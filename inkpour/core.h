#pragma once
// The fill map and the four-way seed fill over it, drawing through an abstract surface.
// It knows no window, no mouse and no scan of the picture for borders.

#include "platform/canvas.h"

#include <cstdint>
#include <vector>

namespace inkpour {

// What a cell of the map holds; each value is also the grey level of its colour on the picture.
constexpr uint8_t kFree = 255;
constexpr uint8_t kBorder = 0;
constexpr uint8_t kFilled = 150;

// The pixel-state map, indexed by column x and then row y. It covers a surface of a given size
// plus one column and one row beyond it, because the window frees and scans those too.
class TFillMap {
public:
    TFillMap() = default;
    TFillMap(int32_t surfaceWidth, int32_t surfaceHeight) { Fit(surfaceWidth, surfaceHeight); }

    // Makes the map cover x from 0 to surfaceWidth and y from 0 to surfaceHeight. A map that
    // already has that size keeps its cells; otherwise every cell starts at zero.
    void Fit(int32_t surfaceWidth, int32_t surfaceHeight);

    // Number of columns and rows: one more than the surface's width and height.
    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }

    // No bounds check: callers keep to 0 <= x < Columns() and 0 <= y < Rows().
    uint8_t Cell(int32_t x, int32_t y) const { return cells_[Index(x, y)]; }
    void SetCell(int32_t x, int32_t y, uint8_t value) { cells_[Index(x, y)] = value; }
    void FillAll(uint8_t value);

private:
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(rows_) + static_cast<size_t>(y);
    }

    int32_t columns_ = 0;
    int32_t rows_ = 0;
    std::vector<uint8_t> cells_;
};

// The program's one map. It lives as long as the process; the window sizes and frees it.
extern TFillMap FillMap;

// Red + 256 * green + 65536 * blue, the top byte 0.
constexpr vcl::TColor MakeColor(uint8_t red, uint8_t green, uint8_t blue) { return vcl::RGB(red, green, blue); }

// What the fill paints on: a size, single pixels, and a way to show the picture at once.
class TFillSurface {
public:
    virtual ~TFillSurface() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual void SetPixel(int32_t x, int32_t y, vcl::TColor color) = 0;
    virtual void Repaint() = 0;
};

// What one fill works on: the map, the surface, and the count of the press that started it.
struct TFillContext {
    TFillMap& Map;
    TFillSurface& Surface;
    int32_t FilledCount = 0;
    // The deepest nesting the recursion reached: 1 where only the start was painted, one level
    // more for each pixel entered from the one before while that one's neighbours are pending.
    int32_t DeepestLevel = 0;
};

// Paints every cell reachable from (X, Y) by side steps through cells that hold neither
// BorderValue nor FillValue, depth first in the order right, left, down, up, marking each with
// FillValue and painting it in the grey of FillValue. Raises FilledCount by one per pixel and
// repaints the surface right after every 1000th. A start outside the surface reads no cell.
void SeedFill(TFillContext& context, int32_t X, int32_t Y, uint8_t FillValue, uint8_t BorderValue);

}  // namespace inkpour
