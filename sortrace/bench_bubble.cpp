// The bubble method of the workbench beside two anchors that make the same 9913 passes over the
// first sequence and leave the same array: the textbook loop compiled with vectorisation off, and
// a branch-free form. Times are the thread's CPU time, so other work on a shared machine counts
// less; the contenders take turns within each iteration and the ratio is taken per iteration.

#include "sortrace/bench_bubble.h"
#include "sortrace/core.h"
#include "platform/rtl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

using namespace sortrace;

namespace {

// The larger value of each pair moves on in a register and every step stores the smaller one:
// no branch but the loop's own, at the cost of chaining every step on the one before.
[[gnu::noinline]] int32_t BranchFreeBubble(int32_t* a, int32_t n) {
    int32_t passes = 0;
    bool swapped;
    do {
        swapped = false;
        int32_t larger = a[1];
        for (int32_t j = 1; j <= n - 1; ++j) {
            const int32_t next = a[j + 1];
            const bool exchange = next < larger;
            a[j] = exchange ? next : larger;
            larger = exchange ? larger : next;
            swapped |= exchange;
        }
        a[n] = larger;
        ++passes;
    } while (swapped);
    return passes;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void BubbleMethodBesideAnchors(benchmark::State& state) {
    auto wb = std::make_unique<SequenceWorkbench>();
    rtl::RandSeed() = 0;
    wb->GenerateSeq();
    const Sequence first = wb->SourceSeq;
    Sequence sorted = first;
    std::sort(sorted.begin() + 1, sorted.end());
    auto work = std::make_unique<Sequence>();

    enum { Workbench, Textbook, BranchFree, Contenders };
    std::vector<double> seconds[Contenders];
    std::vector<double> ratios;
    int32_t passes = 0;
    int turn = 0;
    for (auto _ : state) {
        double t[Contenders] = {};
        for (int k = 0; k < Contenders; ++k) {
            const int who = (turn + k) % Contenders;
            const Sequence* result = work.get();
            int32_t made = 0;
            if (who == Workbench) {
                wb->BubbleSeq = first;
                const double t0 = ThreadSeconds();
                wb->BubbleSortSeq();
                t[who] = ThreadSeconds() - t0;
                made = wb->BubblePasses();
                result = &wb->BubbleSeq;
            } else {
                *work = first;
                const double t0 = ThreadSeconds();
                made = who == Textbook ? TextbookBubbleWithoutVectorisation(work->data(), SeqLength)
                                       : BranchFreeBubble(work->data(), SeqLength);
                t[who] = ThreadSeconds() - t0;
                benchmark::DoNotOptimize(work->data());
            }
            if (made != 9913 || *result != sorted) {
                state.SkipWithError("a contender made other passes or left another array");
                return;
            }
            passes = made;
        }
        ++turn;
        for (int k = 0; k < Contenders; ++k) seconds[k].push_back(t[k]);
        ratios.push_back(t[Workbench] / std::min(t[Textbook], t[BranchFree]));
        state.SetIterationTime(t[Workbench]);
    }
    const double comparisons = double(passes) * (SeqLength - 1);
    state.counters["passes"] = passes;
    state.counters["bubble_ns_per_cmp"] = Median(seconds[Workbench]) * 1e9 / comparisons;
    state.counters["textbook_novec_ns_per_cmp"] = Median(seconds[Textbook]) * 1e9 / comparisons;
    state.counters["branchfree_ns_per_cmp"] = Median(seconds[BranchFree]) * 1e9 / comparisons;
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BubbleMethodBesideAnchors)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
