// Each program started as a user starts it, on each desktop the suite covers (the bare X server
// and openbox): its window found by caption, its outer geometry checked, driven by real mouse and
// keyboard input, its results read from the screen and through the clipboard, and ended by its
// exit button or its close box with exit code 0.

#include "e2e/desktop.h"
#include "e2e/places.h"
#include "e2e/xsession.h"
#include "testsupport/surface.h"
#include "platform/canvas.h"
#include "platform/qt_bridge.h"
#include "platform/rtl.h"

#include <QClipboard>
#include <QMessageBox>
#include <QProcess>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

namespace {

// Whether a field shows its text from the first character: it looks the same before and after
// the user puts the cursor in it, presses Home and leaves it by Tab. Returns the pixels that
// Home changed.
long ChangedByHome(unsigned long window, const QRect& field) {
    const QImage before = Shown(window, field);
    Click(window, field.center());
    Key("Home");
    Key("Tab");
    return testsupport::Compare(Shown(window, field), before).count;
}

// Pixels in which the window's icon differs from the one the program is installed with.
long IconDiffering(unsigned long window, const char* program) {
    const QImage installed = QImage(QString(ICON_DIR "/") + program + ".png").convertToFormat(QImage::Format_RGB32);
    const QImage carried = WindowIcon(window, installed.size());
    if (installed.isNull() || carried.isNull()) return -1;
    return testsupport::Compare(carried.convertToFormat(QImage::Format_RGB32), installed).count;
}

}  // namespace

#ifdef APP_BANGCALC
class Bangcalc : public OnEachDesktop {};
INSTANTIATE_ON_EACH_DESKTOP(Bangcalc);

TEST_P(Bangcalc, TypingAtStartReplacesNAndLongResultsShowTheirStart) {
    const shell::LayoutTable& layout = bangcalc::TForm1::Layout();
    const QPoint n = Middle(layout, "EditN"), result = Middle(layout, "EditFakt");
    Program program(APP_BANGCALC, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(OuterGeometry(window), StoredRect(layout));
    EXPECT_EQ(IconDiffering(window, "bangcalc"), 0) << "the window carries the program's icon";
    ASSERT_NO_FATAL_FAILURE(Activate(window));
    Type("5");  // no click first: the focused field's "1" is selected, so "5" replaces it
    EXPECT_EQ(CopyField(window, n), "5");
    EXPECT_EQ(CopyField(window, result), "120");
    Key("shift+Tab");  // back to n, all of it selected again
    Type("17");
    EXPECT_EQ(CopyField(window, result), "-288522240");
    Key("shift+Tab");
    Type("32");
    EXPECT_EQ(ChangedByHome(window, Place(layout, "EditFakt")), 0) << "n! = -2147483648 is shown from its sign";
    EXPECT_EQ(CopyField(window, result), "-2147483648");
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_GCDLCM
class Gcdlcm : public OnEachDesktop {};
INSTANTIATE_ON_EACH_DESKTOP(Gcdlcm);

TEST_P(Gcdlcm, TypingAtStartReplacesAAndKeypadEnterComputes) {
    const shell::LayoutTable& layout = gcdlcm::TForm1::Layout();
    Program program(APP_GCDLCM, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(OuterGeometry(window), StoredRect(layout));
    EXPECT_EQ(IconDiffering(window, "gcdlcm"), 0) << "the window carries the program's icon";
    ASSERT_NO_FATAL_FAILURE(Activate(window));
    Type("12");  // replaces the stored 18
    Key("Tab");
    Type("30");  // replaces the stored 24
    Key("Tab");
    Key("Tab");  // past D to "Vypocet"
    Key("KP_Enter");
    EXPECT_EQ(CopyField(window, Middle(layout, "EditA")), "12");
    EXPECT_EQ(CopyField(window, Middle(layout, "EditD")), "6");
    EXPECT_EQ(CopyField(window, Middle(layout, "EditN")), "60");

    Click(window, Middle(layout, "EditA"));
    Key("ctrl+a");
    Type("$80000000");
    Key("Tab");
    Type("0");
    Click(window, Middle(layout, "Button1"));  // "Vypocet"
    EXPECT_EQ(ChangedByHome(window, Place(layout, "EditD")), 0) << "D is shown from its sign";
    EXPECT_EQ(CopyField(window, Middle(layout, "EditD")), "-2147483648");
    Click(window, Middle(layout, "Button2"));  // "Konec"
    EXPECT_EQ(program.WaitForExit(), 0);
}

// A refused text is reported in a box captioned with the program's title. Once the user has closed
// it, the window takes the keys again with the focus where it was ("Vypocet", which the press gave
// it); and a field that gets the focus back when the window is activated again after another one
// has all its text selected, so typing replaces it even where a click had placed the cursor.
TEST_P(Gcdlcm, ReportsTextThatIsNoIntegerAndTakesTheKeysAgainAfterwards) {
    const shell::LayoutTable& layout = gcdlcm::TForm1::Layout();
    Program program(APP_GCDLCM, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    ASSERT_NO_FATAL_FAILURE(Activate(window));
    Type("x1");                                // replaces the stored 18
    Click(window, Middle(layout, "Button1"));  // "Vypocet"
    auto box = program.WaitForWindow("gcdlcm", 20000);
    ASSERT_NE(box, 0u) << "the report is captioned with the program's title";
    // The box's text is read off the screen: it must look exactly like a box with the expected
    // text, caption and icon made here with the same toolkit (drawn off the screen).
    QMessageBox expected(QMessageBox::Critical, "gcdlcm", "'x1' is not a valid integer value.", QMessageBox::Ok);
    expected.setAttribute(Qt::WA_DontShowOnScreen);
    expected.show();
    const QImage want = expected.grab().toImage().convertToFormat(QImage::Format_RGB32);
    expected.hide();
    const QRect g = WindowGeometry(box);
    ASSERT_EQ(g.size(), want.size());
    EXPECT_TRUE(testsupport::SameImage(Shown(box, QRect(QPoint(0, 0), g.size())), want)) << "the box shows other text";

    // OK by the keyboard; the window manager hands the activation back to the window (on the bare
    // server the test does), and "Vypocet" has the focus again: keypad Enter reports once more.
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    Key("Return");
    if (!Managed()) Focus(window);
    ASSERT_TRUE(WaitForFocus(window)) << "the window did not get the keys back after the box";
    Key("KP_Enter");
    box = program.WaitForWindow("gcdlcm", 20000);
    ASSERT_NE(box, 0u) << "the focus did not come back to \"Vypocet\"";
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    Key("Return");
    EXPECT_EQ(CopyField(window, Middle(layout, "EditD")), "???") << "the failed presses changed nothing";

    // A click at the end of a puts the cursor there; another window takes the activation, and the
    // user comes back by the title bar.
    const QRect a = Place(layout, "EditA");
    Click(window, a.right() - 3, a.center().y());
    QWidget other;
    other.setWindowTitle("another window");
    other.resize(200, 100);
    other.show();
    ASSERT_NO_FATAL_FAILURE(Activate(other.winId()));
    ASSERT_NO_FATAL_FAILURE(ActivateAgain(window));
    Type("12");
    EXPECT_EQ(CopyField(window, Middle(layout, "EditA")), "12") << "typing after the activation did not replace a";

    Click(window, Middle(layout, "Button2"));  // "Konec"
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_TRIGASKET
class Trigasket : public OnEachDesktop {};
INSTANTIATE_ON_EACH_DESKTOP(Trigasket);

TEST_P(Trigasket, KeypadEnterOnDrawPaintsTheFigureAndExitEnds) {
    const shell::LayoutTable& layout = trigasket::TControlPanel::Layout();
    Program program(APP_TRIGASKET, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(OuterGeometry(window), StoredRect(layout));
    EXPECT_EQ(IconDiffering(window, "trigasket"), 0) << "the window carries the program's icon";
    const QRect image = Place(layout, "Image1");
    const QImage before = Shown(window, image);
    EXPECT_EQ(testsupport::CountColor(before, vcl::RGB(240, 240, 240)), long{image.width()} * image.height())
        << "the window's colour shows until the first press";
    ASSERT_NO_FATAL_FAILURE(Activate(window));
    Key("KP_Enter");  // "Draw" has the focus from the start
    const QImage golden =
        QImage(SOURCE_DIR "/trigasket/tests/golden/sierpinski.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull());
    EXPECT_TRUE(testsupport::SameImage(Shown(window, image), golden));
    Click(window, Middle(layout, "Button2"));  // "Exit"
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_RIDGELINE
class Ridgeline : public OnEachDesktop {};
INSTANTIATE_ON_EACH_DESKTOP(Ridgeline);

TEST_P(Ridgeline, PaintsTheRunsFirstLineToTheClientWidth) {
    const shell::LayoutTable& layout = ridgeline::TControlPanel::Layout();
    Program program(APP_RIDGELINE, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(OuterGeometry(window), StoredRect(layout));
    EXPECT_EQ(IconDiffering(window, "ridgeline"), 0) << "the window carries the program's icon";
    const QRect client = WindowGeometry(window);
    EXPECT_EQ(client.width() < StoredSize(layout).width(), Managed())
        << "a frame takes its part of the stored outer width";
    Click(window, Middle(layout, "Button1"));  // "Start"
    const QRect image = Place(layout, "Image1");
    vcl::TCanvas expected(image.width(), image.height());
    rtl::RandSeed() = 0;
    ridgeline::DrawRidge(expected, client.width());
    const QImage shown = Shown(window, image);
    EXPECT_GT(testsupport::CountColor(shown, vcl::clBlack), 300);
    EXPECT_TRUE(testsupport::SameImage(shown, vcl::CanvasImage(expected)));
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_INKPOUR
class Inkpour : public OnEachDesktop {};
INSTANTIATE_ON_EACH_DESKTOP(Inkpour);

TEST_P(Inkpour, FillsADrawnOutlineAndWritesTheGreyCount) {
    const shell::LayoutTable& layout = inkpour::TForm1::Layout();
    Program program(APP_INKPOUR, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(OuterGeometry(window), StoredRect(layout));
    EXPECT_EQ(IconDiffering(window, "inkpour"), 0) << "the window carries the program's icon";
    const QRect image = Place(layout, "Image1");
    const int ox = image.left(), oy = image.top();
    for (auto [x, y] : {std::pair{100, 50}, {300, 50}, {300, 200}, {100, 200}, {100, 50}})
        Click(window, ox + x, oy + y, 1);
    Click(window, ox + 150, oy + 100, 3);
    const QImage shown = Shown(window, image);
    // The outline's inside is 199 x 149 pixels; the count's white box covers some of the grey.
    const long inside = 199L * 149;
    const std::string text = rtl::IntToStr(static_cast<int32_t>(inside));
    vcl::TCanvas box(image.width(), image.height());
    box.Brush.Color = vcl::clWhite;
    const vcl::TSize extent = box.TextExtent(text);
    box.TextOut(150, 100, text);
    const QRect written(150, 100, extent.cx, extent.cy);
    EXPECT_TRUE(testsupport::SameImage(shown.copy(written), vcl::CanvasImage(box).copy(written)))
        << "the written count is " << text;
    EXPECT_EQ(testsupport::CountColor(shown, vcl::RGB(150, 150, 150)),
              inside - static_cast<long>(extent.cx) * extent.cy);
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}

// Presses from outside the image reach it only while the left button is held since a press on it;
// a right or middle button held on the image brings none.
TEST_P(Inkpour, TakesPressesFromOutsideOnlyWhileTheLeftButtonIsHeld) {
    const shell::LayoutTable& layout = inkpour::TForm1::Layout();
    Program program(APP_INKPOUR, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    const QRect image = Place(layout, "Image1");
    auto at = [&](int x, int y) { return image.topLeft() + QPoint(x, y); };
    const QPoint outside(40, 300);  // left of the image, below "Smazat"
    auto black = [&](const QRect& area) {
        return testsupport::CountColor(Shown(window, area.translated(image.topLeft())), vcl::clBlack);
    };
    const QRect whole(0, 0, image.width(), image.height());

    Click(window, at(20, 20));  // the polyline's first point
    PressAt(window, at(100, 100), 2);
    Click(window, outside);  // left, while the middle button is held
    ReleaseAt(window, outside, 2);
    EXPECT_EQ(black(whole), 1) << "a left press from outside drew a line";

    PressAt(window, at(60, 20), 1);  // a segment of 40 pixels, the left button held
    Click(window, outside, 3);       // arrives: ends the polyline, its count cut off outside
    ReleaseAt(window, outside, 1);
    Click(window, at(100, 60));  // so this starts a new polyline: one pixel
    EXPECT_EQ(black(whole), 41) << "the right press from outside did not end the polyline";

    PressAt(window, at(200, 150), 3);  // fills, and ends the polyline
    Click(window, outside);            // left, while the right button is held: starts nothing
    ReleaseAt(window, outside, 3);
    Click(window, at(120, 300));  // one pixel; a polyline from outside would draw a line here
    EXPECT_EQ(black(QRect(0, 200, 150, image.height() - 200)), 1);
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}

// At QT_SCALE_FACTOR=2 each surface pixel covers 2 x 2 screen pixels. A press on any of them
// lands on that surface pixel, and a right press on a white pixel beside a line fills.
TEST_P(Inkpour, AtScaleTwoPressesThePixelUnderThePointer) {
    const shell::LayoutTable& layout = inkpour::TForm1::Layout();
    Program program(APP_INKPOUR, Server->Display(), {"QT_SCALE_FACTOR=2"});
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    constexpr int scale = 2;
    const QRect image = Place(layout, "Image1");
    const QRect onScreen(image.topLeft() * scale, image.size() * scale);
    // The screen pixel (dx, dy) of the surface pixel (x, y).
    auto at = [&](int x, int y, int dx = 0, int dy = 0) {
        return onScreen.topLeft() + QPoint(x * scale + dx, y * scale + dy);
    };
    const QPoint smazat = Middle(layout, "Button1") * scale;
    // A frame whose width or height in screen pixels is odd leaves a client area of half a surface
    // pixel: the outer size may miss the stored one by one screen pixel, no more.
    const QSize outer = OuterGeometry(window).size(), stored = StoredSize(layout) * scale;
    EXPECT_LE(std::abs(outer.width() - stored.width()), 1) << outer.width() << " for " << stored.width();
    EXPECT_LE(std::abs(outer.height() - stored.height()), 1) << outer.height() << " for " << stored.height();
    // At its stored place the doubled window reaches past the screen's foot; only what the screen
    // shows can be read back.
    QProcess::execute("xdotool", {"windowmove", QString::number(window), "0", "0"});
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto imageOnScreen = [&] { return screen.contains(onScreen.translated(WindowGeometry(window).topLeft())); };
    for (int i = 0; i < 200 && !imageOnScreen(); ++i) Settle(50);
    ASSERT_TRUE(imageOnScreen()) << "the window was not moved up";

    int off = 0;
    for (int dy = 0; dy < 3; ++dy) {
        for (int dx = 0; dx < 3; ++dx) {
            Click(window, smazat);
            Click(window, at(40, 30, dx, dy));
            const QImage shown = Shown(window, onScreen);
            QPoint first(-1, -1);
            for (int y = 0; y < shown.height() && first.x() < 0; ++y) {
                for (int x = 0; x < shown.width() && first.x() < 0; ++x) {
                    if ((shown.pixel(x, y) & 0xFFFFFF) == 0) first = QPoint(x, y);
                }
            }
            const QPoint pixel(first.x() / scale, first.y() / scale);
            const QPoint want(40 + dx / scale, 30 + dy / scale);
            EXPECT_EQ(pixel, want) << "pressed at screen offset (" << dx << ", " << dy << ")";
            off += pixel != want;
        }
    }
    std::printf("inkpour at scale %d: %d of 9 presses landed on another surface pixel\n", scale, off);

    // A closed outline, pressed on the first screen pixel of each corner; then a right press on the
    // last screen pixel of the white surface pixel left of its left edge fills the outside.
    Click(window, smazat);
    for (auto [x, y] : {std::pair{40, 30}, {100, 30}, {100, 80}, {40, 80}, {40, 30}}) Click(window, at(x, y));
    Click(window, at(39, 50, 1, 1), 3);
    const QImage shown = Shown(window, onScreen);
    auto surfacePixel = [&](int x, int y) { return shown.pixel(x * scale, y * scale) & 0xFFFFFF; };
    EXPECT_EQ(surfacePixel(40, 45), 0x000000u) << "the line";
    EXPECT_EQ(surfacePixel(90, 70), 0xFFFFFFu) << "the inside is not filled";
    EXPECT_EQ(surfacePixel(20, 200), 0x969696u) << "the right press beside the line filled nothing";
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_SORTRACE
class Sortrace : public OnEachDesktop {};
INSTANTIATE_ON_EACH_DESKTOP(Sortrace);

TEST_P(Sortrace, RacesFillsItsFieldsAndItsGridTakesTheKeys) {
    const shell::LayoutTable& layout = sortrace::TForm1::Layout();
    Program program(APP_SORTRACE, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(OuterGeometry(window), StoredRect(layout));
    EXPECT_EQ(IconDiffering(window, "sortrace"), 0) << "the window carries the program's icon";
    Click(window, Middle(layout, "Button1"));  // "Generování"
    Click(window, Middle(layout, "Button4"));  // "QuickSort"
    Click(window, Middle(layout, "Button2"));  // "BubleSort"
    // The bubble method's milliseconds are written last; on a busy machine they take a while.
    ASSERT_TRUE(Idle(window, 120000)) << "the races did not end";
    const std::string bubbleMs = CopyField(window, Middle(layout, "EditMsBuble"));
    const QRegularExpression ms("^\\d+$");
    EXPECT_TRUE(ms.match(QString::fromStdString(bubbleMs)).hasMatch()) << bubbleMs;
    EXPECT_GT(std::stoi(bubbleMs), 0) << "ten thousand values take the bubble method a while";
    EXPECT_EQ(ChangedByHome(window, Place(layout, "EditTimeBuble")), 0) << "the clock reading shows its start";
    const QRegularExpression clock("^\\d{1,2}\\D\\d\\d\\D\\d\\d( .+)?$");
    EXPECT_TRUE(clock.match(QString::fromStdString(CopyField(window, Middle(layout, "EditTimeQuick")))).hasMatch());
    EXPECT_TRUE(ms.match(QString::fromStdString(CopyField(window, Middle(layout, "EditMSQuick")))).hasMatch());
    EXPECT_TRUE(clock.match(QString::fromStdString(CopyField(window, Middle(layout, "EditTimeBuble")))).hasMatch());

    // Into the grid by the keyboard alone, back through the tab order from the field last read,
    // past the three buttons: the keys work before any cell has been clicked, and the index
    // column never becomes current.
    for (int i = 0; i < 4; ++i) Key("shift+Tab");
    const QRect grid = Place(layout, "StringGrid1");
    const QImage top = Shown(window, grid);
    auto copyCell = [] {
        const std::string marker = "<no copy yet>";
        QGuiApplication::clipboard()->setText(QString::fromStdString(marker));
        Settle(50);
        Key("ctrl+c");
        return WaitForClipboard(marker, 5000);
    };
    EXPECT_EQ(copyCell(), "10000") << "the top row's first value";
    Key("Down");
    EXPECT_EQ(copyCell(), "12824");
    Key("Home");
    EXPECT_EQ(copyCell(), "12824");
    Key("Next");
    EXPECT_GT(testsupport::Compare(Shown(window, grid), top).count, 0) << "Page Down scrolls";
    Key("ctrl+End");
    EXPECT_EQ(copyCell(), "99995");
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif
