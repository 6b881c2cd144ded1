#include "ridgeline/core.h"

#include "platform/rtl.h"

#include <benchmark/benchmark.h>

namespace {

// One press of "Start" at the layout's client width: 1023 draws and 1024 segments on the
// image's surface, lines accumulating as in a long run.
void RidgePress(benchmark::State& state) {
    rtl::RandSeed() = 0;
    vcl::TCanvas canvas(417, 265);
    for (auto _ : state) {
        ridgeline::DrawRidge(canvas, 425);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(RidgePress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
