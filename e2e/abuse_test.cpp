// The programs under rough handling: input piled up while a long handler runs, a window closed
// with input still queued, extreme window sizes, and very long texts. Nothing may crash, and
// what the window shows must stay what its handlers wrote.

#include "e2e/places.h"
#include "e2e/xsession.h"
#ifdef APP_BANGCALC
#include "bangcalc/window.h"
#endif
#ifdef APP_RIDGELINE
#include "ridgeline/window.h"
#endif
#ifdef APP_SORTRACE
#include "sortrace/window.h"
#endif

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
    const shell::LayoutTable& layout = sortrace::TForm1::Layout();
    const QPoint generate = Middle(layout, "Button1"), bubble = Middle(layout, "Button2");
    Program program(APP_SORTRACE, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    Click(window, generate);
    // A bubble sort of fresh data keeps the handler busy; the clicks that follow wait in the queue.
    for (int i = 0; i < 3; ++i) Click(window, bubble);
    for (int i = 0; i < 5; ++i) Click(window, Middle(layout, "Button4"));
    Settle(3000);
    const std::string ms = CopyField(window, Middle(layout, "EditMsBuble"));
    EXPECT_FALSE(ms.empty());
    EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << ms;
    // Input still queued when the window closes is dropped with it.
    Click(window, generate);
    Click(window, bubble);
    Click(window, bubble);
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(30000), 0);
}
#endif

#ifdef APP_RIDGELINE
TEST(Abuse, RidgelineDrawsAtOnePixelAndAtVeryWideWindows) {
    const shell::LayoutTable& layout = ridgeline::TControlPanel::Layout();
    const QSize stored = StoredSize(layout);
    Program program(APP_RIDGELINE, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    Resize(window, 1, stored.height());
    EXPECT_LE(WindowGeometry(window).width(), 200) << "the window took a small width";
    Key("space");  // the focused "Start" button: pressed by the space bar at any size
    Resize(window, 1280, stored.height());
    Key("space");
    Resize(window, stored.width(), stored.height());
    Click(window, Middle(layout, "Button1"));
    const QImage shown = Grab(window, Place(layout, "Image1"));
    EXPECT_GT(Count(shown, qRgb(0, 0, 0)), 300);
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_BANGCALC
TEST(Abuse, BangcalcRefusesAHundredThousandCharacterPasteAndKeepsItsResult) {
    const shell::LayoutTable& layout = bangcalc::TForm1::Layout();
    const QPoint n = Middle(layout, "EditN"), result = Middle(layout, "EditFakt");
    Program program(APP_BANGCALC, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    Click(window, n);
    Key("ctrl+a");
    Type("5");
    ASSERT_EQ(CopyField(window, result), "120");
    QGuiApplication::clipboard()->setText(QString(100000, QLatin1Char('7')));
    Settle(100);
    Click(window, n);
    Key("ctrl+a");
    Key("ctrl+v");
    Settle(500);
    EXPECT_EQ(CopyField(window, n).size(), 100000u);
    EXPECT_EQ(CopyField(window, result), "120");
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif
