// The cost of one CommonDivisor call on the hardest pairs found, and on random pairs.

#include "gcdlcm/core.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

void Pair(benchmark::State& state, int32_t a, int32_t b) {
    for (auto _ : state) {
        const gcdlcm::Subtraction s = gcdlcm::Subtract(static_cast<uint32_t>(a), static_cast<uint32_t>(b), 32);
        benchmark::DoNotOptimize(s);
    }
    const gcdlcm::Subtraction s = gcdlcm::Subtract(static_cast<uint32_t>(a), static_cast<uint32_t>(b), 32);
    state.counters["steps"] = static_cast<double>(s.steps);
    state.counters["stretches"] = s.runs;
    state.counters["ends"] = s.outcome == gcdlcm::Outcome::Met;
}

// The longest sequence of two positive values: 2147483646 steps in one stretch.
BENCHMARK_CAPTURE(Pair, one_and_max, 1, 2147483647);
// Negative pairs found by search with over 2.6e9 steps.
BENCHMARK_CAPTURE(Pair, both_negative_2_67e9_steps, -1170820245, -646772841);
BENCHMARK_CAPTURE(Pair, mixed_signs_2_67e9_steps, -562419195, 488529519);
// The most stretches seen among 2e7 random pairs (45).
BENCHMARK_CAPTURE(Pair, most_stretches, 64206702, -1572709271);
// Never-ending pairs: standing still, swinging between two pairs, and a random one.
BENCHMARK_CAPTURE(Pair, never_zero_beside_positive, 0, 2147483647);
BENCHMARK_CAPTURE(Pair, never_min_beside_value, INT32_MIN, 12345);

void RandomPairs(benchmark::State& state) {
    std::mt19937 gen(1);
    std::uniform_int_distribution<uint32_t> any;
    std::vector<std::pair<uint32_t, uint32_t>> pairs(4096);
    for (auto& p : pairs) p = {any(gen), any(gen)};
    size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(gcdlcm::Subtract(p.first, p.second, 32));
    }
}
BENCHMARK(RandomPairs);

// The call among a million random pairs that needs the most stretches (the cost of a call grows
// with them), picked once and then timed like the pairs above.
void SlowestOfRandomSample(benchmark::State& state) {
    static const std::pair<uint32_t, uint32_t> slowest = [] {
        std::mt19937 gen(2);
        std::uniform_int_distribution<uint32_t> any;
        std::pair<uint32_t, uint32_t> best{};
        uint32_t most = 0;
        for (int i = 0; i < 1000000; ++i) {
            const uint32_t a = any(gen), b = any(gen);
            const uint32_t runs = gcdlcm::Subtract(a, b, 32).runs;
            if (runs > most) {
                most = runs;
                best = {a, b};
            }
        }
        return best;
    }();
    state.SetLabel(std::to_string(static_cast<int32_t>(slowest.first)) + ", " +
                   std::to_string(static_cast<int32_t>(slowest.second)));
    Pair(state, static_cast<int32_t>(slowest.first), static_cast<int32_t>(slowest.second));
}
BENCHMARK(SlowestOfRandomSample);

}  // namespace

BENCHMARK_MAIN();
