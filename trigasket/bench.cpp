#include "trigasket/core.h"

#include <benchmark/benchmark.h>

namespace {

// One whole press of "Draw" on a fresh surface, the first-press case: outlines and 243 fills.
void SierpinskiFirstPress(benchmark::State& state) {
    for (auto _ : state) {
        vcl::TCanvas canvas(769, 633);
        trigasket::DrawSierpinski(canvas);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(SierpinskiFirstPress)->Unit(benchmark::kMillisecond);

// A later press over the finished figure, where every fill starts on black.
void SierpinskiRepeatPress(benchmark::State& state) {
    vcl::TCanvas canvas(769, 633);
    trigasket::DrawSierpinski(canvas);
    for (auto _ : state) {
        trigasket::DrawSierpinski(canvas);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(SierpinskiRepeatPress)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
