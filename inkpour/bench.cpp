// How long the right press takes: the whole press through the real window (scan, fill with its
// repaints, count text, then the window's own repaint), and the fill alone on a bare surface.

#include "shell/application.h"
#include "inkpour/core.h"
#include "inkpour/tests/canvas_fill_surface.h"
#include "inkpour/window.h"

#include <QApplication>
#include <QTest>

#include "testsupport/widgets.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace inkpour;
using testsupport::Q;

namespace {

void RightPressOnTheFreshPicture(benchmark::State& state) {
    shell::Application.Reset();
    TForm1* form = nullptr;
    shell::Application.CreateForm(form, {96, 13});
    std::unique_ptr<TForm1> owner(form);
    Q(form)->show();
    if (!QTest::qWaitForWindowExposed(Q(form))) {
        state.SkipWithError("the window was not shown");
        return;
    }
    int32_t painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form->Clear(nullptr);
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(Q(form->Image1), Qt::RightButton, {}, QPoint(232, 180));
        QApplication::processEvents();
        painted = FillMap.Cell(0, 0) == kFilled ? 1 : 0;
    }
    if (painted != 1) state.SkipWithError("the press did not fill the picture");
    owner.reset();
    shell::Application.Reset();
}
BENCHMARK(RightPressOnTheFreshPicture)->Unit(benchmark::kMillisecond);

// The fill of the whole free 465 x 361 surface, from the middle and from a corner (the deepest).
void FillAlone(benchmark::State& state) {
    vcl::TCanvas canvas(465, 361);
    int repaints = 0;
    TCanvasFillSurface surface(canvas, [&] { ++repaints; });
    TFillMap map(465, 361);
    const int32_t x = static_cast<int32_t>(state.range(0));
    const int32_t y = static_cast<int32_t>(state.range(1));
    int32_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        map.FillAll(kFree);
        state.ResumeTiming();
        TFillContext context{map, surface};
        SeedFill(context, x, y, kFilled, kBorder);
        count = context.FilledCount;
        benchmark::DoNotOptimize(count);
    }
    if (count != 167865) state.SkipWithError("the fill did not cover the surface");
    state.counters["pixels"] = count;
}
BENCHMARK(FillAlone)->Args({232, 180})->Args({0, 0})->Unit(benchmark::kMillisecond);

}  // namespace
