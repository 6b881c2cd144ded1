// Speed of the race's parts: generation, quicksort, and what the window adds to each handler (the
// cell writes and the next repaint). The bubble method has its own benchmark (bench_bubble.cpp).

#include "shell/application.h"
#include "sortrace/core.h"
#include "platform/rtl.h"
#include "sortrace/window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace sortrace;

namespace {

void BM_GenerateSeq(benchmark::State& state) {
    auto wb = std::make_unique<SequenceWorkbench>();
    rtl::RandSeed() = 0;
    for (auto _ : state) {
        wb->GenerateSeq();
        benchmark::DoNotOptimize(wb->SourceSeq.data());
    }
}
BENCHMARK(BM_GenerateSeq)->Unit(benchmark::kMicrosecond);

void BM_QuickSortSeqOnFreshSequence(benchmark::State& state) {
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
BENCHMARK(BM_QuickSortSeqOnFreshSequence)->Unit(benchmark::kMicrosecond);

// A shown window for the handler benchmarks; the handlers' sorts are cheap on data in order, so
// what remains is the window's part.
struct ShownWindow {
    ShownWindow() {
        rtl::RandSeed() = 0;
        Workbench = SequenceWorkbench();
        shell::Application.Reset();
        shell::Application.CreateForm(form, {96, 13});
        owner.reset(form);
        form->show();
        QApplication::processEvents();
    }
    ~ShownWindow() {
        owner.reset();
        shell::Application.Reset();
    }
    void Repaint() { form->StringGrid1->viewport()->repaint(); }
    TForm1* form = nullptr;
    std::unique_ptr<TForm1> owner;
};

void BM_ColumnWritesAndRepaint(benchmark::State& state) {
    ShownWindow w;
    Workbench.GenerateSeq();
    for (auto _ : state) {
        for (int32_t i = 1; i <= SeqLength; ++i)
            w.form->StringGrid1->SetCell(3, i - 1, rtl::IntToStr(Workbench.QuickSeq[i]));
        w.Repaint();
    }
}
BENCHMARK(BM_ColumnWritesAndRepaint)->Unit(benchmark::kMillisecond);

// The whole handler; GenerateSeq's own share is BM_GenerateSeq above.
void BM_GenerovaniHandlerAndRepaint(benchmark::State& state) {
    ShownWindow w;
    for (auto _ : state) {
        w.form->Generovani(nullptr);
        w.Repaint();
    }
}
BENCHMARK(BM_GenerovaniHandlerAndRepaint)->Unit(benchmark::kMillisecond);

void BM_QuickSortHandlerOnSortedDataAndRepaint(benchmark::State& state) {
    ShownWindow w;
    Workbench.GenerateSeq();
    Workbench.QuickSortSeq();
    for (auto _ : state) {
        w.form->QuickSort(nullptr);
        w.Repaint();
    }
}
BENCHMARK(BM_QuickSortHandlerOnSortedDataAndRepaint)->Unit(benchmark::kMillisecond);

void BM_BublinovaMetodaHandlerOnSortedDataAndRepaint(benchmark::State& state) {
    ShownWindow w;
    Workbench.GenerateSeq();
    Workbench.BubbleSortSeq();
    for (auto _ : state) {
        w.form->BublinovaMetoda(nullptr);
        w.Repaint();
    }
}
BENCHMARK(BM_BublinovaMetodaHandlerOnSortedDataAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
