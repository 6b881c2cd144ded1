// Each program started as a user starts it, on a real X server: its window found by caption, its
// client size checked, driven by real mouse and keyboard input, its results read from the screen
// and through the clipboard, and ended by its exit button or its close box with exit code 0.

#include "canvas.h"
#include "qt_bridge.h"
#include "rtl.h"
#include "xsession.h"

#include <QClipboard>
#include <QMessageBox>
#include <QGuiApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>

#ifdef HAVE_RIDGELINE_CORE
#include "../ridgeline/core.h"
#endif

using namespace e2e;

extern e2e::XServer* Server;

#ifdef APP_BANGCALC
TEST(EndToEnd, BangcalcFollowsTypingAndEndsByItsCloseBox) {
    Program program(APP_BANGCALC, Server->Display());
    const auto window = program.WaitForWindow("Faktoriál");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowGeometry(window).size(), QSize(176, 155));
    Click(window, 48 + 30, 24 + 10);
    Key("ctrl+a");
    Type("12");
    EXPECT_EQ(CopyField(window, 48 + 30, 56 + 10), "479001600");
    Click(window, 48 + 30, 24 + 10);
    Key("End");
    Key("BackSpace");
    Key("BackSpace");
    Type("17");
    EXPECT_EQ(CopyField(window, 48 + 30, 56 + 10), "-288522240");
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_GCDLCM
TEST(EndToEnd, GcdlcmComputesAndReportsTextThatIsNoInteger) {
    Program program(APP_GCDLCM, Server->Display());
    const auto window = program.WaitForWindow("Form1");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowGeometry(window).size(), QSize(210, 153));
    Click(window, 133 + 26, 13 + 10);  // "Vypocet"
    EXPECT_EQ(CopyField(window, 54 + 30, 65 + 10), "6");
    EXPECT_EQ(CopyField(window, 54 + 30, 91 + 10), "72");

    Click(window, 54 + 30, 13 + 10);
    Key("ctrl+a");
    Type("x1");
    Click(window, 133 + 26, 13 + 10);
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
    EXPECT_EQ(CopyField(window, 54 + 30, 65 + 10), "6") << "the failed press changed nothing";

    Click(window, 133 + 26, 39 + 10);  // "Konec"
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_TRIGASKET
TEST(EndToEnd, TrigasketDrawsItsFigureAndEndsByExit) {
    Program program(APP_TRIGASKET, Server->Display());
    const auto window = program.WaitForWindow("Control Panel ");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowGeometry(window).size(), QSize(812, 715));
    const QRect image(8, 48, 769, 633);
    const QImage before = Grab(window, image);
    EXPECT_EQ(Count(before, qRgb(240, 240, 240)), 769L * 633) << "the window's colour shows until the first press";
    Click(window, 7 + 36, 7 + 16);  // "Draw"
    Settle(300);
    const QImage shown = Grab(window, image);
    QImage golden(SOURCE_DIR "/trigasket/tests/golden/sierpinski.png");
    ASSERT_FALSE(golden.isNull());
    EXPECT_EQ(Differing(shown, golden.convertToFormat(QImage::Format_RGB32)), 0);
    Click(window, 85 + 32, 7 + 16);  // "Exit"
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_RIDGELINE
TEST(EndToEnd, RidgelinePaintsTheRunsFirstLine) {
    Program program(APP_RIDGELINE, Server->Display());
    const auto window = program.WaitForWindow("Control Panel");
    ASSERT_NE(window, 0u);
    const QRect client = WindowGeometry(window);
    EXPECT_EQ(client.size(), QSize(433, 349)) << "no window manager here: the client area is the whole window";
    Click(window, 7 + 32, 7 + 19);  // "Start"
    Settle(300);
    const QImage shown = Grab(window, QRect(8, 56, 417, 265));
    EXPECT_GT(Count(shown, qRgb(0, 0, 0)), 300);
#ifdef HAVE_RIDGELINE_CORE
    vcl::TCanvas expected(417, 265);
    rtl::RandSeed() = 0;
    ridgeline::DrawRidge(expected, client.width());
    EXPECT_EQ(Differing(shown, vcl::CanvasImage(expected)), 0);
#endif
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_INKPOUR
TEST(EndToEnd, InkpourFillsADrawnOutlineAndWritesTheGreyCount) {
    Program program(APP_INKPOUR, Server->Display());
    const auto window = program.WaitForWindow("Form1");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowGeometry(window).size(), QSize(567, 402));
    const int ox = 88, oy = 8;  // the image in the client area
    for (auto [x, y] : {std::pair{100, 50}, {300, 50}, {300, 200}, {100, 200}, {100, 50}})
        Click(window, ox + x, oy + y, 1);
    Click(window, ox + 150, oy + 100, 3);
    Settle(500);
    const QImage shown = Grab(window, QRect(ox, oy, 465, 361));
    // The outline's inside is 199 x 149 pixels; the count's white box covers some of the grey.
    const long inside = 199L * 149;
    const std::string text = rtl::IntToStr(static_cast<int32_t>(inside));
    vcl::TCanvas box(465, 361);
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
    Program program(APP_SORTRACE, Server->Display());
    const auto window = program.WaitForWindow("Uspořádání posloupnosti");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(WindowGeometry(window).size(), QSize(391, 595));
    Click(window, 104 + 36, 16 + 16);  // "Generování"
    Click(window, 256 + 36, 16 + 16);  // "QuickSort"
    Click(window, 176 + 36, 16 + 16);  // "BubleSort"
    Settle(1500);
    const QRegularExpression clock("^\\d{1,2}\\D\\d\\d\\D\\d\\d( .+)?$");
    const QRegularExpression ms("^\\d+$");
    EXPECT_TRUE(clock.match(QString::fromStdString(CopyField(window, 256 + 30, 488 + 10))).hasMatch());
    EXPECT_TRUE(ms.match(QString::fromStdString(CopyField(window, 256 + 20, 520 + 10))).hasMatch());
    EXPECT_TRUE(clock.match(QString::fromStdString(CopyField(window, 176 + 30, 488 + 10))).hasMatch());
    const std::string bubbleMs = CopyField(window, 176 + 20, 520 + 10);
    EXPECT_TRUE(ms.match(QString::fromStdString(bubbleMs)).hasMatch()) << bubbleMs;
    EXPECT_GT(std::stoi(bubbleMs), 0) << "ten thousand values take the bubble method a while";
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif
