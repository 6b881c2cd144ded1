#include "core.h"

#include "rtl.h"

#include <benchmark/benchmark.h>

// One press of "Start" at the layout's client width: 1023 draws and 1024 segments on the
// image's surface, lines accumulating as in a long run.
static void BM_RidgePress(benchmark::State& state) {
    rtl::RandSeed() = 0;
    vcl::TCanvas canvas(417, 265);
    for (auto _ : state) {
        ridgeline::DrawRidge(canvas, 425);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(BM_RidgePress)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
