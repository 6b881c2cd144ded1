// Speed of the race's parts: generation, quicksort, and what the window adds to each handler (the
// cell writes and the next repaint). The bubble method has its own benchmark (bench_bubble.cpp).

#include "shell/application.h"
#include "sortrace/core.h"
#include "platform/rtl.h"
#include "sortrace/window.h"

#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

using namespace sortrace;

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

// A shown window for the handler benchmarks, with a count of the grid's paints.
struct ShownWindow : QObject {
    ShownWindow() {
        rtl::RandSeed() = 0;
        Workbench = SequenceWorkbench();
        shell::Application.Reset();
        shell::Application.CreateForm(form, {96, 13});
        owner.reset(form);
        form->show();
        QApplication::processEvents();
        form->StringGrid1->viewport()->installEventFilter(this);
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

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
