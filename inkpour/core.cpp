#include "inkpour/core.h"

#include "platform/rtl.h"

#include <algorithm>

namespace inkpour {

TFillMap FillMap;

void TFillMap::Fit(int32_t surfaceWidth, int32_t surfaceHeight) {
    const int32_t columns = std::max<int32_t>(surfaceWidth, 0) + 1;
    const int32_t rows = std::max<int32_t>(surfaceHeight, 0) + 1;
    if (columns == columns_ && rows == rows_) return;
    columns_ = columns;
    rows_ = rows;
    cells_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
}

void TFillMap::FillAll(uint8_t value) { std::fill(cells_.begin(), cells_.end(), value); }

namespace {

// The neighbours in the order the fill tries them: right, left, down, up.
constexpr int32_t kStepX[4] = {1, -1, 0, 0};
constexpr int32_t kStepY[4] = {0, 0, 1, -1};
constexpr uint8_t kNoStep = 4;

// One level of the depth-first walk. The position is not stored: it follows from the start and
// the steps taken, so a level costs two bytes however large the surface is.
struct Level {
    uint8_t cameBy;  // the step that led here, kNoStep for the start
    uint8_t next;    // the neighbour to try next, 4 when all have been tried
};

}  // namespace

void SeedFill(TFillContext& context, int32_t X, int32_t Y, uint8_t FillValue, uint8_t BorderValue) {
    TFillMap& map = context.Map;
    TFillSurface& surface = context.Surface;
    const int32_t width = surface.Width();
    const int32_t height = surface.Height();
    const vcl::TColor color = MakeColor(FillValue, FillValue, FillValue);

    // Paints (x, y) where the fill may enter it; the bounds are tested before the map is read.
    auto enter = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const uint8_t cell = map.Cell(x, y);
        if (cell == BorderValue || cell == FillValue) return false;
        map.SetCell(x, y, FillValue);
        surface.SetPixel(x, y, color);
        context.FilledCount = rtl::WrapAdd(context.FilledCount, 1);
        if (context.FilledCount % 1000 == 0) surface.Repaint();
        return true;
    };

    if (!enter(X, Y)) return;
    // The depth reaches one level per painted pixel, far beyond what a call stack holds, so the
    // pending levels live on the heap.
    std::vector<Level> levels;
    levels.push_back({kNoStep, 0});
    context.DeepestLevel = std::max<int32_t>(context.DeepestLevel, 1);
    int32_t x = X;
    int32_t y = Y;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == 4) {
            if (level.cameBy != kNoStep) {
                x -= kStepX[level.cameBy];
                y -= kStepY[level.cameBy];
            }
            levels.pop_back();
            continue;
        }
        const uint8_t step = level.next++;
        const int32_t nx = x + kStepX[step];
        const int32_t ny = y + kStepY[step];
        if (enter(nx, ny)) {
            x = nx;
            y = ny;
            levels.push_back({step, 0});
            context.DeepestLevel = std::max(context.DeepestLevel, static_cast<int32_t>(levels.size()));
        }
    }
}

}  // namespace inkpour
