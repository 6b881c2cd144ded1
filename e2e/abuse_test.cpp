// The programs under rough handling: input piled up while a long handler runs, a window closed
// with input still queued, extreme window sizes, and very long texts. Nothing may crash, and
// what the window shows must stay what its handlers wrote.

#include "xsession.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <string>

using namespace e2e;

extern e2e::XServer* Server;

namespace {

void Resize(unsigned long window, int width, int height) {
    QProcess tool;
    tool.start("xdotool", {"windowsize", QString::number(window), QString::number(width), QString::number(height)});
    tool.waitForFinished(5000);
    Settle(300);
}

}  // namespace

#ifdef APP_SORTRACE
TEST(Abuse, SortraceTakesUpClicksQueuedDuringTheBubbleSortAndClosesWithInputQueued) {
    Program program(APP_SORTRACE, Server->Display());
    const auto window = program.WaitForWindow("Uspořádání posloupnosti");
    ASSERT_NE(window, 0u);
    Click(window, 104 + 36, 16 + 16);  // "Generování"
    // A bubble sort of fresh data keeps the handler busy; the clicks that follow wait in the queue.
    for (int i = 0; i < 3; ++i) Click(window, 176 + 36, 16 + 16);
    for (int i = 0; i < 5; ++i) Click(window, 256 + 36, 16 + 16);
    Settle(3000);
    const std::string ms = CopyField(window, 176 + 20, 520 + 10);
    EXPECT_FALSE(ms.empty());
    EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << ms;
    // Input still queued when the window closes is dropped with it.
    Click(window, 104 + 36, 16 + 16);
    Click(window, 176 + 36, 16 + 16);
    Click(window, 176 + 36, 16 + 16);
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(30000), 0);
}
#endif

#ifdef APP_RIDGELINE
TEST(Abuse, RidgelineDrawsAtOnePixelAndAtVeryWideWindows) {
    Program program(APP_RIDGELINE, Server->Display());
    const auto window = program.WaitForWindow("Control Panel");
    ASSERT_NE(window, 0u);
    Resize(window, 1, 349);
    EXPECT_LE(WindowGeometry(window).width(), 200) << "the window took a small width";
    Key("space");  // the focused "Start" button: pressed by the space bar at any size
    Resize(window, 1280, 349);
    Key("space");
    Resize(window, 433, 349);
    Click(window, 7 + 32, 7 + 19);
    const QImage shown = Grab(window, QRect(8, 56, 417, 265));
    EXPECT_GT(Count(shown, qRgb(0, 0, 0)), 300);
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_BANGCALC
TEST(Abuse, BangcalcRefusesAHundredThousandCharacterPasteAndKeepsItsResult) {
    Program program(APP_BANGCALC, Server->Display());
    const auto window = program.WaitForWindow("Faktoriál");
    ASSERT_NE(window, 0u);
    Click(window, 48 + 30, 24 + 10);
    Key("ctrl+a");
    Type("5");
    ASSERT_EQ(CopyField(window, 48 + 30, 56 + 10), "120");
    QGuiApplication::clipboard()->setText(QString(100000, QLatin1Char('7')));
    Settle(100);
    Click(window, 48 + 30, 24 + 10);
    Key("ctrl+a");
    Key("ctrl+v");
    Settle(500);
    EXPECT_EQ(CopyField(window, 48 + 30, 24 + 10).size(), 100000u);
    EXPECT_EQ(CopyField(window, 48 + 30, 56 + 10), "120");
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif
