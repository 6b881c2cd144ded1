// The cost of one CommonDivisor call on the hardest pairs found, and on random pairs; and how
// soon the window reports a refused text that a user pasted, however long it is.

#include "gcdlcm/core.h"
#include "gcdlcm/window.h"
#include "shell/application.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "testsupport/widgets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

using testsupport::Q;

namespace {

void Pair(benchmark::State& state, int32_t a, int32_t b) {
    for (auto _ : state) {
        const gcdlcm::SubtractionWalk s =
            gcdlcm::WalkSubtractions(static_cast<uint32_t>(a), static_cast<uint32_t>(b), 32);
        benchmark::DoNotOptimize(s);
    }
    const gcdlcm::SubtractionWalk s = gcdlcm::WalkSubtractions(static_cast<uint32_t>(a), static_cast<uint32_t>(b), 32);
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
        benchmark::DoNotOptimize(gcdlcm::WalkSubtractions(p.first, p.second, 32));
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
            const uint32_t runs = gcdlcm::WalkSubtractions(a, b, 32).runs;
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

// From the paste of a text that is no integer into "a" to the report box painted on screen: the
// paste, the press of "Vypocet", the refusal and the box. A text of a few characters is the
// baseline. The box is closed as soon as it has been painted once.
void RefusedPasteReported(benchmark::State& state) {
    const auto length = static_cast<qsizetype>(state.range(0));
    gcdlcm::TForm1* form = nullptr;
    shell::Application.Reset();
    shell::Application.CreateForm(form, {96, 13});
    std::unique_ptr<gcdlcm::TForm1> owner(form);
    Q(form)->show();
    if (!QTest::qWaitForWindowExposed(Q(form))) {
        state.SkipWithError("the window was not shown");
        return;
    }
    QString text(length, QLatin1Char('7'));
    text[length / 2] = QLatin1Char('x');  // a refused text whatever its length
    QApplication::clipboard()->setText(text);

    // Closes the box once it has been painted: the paint event has run when this timer fires.
    struct BoxWatch : QObject {
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (box && event->type() == QEvent::Paint && !seen) {
                seen = true;
                QTimer::singleShot(0, box, [box] { box->accept(); });
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    int reports = 0;
    for (auto _ : state) {
        watch.seen = false;
        Q(form->EditA)->setFocus();
        Q(form->EditA)->selectAll();
        QTest::keySequence(Q(form->EditA), QKeySequence::Paste);
        QTest::mouseClick(Q(form->Button1), Qt::LeftButton);
        reports += watch.seen;
    }
    qApp->removeEventFilter(&watch);
    if (reports != static_cast<int>(state.iterations())) state.SkipWithError("a refusal was not reported");
    if (Q(form->EditA)->text() != text) state.SkipWithError("the pasted text did not arrive whole");
    state.counters["chars"] = static_cast<double>(length);
    owner.reset();
    shell::Application.Reset();
}
BENCHMARK(RefusedPasteReported)->Arg(4)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);

}  // namespace
