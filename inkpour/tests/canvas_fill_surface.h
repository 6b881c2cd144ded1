#pragma once
// A drawing surface for the fill with a repaint action of the test's choice, so a test sees the
// fill's pixels and counts its repaints without a window.

#include "inkpour/core.h"
#include "platform/canvas.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace inkpour {

// A drawing surface with a repaint action of the caller's choice (none where it is empty).
class TCanvasFillSurface : public TFillSurface {
public:
    TCanvasFillSurface(vcl::TCanvas& canvas, std::function<void()> repaint = {})
        : canvas_(canvas), repaint_(std::move(repaint)) {}
    int32_t Width() const override { return canvas_.Width(); }
    int32_t Height() const override { return canvas_.Height(); }
    void SetPixel(int32_t x, int32_t y, vcl::TColor color) override { canvas_.SetPixel(x, y, color); }
    void Repaint() override {
        if (repaint_) repaint_();
    }

private:
    vcl::TCanvas& canvas_;
    std::function<void()> repaint_;
};

}  // namespace inkpour
