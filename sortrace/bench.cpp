// Speed of the race's parts: generation, quicksort, the bubble method beside two anchors, and
// what the window adds to each handler (the cell writes and the next repaint).

#include "platform/rtl.h"
#include "shell/application.h"
#include "sortrace/bench_anchors.h"
#include "sortrace/core.h"
#include "sortrace/window.h"

#include <QApplication>
#include <QEvent>

#include "testsupport/widgets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

using namespace sortrace;
using testsupport::Q;

namespace {

void GenerateSeq(benchmark::State& state) {
    auto wb = std::make_unique<SequenceWorkbench>();
    rtl::RandSeed() = 0;
    for (auto _ : state) {
        wb->GenerateSeq();
        benchmark::DoNotOptimize(wb->SourceSeq.data());
    }
}
BENCHMARK(GenerateSeq)->Unit(benchmark::kMicrosecond);

void QuickSortSeqOnFreshSequence(benchmark::State& state) {
    auto wb = std::make_unique<SequenceWorkbench>();
    rtl::RandSeed() = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wb->GenerateSeq();
        state.ResumeTiming();
        wb->QuickSortSeq();
        benchmark::DoNotOptimize(wb->QuickSeq.data());
    }
}
BENCHMARK(QuickSortSeqOnFreshSequence)->Unit(benchmark::kMicrosecond);

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The bubble method of the workbench beside three anchors that make the same 9913 passes over the
// first sequence and leave the same array (bench_anchors.h): the textbook loop, the register form
// (one load and one store per element) and the branch-free form, built apart with their loops
// placed as the method's are. Times are the thread's CPU time, so other work on a shared machine
// counts less; the four take turns within each iteration, and the goal is the ratio to the fastest
// anchor, which for each compiler is as strong as the method itself: g++ keeps the register form's
// branch, clang++ turns it branch-free and compiles the textbook loop into the register form.
void BubbleMethodBesideAnchors(benchmark::State& state) {
    auto wb = std::make_unique<SequenceWorkbench>();
    rtl::RandSeed() = 0;
    wb->GenerateSeq();
    const Sequence first = wb->SourceSeq;
    Sequence sorted = first;
    std::sort(sorted.begin() + 1, sorted.end());

    enum { Bubble, Textbook, Register, BranchFree, Contenders };
    int32_t (*const anchor[Contenders])(int32_t*, int32_t) = {nullptr, TextbookBubble, RegisterBubble,
                                                              BranchFreeBubble};
    std::vector<double> seconds[Contenders];
    int32_t passes = 0;
    int turn = 0;
    for (auto _ : state) {
        double t[Contenders] = {};
        for (int k = 0; k < Contenders; ++k) {
            const int who = (turn + k) % Contenders;
            // All four sort the same array in the same place: where an array lies decides how
            // well its 40 KB stream through the caches (the same loop ran 10 % apart on two
            // allocations), and that is no property of a loop.
            wb->BubbleSeq = first;
            int32_t* a = wb->BubbleSeq.data();
            const double t0 = ThreadSeconds();
            int32_t made;
            if (who == Bubble) {
                wb->BubbleSortSeq();
                made = wb->BubblePasses();
            } else {
                made = anchor[who](a, SeqLength);
            }
            t[who] = ThreadSeconds() - t0;
            benchmark::DoNotOptimize(a);
            if (made != 9913 || wb->BubbleSeq != sorted) {
                state.SkipWithError("a contender made other passes or left another array");
                return;
            }
            passes = made;
        }
        ++turn;
        for (int k = 0; k < Contenders; ++k) seconds[k].push_back(t[k]);
        state.SetIterationTime(t[Bubble]);
    }
    // Each contender's fastest run: the work is the same every time, so whatever else the machine
    // does can only add to a run, and the fastest is the one least disturbed. (A median of the
    // per-run ratios moved by about +-0.1 on a busy machine.)
    auto fastest = [&](int who) { return *std::min_element(seconds[who].begin(), seconds[who].end()); };
    const double comparisons = double(passes) * (SeqLength - 1);
    state.counters["passes"] = passes;
    state.counters["bubble_ns_per_cmp"] = fastest(Bubble) * 1e9 / comparisons;
    state.counters["textbook_ns_per_cmp"] = fastest(Textbook) * 1e9 / comparisons;
    state.counters["register_ns_per_cmp"] = fastest(Register) * 1e9 / comparisons;
    state.counters["branchfree_ns_per_cmp"] = fastest(BranchFree) * 1e9 / comparisons;
    state.counters["ratio"] = fastest(Bubble) / std::min({fastest(Textbook), fastest(Register), fastest(BranchFree)});
}
BENCHMARK(BubbleMethodBesideAnchors)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

// A shown window for the handler benchmarks, with a count of the grid's paints.
struct ShownWindow : QObject {
    ShownWindow() {
        rtl::RandSeed() = 0;
        Workbench = SequenceWorkbench();
        shell::Application.Reset();
        shell::Application.CreateForm(form, {96, 13});
        owner.reset(form);
        Q(form)->show();
        QApplication::processEvents();
        Q(form->StringGrid1)->viewport()->installEventFilter(this);
    }
    ~ShownWindow() override {
        owner.reset();
        shell::Application.Reset();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++gridPaints;
        return false;
    }
    TForm1* form = nullptr;
    std::unique_ptr<TForm1> owner;
    int gridPaints = 0;
};

// The window's part of a handler: the handler and the paint that the event loop does after it
// returns, less the workbench's own call, timed alone on the same kind of data just before. The
// sorts run on data already in order, so that call is short either way. Times are the thread's
// CPU time; offscreen, the paint is done in this thread too.
void WindowPart(benchmark::State& state, void (TForm1::*handler)(vcl::TObject*), void (*workbenchCall)()) {
    ShownWindow w;
    Workbench.GenerateSeq();
    Workbench.BubbleSortSeq();
    Workbench.QuickSortSeq();
    double writeSeconds = 0;
    double paintSeconds = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        workbenchCall();
        const double t1 = ThreadSeconds();
        const int paints = w.gridPaints;
        (w.form->*handler)(nullptr);
        const double t2 = ThreadSeconds();
        QApplication::processEvents();
        const double t3 = ThreadSeconds();
        if (w.gridPaints == paints) {
            state.SkipWithError("the grid was not repainted");
            return;
        }
        const double writes = std::max(0.0, (t2 - t1) - (t1 - t0));
        state.SetIterationTime(writes + (t3 - t2));
        writeSeconds += writes;
        paintSeconds += t3 - t2;
    }
    // How the window's part splits between the handler's writes and the paint.
    state.counters["writes_ms"] = benchmark::Counter(writeSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] = benchmark::Counter(paintSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

void GenerovaniWindowPart(benchmark::State& state) {
    WindowPart(state, &TForm1::Generovani, [] { Workbench.GenerateSeq(); });
}
BENCHMARK(GenerovaniWindowPart)->UseManualTime()->Unit(benchmark::kMillisecond);

void BublinovaMetodaWindowPart(benchmark::State& state) {
    WindowPart(state, &TForm1::BublinovaMetoda, [] { Workbench.BubbleSortSeq(); });
}
BENCHMARK(BublinovaMetodaWindowPart)->UseManualTime()->Unit(benchmark::kMillisecond);

void QuickSortWindowPart(benchmark::State& state) {
    WindowPart(state, &TForm1::QuickSort, [] { Workbench.QuickSortSeq(); });
}
BENCHMARK(QuickSortWindowPart)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
