// Each program started as a user starts it, on a real X server: its window found by caption, its
// client size checked, driven by real mouse and keyboard input, its results read from the screen
// and through the clipboard, and ended by its exit button or its close box with exit code 0.

#include "e2e/places.h"
#include "e2e/xsession.h"
#include "platform/canvas.h"
#include "platform/qt_bridge.h"
#include "platform/rtl.h"

#include <QClipboard>
#include <QMessageBox>
#include <QGuiApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>

#ifdef APP_BANGCALC
#include "bangcalc/window.h"
#endif
#ifdef APP_GCDLCM
#include "gcdlcm/window.h"
#endif
#ifdef APP_INKPOUR
#include "inkpour/window.h"
#endif
#ifdef APP_RIDGELINE
#include "ridgeline/core.h"
#include "ridgeline/window.h"
#endif
#ifdef APP_SORTRACE
#include "sortrace/window.h"
#endif
#ifdef APP_TRIGASKET
#include "trigasket/window.h"
#endif

using namespace e2e;

extern e2e::XServer* Server;

#ifdef APP_BANGCALC
TEST(EndToEnd, BangcalcFollowsTypingAndEndsByItsCloseBox) {
    const shell::LayoutTable& layout = bangcalc::TForm1::Layout();
    Program program(APP_BANGCALC, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowGeometry(window).size(), StoredSize(layout));
    Click(window, Middle(layout, "EditN"));
    Key("ctrl+a");
    Type("12");
    EXPECT_EQ(CopyField(window, Middle(layout, "EditFakt")), "479001600");
    Click(window, Middle(layout, "EditN"));
    Key("End");
    Key("BackSpace");
    Key("BackSpace");
    Type("17");
    EXPECT_EQ(CopyField(window, Middle(layout, "EditFakt")), "-288522240");
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_GCDLCM
TEST(EndToEnd, GcdlcmComputesAndReportsTextThatIsNoInteger) {
    const shell::LayoutTable& layout = gcdlcm::TForm1::Layout();
    Program program(APP_GCDLCM, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowGeometry(window).size(), StoredSize(layout));
    Click(window, Middle(layout, "Button1"));  // "Vypocet"
    EXPECT_EQ(CopyField(window, Middle(layout, "EditD")), "6");
    EXPECT_EQ(CopyField(window, Middle(layout, "EditN")), "72");

    Click(window, Middle(layout, "EditA"));
    Key("ctrl+a");
    Type("x1");
    Click(window, Middle(layout, "Button1"));
    const auto box = program.WaitForWindow("gcdlcm", 5000);
    ASSERT_NE(box, 0u) << "the report is captioned with the program's title";
    // The box's text is read off the screen: it must look exactly like a box with the expected
    // text, caption and icon made here with the same toolkit.
    QMessageBox expected(QMessageBox::Critical, "gcdlcm", "'x1' is not a valid integer value.", QMessageBox::Ok);
    expected.show();
    Settle(300);
    const QImage want = expected.grab().toImage().convertToFormat(QImage::Format_RGB32);
    expected.hide();
    const QRect g = WindowGeometry(box);
    ASSERT_EQ(g.size(), want.size());
    const QImage shownBox = Grab(box, QRect(QPoint(0, 0), g.size()));
    EXPECT_EQ(Differing(shownBox, want), 0) << "the box shows other text";
    Focus(box);
    Key("Return");
    Settle(300);
    EXPECT_EQ(CopyField(window, Middle(layout, "EditD")), "6") << "the failed press changed nothing";

    Click(window, Middle(layout, "Button2"));  // "Konec"
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_TRIGASKET
TEST(EndToEnd, TrigasketDrawsItsFigureAndEndsByExit) {
    const shell::LayoutTable& layout = trigasket::TControlPanel::Layout();
    Program program(APP_TRIGASKET, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowGeometry(window).size(), StoredSize(layout));
    const QRect image = Place(layout, "Image1");
    const QImage before = Grab(window, image);
    EXPECT_EQ(Count(before, qRgb(240, 240, 240)), long{image.width()} * image.height())
        << "the window's colour shows until the first press";
    Click(window, Middle(layout, "Button1"));  // "Draw"
    Settle(300);
    const QImage shown = Grab(window, image);
    QImage golden(SOURCE_DIR "/trigasket/tests/golden/sierpinski.png");
    ASSERT_FALSE(golden.isNull());
    EXPECT_EQ(Differing(shown, golden.convertToFormat(QImage::Format_RGB32)), 0);
    Click(window, Middle(layout, "Button2"));  // "Exit"
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_RIDGELINE
TEST(EndToEnd, RidgelinePaintsTheRunsFirstLine) {
    const shell::LayoutTable& layout = ridgeline::TControlPanel::Layout();
    Program program(APP_RIDGELINE, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    const QRect client = WindowGeometry(window);
    EXPECT_EQ(client.size(), StoredSize(layout)) << "no window manager here: the client area is the whole window";
    Click(window, Middle(layout, "Button1"));  // "Start"
    Settle(300);
    const QRect image = Place(layout, "Image1");
    const QImage shown = Grab(window, image);
    EXPECT_GT(Count(shown, qRgb(0, 0, 0)), 300);
    vcl::TCanvas expected(image.width(), image.height());
    rtl::RandSeed() = 0;
    ridgeline::DrawRidge(expected, client.width());
    EXPECT_EQ(Differing(shown, vcl::CanvasImage(expected)), 0);
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_INKPOUR
TEST(EndToEnd, InkpourFillsADrawnOutlineAndWritesTheGreyCount) {
    const shell::LayoutTable& layout = inkpour::TForm1::Layout();
    Program program(APP_INKPOUR, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowGeometry(window).size(), StoredSize(layout));
    const QRect image = Place(layout, "Image1");
    const int ox = image.left(), oy = image.top();
    for (auto [x, y] : {std::pair{100, 50}, {300, 50}, {300, 200}, {100, 200}, {100, 50}})
        Click(window, ox + x, oy + y, 1);
    Click(window, ox + 150, oy + 100, 3);
    Settle(500);
    const QImage shown = Grab(window, image);
    // The outline's inside is 199 x 149 pixels; the count's white box covers some of the grey.
    const long inside = 199L * 149;
    const std::string text = rtl::IntToStr(static_cast<int32_t>(inside));
    vcl::TCanvas box(image.width(), image.height());
    box.Brush.Color = vcl::clWhite;
    const vcl::TSize extent = box.TextExtent(text);
    box.TextOut(150, 100, text);
    const QRect written(150, 100, extent.cx, extent.cy);
    EXPECT_EQ(Differing(shown.copy(written), vcl::CanvasImage(box).copy(written)), 0)
        << "the written count is " << text;
    EXPECT_EQ(Count(shown, qRgb(150, 150, 150)), inside - static_cast<long>(extent.cx) * extent.cy);
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_SORTRACE
TEST(EndToEnd, SortraceRacesAndFillsItsFields) {
    const shell::LayoutTable& layout = sortrace::TForm1::Layout();
    Program program(APP_SORTRACE, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowGeometry(window).size(), StoredSize(layout));
    Click(window, Middle(layout, "Button1"));  // "Generování"
    Click(window, Middle(layout, "Button4"));  // "QuickSort"
    Click(window, Middle(layout, "Button2"));  // "BubleSort"
    Settle(1500);
    const QRegularExpression clock("^\\d{1,2}\\D\\d\\d\\D\\d\\d( .+)?$");
    const QRegularExpression ms("^\\d+$");
    EXPECT_TRUE(clock.match(QString::fromStdString(CopyField(window, Middle(layout, "EditTimeQuick")))).hasMatch());
    EXPECT_TRUE(ms.match(QString::fromStdString(CopyField(window, Middle(layout, "EditMSQuick")))).hasMatch());
    EXPECT_TRUE(clock.match(QString::fromStdString(CopyField(window, Middle(layout, "EditTimeBuble")))).hasMatch());
    const std::string bubbleMs = CopyField(window, Middle(layout, "EditMsBuble"));
    EXPECT_TRUE(ms.match(QString::fromStdString(bubbleMs)).hasMatch()) << bubbleMs;
    EXPECT_GT(std::stoi(bubbleMs), 0) << "ten thousand values take the bubble method a while";
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif
