// Speed of the race's parts: generation, quicksort, the bubble method beside the same loop over a
// plain array, and what the window adds to each handler (the cell writes and the next repaint).

#include "shell/application.h"
#include "sortrace/core.h"
#include "platform/rtl.h"
#include "sortrace/window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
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

// The same bubble method over a plain array indexed from 1, with nothing of the workbench around it.
int32_t PlainBubble(int32_t* a, int32_t n) {
    int32_t passes = 0;
    bool swapped;
    do {
        swapped = false;
        for (int32_t j = 1; j <= n - 1; ++j) {
            if (a[j + 1] < a[j]) {
                const int32_t t = a[j];
                a[j] = a[j + 1];
                a[j + 1] = t;
                swapped = true;
            }
        }
        ++passes;
    } while (swapped);
    return passes;
}

// Both runs sort the first generated sequence in every iteration, one right after the other, so
// the ratio compares them under the same conditions.
void BubbleMethodBesidePlainLoop(benchmark::State& state) {
    auto wb = std::make_unique<SequenceWorkbench>();
    rtl::RandSeed() = 0;
    wb->GenerateSeq();
    const Sequence first = wb->SourceSeq;
    auto plain = std::make_unique<int32_t[]>(SeqLength + 1);
    double wbSeconds = 0;
    double plainSeconds = 0;
    double comparisons = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        wb->BubbleSeq = first;
        std::copy(first.begin(), first.end(), plain.get());

        const auto t0 = Clock::now();
        wb->BubbleSortSeq();
        const auto t1 = Clock::now();
        const int32_t plainPasses = PlainBubble(plain.get(), SeqLength);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(plain.get());
        benchmark::DoNotOptimize(wb->BubbleSeq.data());

        if (plainPasses != wb->BubblePasses()) state.SkipWithError("the two loops disagree");
        wbSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        comparisons += double(wb->BubblePasses()) * (SeqLength - 1);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["passes"] = wb->BubblePasses();
    state.counters["workbench_ns_per_cmp"] = wbSeconds * 1e9 / comparisons;
    state.counters["plain_ns_per_cmp"] = plainSeconds * 1e9 / comparisons;
    state.counters["ratio"] = wbSeconds / plainSeconds;
}
BENCHMARK(BubbleMethodBesidePlainLoop)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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

void ColumnWritesAndRepaint(benchmark::State& state) {
    ShownWindow w;
    Workbench.GenerateSeq();
    for (auto _ : state) {
        for (int32_t i = 1; i <= SeqLength; ++i)
            w.form->StringGrid1->SetCell(3, i - 1, rtl::IntToStr(Workbench.QuickSeq[i]));
        w.Repaint();
    }
}
BENCHMARK(ColumnWritesAndRepaint)->Unit(benchmark::kMillisecond);

// The whole handler; GenerateSeq's own share is GenerateSeq above.
void GenerovaniHandlerAndRepaint(benchmark::State& state) {
    ShownWindow w;
    for (auto _ : state) {
        w.form->Generovani(nullptr);
        w.Repaint();
    }
}
BENCHMARK(GenerovaniHandlerAndRepaint)->Unit(benchmark::kMillisecond);

void QuickSortHandlerOnSortedDataAndRepaint(benchmark::State& state) {
    ShownWindow w;
    Workbench.GenerateSeq();
    Workbench.QuickSortSeq();
    for (auto _ : state) {
        w.form->QuickSort(nullptr);
        w.Repaint();
    }
}
BENCHMARK(QuickSortHandlerOnSortedDataAndRepaint)->Unit(benchmark::kMillisecond);

void BublinovaMetodaHandlerOnSortedDataAndRepaint(benchmark::State& state) {
    ShownWindow w;
    Workbench.GenerateSeq();
    Workbench.BubbleSortSeq();
    for (auto _ : state) {
        w.form->BublinovaMetoda(nullptr);
        w.Repaint();
    }
}
BENCHMARK(BublinovaMetodaHandlerOnSortedDataAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
