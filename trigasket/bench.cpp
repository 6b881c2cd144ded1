#include "core.h"

#include <benchmark/benchmark.h>

// One whole press of "Draw" on a fresh surface, the first-press case: outlines and 243 fills.
static void BM_SierpinskiFirstPress(benchmark::State& state) {
    for (auto _ : state) {
        vcl::TCanvas canvas(769, 633);
        trigasket::DrawSierpinski(canvas);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(BM_SierpinskiFirstPress)->Unit(benchmark::kMillisecond);

// A later press over the finished figure, where every fill starts on black.
static void BM_SierpinskiRepeatPress(benchmark::State& state) {
    vcl::TCanvas canvas(769, 633);
    trigasket::DrawSierpinski(canvas);
    for (auto _ : state) {
        trigasket::DrawSierpinski(canvas);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(BM_SierpinskiRepeatPress)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
