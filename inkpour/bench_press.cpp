// The right press on the fresh picture through the real window, by the wall clock: the scan, the
// fill with the 167 repaints it asks for through the real image control, the count, and the
// window's own repaint once the handler has returned. The same source is built for each backend,
// so that the Windows build under Wine and the Linux build on the same X server stand side by side
// (scripts/bench-windows.sh runs both): on a display the repaints cost the window system's work
// too, and that is where Wine does its own. bench_inkpour times the press offscreen instead, by
// the thread's CPU time.
//
// Prints one line of name=value pairs; ends with exit code 1 if a press did not fill the picture.

#include "inkpour/core.h"
#include "inkpour/window.h"
#include "shell/application.h"
#include "shell/backend.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QApplication>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Handles every event waiting, the repaints among them.
void TakeEvents() {
#ifdef _WIN32
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
#else
    QApplication::processEvents();
#endif
}

constexpr int kRuns = 41;

}  // namespace

int main(int, char** argv) {
    using namespace inkpour;
    if (!shell::Backend().Start(argv[0])) return 1;
    TForm1* form = nullptr;
    shell::Application.CreateForm(form, {96, 13});
    std::unique_ptr<TForm1> owner(form);
    form->Show();
    TakeEvents();
    std::vector<double> ms;
    bool filled = true;
    // The first press is not counted: it pays for what the window makes on first use.
    for (int run = 0; run <= kRuns; ++run) {
        form->Clear(nullptr);
        TakeEvents();
        const auto t0 = std::chrono::steady_clock::now();
        form->Draw(nullptr, vcl::mbRight, {}, 232, 180);
        TakeEvents();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - t0;
        filled = filled && FillMap.Cell(0, 0) == kFilled && FillMap.Cell(464, 360) == kFilled;
        if (run > 0) ms.push_back(took.count());
    }
    std::sort(ms.begin(), ms.end());
    if (filled)
        std::printf("press_median_ms=%.3f press_fastest_ms=%.3f presses=%d\n", ms[ms.size() / 2], ms.front(), kRuns);
    else
        std::printf("a press did not fill the picture\n");
    std::fflush(stdout);
    owner.reset();
    shell::Backend().End(filled ? 0 : 1);
    return filled ? 0 : 1;
}
