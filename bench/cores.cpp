// The bubble method and the seed fill timed the same way on every system this suite is built for,
// so the Linux build's figures and the Windows build's (run under Wine) can stand side by side.
// No benchmark library: Google Benchmark is not built for Windows here.
//
// Times are the thread's CPU time (clock_gettime; on Windows the C library reads GetThreadTimes),
// so other work on a shared machine counts less. Under Wine that clock moves in steps of 10 ms,
// which is more than one fill takes, so no single run is timed: a batch of runs is, long enough
// that one step of the clock is at most a hundredth of it, and each figure is the fastest of
// several batches divided by its runs. The same rule holds on Linux, whose clock steps by far
// less, so both systems are measured alike.
//
// Prints one line of name=value pairs; ends with exit code 1 if a contender left a wrong result.

#include "inkpour/core.h"
#include "inkpour/tests/canvas_fill_surface.h"
#include "platform/canvas.h"
#include "platform/rtl.h"
#include "sortrace/bench_anchors.h"
#include "sortrace/core.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

double ThreadSeconds() {
    timespec t{};
#if defined(__EMSCRIPTEN__)
    // WebAssembly has no clock of a thread's own time: the monotonic clock, under node alone.
    clock_gettime(CLOCK_MONOTONIC, &t);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
#endif
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The smallest step the thread's clock was seen to make while this thread ran.
double ClockStep() {
    double step = 1.0;
    for (int k = 0; k < 5; ++k) {
        const double t0 = ThreadSeconds();
        double t1 = t0;
        while (t1 == t0) t1 = ThreadSeconds();
        step = std::min(step, t1 - t0);
    }
    return step;
}

constexpr int kBatches = 5;

// Seconds per run of `run`, the fastest of kBatches batches; `runs` is the batch's size, doubled
// until one batch lasts `least` seconds. Returns a negative value if a run failed.
double SecondsPerRun(const std::function<bool()>& run, double least) {
    int runs = 1;
    double best = -1;
    for (int batch = 0; batch < kBatches;) {
        const double t0 = ThreadSeconds();
        for (int k = 0; k < runs; ++k)
            if (!run()) return -1;
        const double seconds = ThreadSeconds() - t0;
        if (seconds < least) {
            runs *= 2;
            continue;
        }
        const double perRun = seconds / runs;
        if (best < 0 || perRun < best) best = perRun;
        ++batch;
    }
    return best;
}

}  // namespace

int main() {
    const double step = ClockStep();
    // A batch is at least a second and at least a hundred steps of the clock.
    const double least = std::max(1.0, 100 * step);

    // The bubble method of the workbench and two of its anchors (sortrace/bench_anchors.h), the
    // register form, which GCC compiles as strong as the method, and the textbook loop, each on a
    // copy of the first sequence placed in the same array: 9913 passes each.
    auto wb = std::make_unique<sortrace::SequenceWorkbench>([] { return 0.0; });
    rtl::RandSeed() = 0;
    wb->GenerateSeq();
    const sortrace::Sequence first = wb->SourceSeq;
    sortrace::Sequence sorted = first;
    std::sort(sorted.begin() + 1, sorted.end());
    const auto bubbleRun = [&](int32_t (*anchor)(int32_t*, int32_t)) {
        wb->BubbleSeq = first;
        int32_t passes;
        if (anchor) {
            passes = anchor(wb->BubbleSeq.data(), sortrace::SeqLength);
        } else {
            wb->BubbleSortSeq();
            passes = wb->BubblePasses();
        }
        return passes == 9913 && wb->BubbleSeq == sorted;
    };
    const double comparisons = 9913.0 * (sortrace::SeqLength - 1);
    const double bubble = SecondsPerRun([&] { return bubbleRun(nullptr); }, least);
    const double registerForm = SecondsPerRun([&] { return bubbleRun(sortrace::RegisterBubble); }, least);
    const double textbook = SecondsPerRun([&] { return bubbleRun(sortrace::TextbookBubble); }, least);

    // The fill of the whole free 465 x 361 picture from its middle and from a corner, with a
    // repaint counted every 1000 pixels as the window does.
    vcl::TCanvas canvas(465, 361);
    int repaints = 0;
    inkpour::TCanvasFillSurface surface(canvas, [&] { ++repaints; });
    inkpour::TFillMap map(465, 361);
    const auto fillRun = [&](int32_t x, int32_t y) {
        map.FillAll(inkpour::kFree);
        inkpour::TFillContext context{map, surface};
        inkpour::SeedFill(context, x, y, inkpour::kFilled, inkpour::kBorder);
        return context.FilledCount == 167865;
    };
    const double fillMiddle = SecondsPerRun([&] { return fillRun(232, 180); }, least);
    const double fillCorner = SecondsPerRun([&] { return fillRun(0, 0); }, least);

    if (bubble < 0 || registerForm < 0 || textbook < 0 || fillMiddle < 0 || fillCorner < 0) {
        std::printf("a contender made other passes, left another array or filled another count\n");
        return 1;
    }
    std::printf(
        "clock_step_ms=%.6f batch_s=%.2f bubble_ns_per_cmp=%.4f register_ns_per_cmp=%.4f textbook_ns_per_cmp=%.4f "
        "fill_middle_ms=%.4f fill_corner_ms=%.4f\n",
        step * 1e3, least, bubble * 1e9 / comparisons, registerForm * 1e9 / comparisons, textbook * 1e9 / comparisons,
        fillMiddle * 1e3, fillCorner * 1e3);
    return 0;
}
