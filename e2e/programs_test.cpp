// Each program started as a user starts it, on each desktop the suite covers (the bare X server
// and openbox): its window found by caption, its outer geometry checked, driven by real mouse and
// keyboard input, its results read from the screen and through the clipboard, and ended by its
// exit button or its close box with exit code 0.

#include "e2e/atspi.h"
#include "e2e/places.h"
#include "e2e/started.h"
#include "e2e/xsession.h"
#include "testsupport/surface.h"
#include "platform/canvas.h"
#include "platform/qt/bridge.h"
#include "platform/rtl.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef APP_RIDGELINE
#include "ridgeline/core.h"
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

}  // namespace

#ifdef APP_BANGCALC
class Bangcalc : public StartedProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Bangcalc);

TEST_P(Bangcalc, TypingAtStartReplacesNAndLongResultsShowTheirStart) {
    ASSERT_NO_FATAL_FAILURE(Start("bangcalc"));
    ExpectStoredPlaceAndIcon();
    ASSERT_NO_FATAL_FAILURE(Activate(window_));
    Type("5");  // no click first: the focused field's "1" is selected, so "5" replaces it
    EXPECT_EQ(Copy("EditN"), "5");
    EXPECT_EQ(Copy("EditFakt"), "120");
    Key("shift+Tab");  // back to n, all of it selected again
    Type("17");
    EXPECT_EQ(Copy("EditFakt"), "-288522240");
    Key("shift+Tab");
    Type("32");
    EXPECT_EQ(ChangedByHome(window_, Place("EditFakt")), 0) << "n! = -2147483648 is shown from its sign";
    EXPECT_EQ(Copy("EditFakt"), "-2147483648");
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif

#ifdef APP_GCDLCM
class Gcdlcm : public StartedProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Gcdlcm);

TEST_P(Gcdlcm, TypingAtStartReplacesAAndKeypadEnterComputes) {
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm"));
    ExpectStoredPlaceAndIcon();
    ASSERT_NO_FATAL_FAILURE(Activate(window_));
    Type("12");  // replaces the stored 18
    Key("Tab");
    Type("30");  // replaces the stored 24
    Key("Tab");
    Key("Tab");  // past D to "Vypocet"
    Key("KP_Enter");
    EXPECT_EQ(Copy("EditA"), "12");
    EXPECT_EQ(Copy("EditD"), "6");
    EXPECT_EQ(Copy("EditN"), "60");

    ClickOn("EditA");
    Key("ctrl+a");
    Type("$80000000");
    Key("Tab");
    Type("0");
    ClickOn("Button1");  // "Vypocet"
    EXPECT_EQ(ChangedByHome(window_, Place("EditD")), 0) << "D is shown from its sign";
    EXPECT_EQ(Copy("EditD"), "-2147483648");
    ClickOn("Button2");  // "Konec"
    EXPECT_EQ(WaitForExit(), 0);
}

// A refused text is reported in a box captioned with the program's title. Once the user has closed
// it, the window takes the keys again with the focus where it was ("Vypocet", which the press gave
// it); and a field that gets the focus back when the window is activated again after another one
// has all its text selected, so typing replaces it even where a click had placed the cursor.
TEST_P(Gcdlcm, ReportsTextThatIsNoIntegerAndTakesTheKeysAgainAfterwards) {
    // The program tells over the accessibility bus whether it holds its window for the active one.
    const AccessibilityBus& bus = AccessibilityBus::Shared();
    ASSERT_TRUE(bus.Running()) << bus.Failure();
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm", {"DBUS_SESSION_BUS_ADDRESS=" + QString::fromStdString(bus.Address())}));
    auto active = [&] {
        const std::vector<AccessibleNode> tree = AccessibleTree(Running().Pid(), Caption(Layout()));
        return !tree.empty() && std::ranges::count(tree.front().states, "active") == 1;
    };
    ASSERT_NO_FATAL_FAILURE(Activate(window_));
    Type("x1");          // replaces the stored 18
    ClickOn("Button1");  // "Vypocet"
    auto box = Running().WaitForWindow("gcdlcm", 20000);
    ASSERT_NE(box, 0u) << "the report is captioned with the program's title";
    // The box's text is read off the screen.
    const QImage want = MessageBoxPicture("gcdlcm", "'x1' is not a valid integer value.");
    ASSERT_EQ(WindowGeometry(box).size(), want.size());
    EXPECT_TRUE(testsupport::SameImage(ShownWindow(box), want)) << "the box shows other text";

    // OK by the keyboard; the window manager hands the activation back to the window (on the bare
    // server the test does), and "Vypocet" has the focus again: keypad Enter reports once more.
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    Key("Return");
    if (!Managed()) Focus(window_);
    ASSERT_TRUE(WaitForFocus(window_)) << "the window did not get the keys back after the box";
    Key("KP_Enter");
    box = Running().WaitForWindow("gcdlcm", 20000);
    ASSERT_NE(box, 0u) << "the focus did not come back to \"Vypocet\"";
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    Key("Return");
    EXPECT_EQ(Copy("EditD"), "???") << "the failed presses changed nothing";

    // A click at the end of a puts the cursor there; another window takes the activation, and the
    // user comes back by the title bar.
    const QRect a = Place("EditA");
    Click(window_, a.right() - 3, a.center().y());
    QWidget other;
    other.setWindowTitle("another window");
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(WaitUntil([&] { return Viewable(other.winId()); }, 15000)) << "the other window was not shown";
    ASSERT_TRUE(active()) << "the window is not the active one before the other takes the activation";
    ASSERT_NO_FATAL_FAILURE(Activate(other.winId()));
    // The program gives up its activation a moment after the keyboard focus has gone, in case it
    // comes straight back; the user comes back after that.
    ASSERT_TRUE(WaitUntil([&] { return !active(); }, 15000)) << "the program kept its window active";
    ASSERT_NO_FATAL_FAILURE(ActivateAgain(window_));
    Type("12");
    EXPECT_EQ(Copy("EditA"), "12") << "typing after the activation did not replace a";

    ClickOn("Button2");  // "Konec"
    EXPECT_EQ(WaitForExit(), 0);
}
#endif

#ifdef APP_TRIGASKET
class Trigasket : public StartedProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Trigasket);

TEST_P(Trigasket, KeypadEnterOnDrawPaintsTheFigureAndExitEnds) {
    ASSERT_NO_FATAL_FAILURE(Start("trigasket"));
    ExpectStoredPlaceAndIcon();
    const QRect image = Place("Image1");
    EXPECT_EQ(testsupport::CountColor(ShownIn("Image1"), vcl::RGB(240, 240, 240)), long{image.width()} * image.height())
        << "the window's colour shows until the first press";
    ASSERT_NO_FATAL_FAILURE(Activate(window_));
    Key("KP_Enter");  // "Draw" has the focus from the start
    const QImage golden =
        QImage(SOURCE_DIR "/trigasket/tests/golden/sierpinski.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull());
    EXPECT_TRUE(testsupport::SameImage(ShownIn("Image1"), golden));
    ClickOn("Button2");  // "Exit"
    EXPECT_EQ(WaitForExit(), 0);
}
#endif

#ifdef APP_RIDGELINE
class Ridgeline : public StartedProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Ridgeline);

TEST_P(Ridgeline, PaintsTheRunsFirstLineToTheClientWidth) {
    ASSERT_NO_FATAL_FAILURE(Start("ridgeline"));
    ExpectStoredPlaceAndIcon();
    const QRect client = WindowGeometry(window_);
    EXPECT_EQ(client.width() < StoredSize(Layout()).width(), Managed())
        << "a frame takes its part of the stored outer width";
    ClickOn("Button1");  // "Start"
    const QRect image = Place("Image1");
    vcl::TCanvas expected(image.width(), image.height());
    rtl::RandSeed() = 0;
    ridgeline::DrawRidge(expected, client.width());
    const QImage shown = ShownIn("Image1");
    EXPECT_GT(testsupport::CountColor(shown, vcl::clBlack), 300);
    EXPECT_TRUE(testsupport::SameImage(shown, vcl::CanvasImage(expected)));
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif

#ifdef APP_INKPOUR
class Inkpour : public StartedProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Inkpour);

TEST_P(Inkpour, FillsADrawnOutlineAndWritesTheGreyCount) {
    ASSERT_NO_FATAL_FAILURE(Start("inkpour"));
    ExpectStoredPlaceAndIcon();
    const QRect image = Place("Image1");
    for (auto [x, y] : {std::pair{100, 50}, {300, 50}, {300, 200}, {100, 200}, {100, 50}})
        Click(window_, image.topLeft() + QPoint(x, y), 1);
    Click(window_, image.topLeft() + QPoint(150, 100), 3);
    const QImage shown = ShownIn("Image1");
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
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}

// Presses from outside the image reach it only while the left button is held since a press on it;
// a right or middle button held on the image brings none.
TEST_P(Inkpour, TakesPressesFromOutsideOnlyWhileTheLeftButtonIsHeld) {
    ASSERT_NO_FATAL_FAILURE(Start("inkpour"));
    const QRect image = Place("Image1");
    auto at = [&](int x, int y) { return image.topLeft() + QPoint(x, y); };
    const QPoint outside(40, 300);  // left of the image, below "Smazat"
    auto black = [&](const QRect& area) {
        return testsupport::CountColor(Shown(window_, area.translated(image.topLeft())), vcl::clBlack);
    };
    const QRect whole(0, 0, image.width(), image.height());

    Click(window_, at(20, 20));  // the polyline's first point
    PressAt(window_, at(100, 100), 2);
    Click(window_, outside);  // left, while the middle button is held
    ReleaseAt(window_, outside, 2);
    EXPECT_EQ(black(whole), 1) << "a left press from outside drew a line";

    PressAt(window_, at(60, 20), 1);  // a segment of 40 pixels, the left button held
    Click(window_, outside, 3);       // arrives: ends the polyline, its count cut off outside
    ReleaseAt(window_, outside, 1);
    Click(window_, at(100, 60));  // so this starts a new polyline: one pixel
    EXPECT_EQ(black(whole), 41) << "the right press from outside did not end the polyline";

    PressAt(window_, at(200, 150), 3);  // fills, and ends the polyline
    Click(window_, outside);            // left, while the right button is held: starts nothing
    ReleaseAt(window_, outside, 3);
    Click(window_, at(120, 300));  // one pixel; a polyline from outside would draw a line here
    EXPECT_EQ(black(QRect(0, 200, 150, image.height() - 200)), 1);
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}

// At QT_SCALE_FACTOR=2 each surface pixel covers 2 x 2 screen pixels. A press on any of them
// lands on that surface pixel, and a right press on a white pixel beside a line fills.
TEST_P(Inkpour, AtScaleTwoPressesThePixelUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(Start("inkpour", {"QT_SCALE_FACTOR=2"}));
    constexpr int scale = 2;
    const QRect image = Place("Image1");
    const QRect onScreen(image.topLeft() * scale, image.size() * scale);
    // The screen pixel (dx, dy) of the surface pixel (x, y).
    auto at = [&](int x, int y, int dx = 0, int dy = 0) {
        return onScreen.topLeft() + QPoint(x * scale + dx, y * scale + dy);
    };
    const QPoint smazat = Middle("Button1") * scale;
    // A frame whose width or height in screen pixels is odd leaves a client area of half a surface
    // pixel: the outer size may miss the stored one by one screen pixel, no more.
    const QSize outer = OuterGeometry(window_).size(), stored = StoredSize(Layout()) * scale;
    EXPECT_LE(std::abs(outer.width() - stored.width()), 1) << outer.width() << " for " << stored.width();
    EXPECT_LE(std::abs(outer.height() - stored.height()), 1) << outer.height() << " for " << stored.height();
    // At its stored place the doubled window reaches past the screen's foot; only what the screen
    // shows can be read back.
    Move(window_, QPoint(0, 0));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto imageOnScreen = [&] { return screen.contains(onScreen.translated(WindowGeometry(window_).topLeft())); };
    ASSERT_TRUE(WaitUntil(imageOnScreen, 10000)) << "the window was not moved up";

    int off = 0;
    for (int dy = 0; dy < 3; ++dy) {
        for (int dx = 0; dx < 3; ++dx) {
            Click(window_, smazat);
            Click(window_, at(40, 30, dx, dy));
            const QImage shown = Shown(window_, onScreen);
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
    Click(window_, smazat);
    for (auto [x, y] : {std::pair{40, 30}, {100, 30}, {100, 80}, {40, 80}, {40, 30}}) Click(window_, at(x, y));
    Click(window_, at(39, 50, 1, 1), 3);
    const QImage shown = Shown(window_, onScreen);
    auto surfacePixel = [&](int x, int y) { return shown.pixel(x * scale, y * scale) & 0xFFFFFF; };
    EXPECT_EQ(surfacePixel(40, 45), 0x000000u) << "the line";
    EXPECT_EQ(surfacePixel(90, 70), 0xFFFFFFu) << "the inside is not filled";
    EXPECT_EQ(surfacePixel(20, 200), 0x969696u) << "the right press beside the line filled nothing";
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif

#ifdef APP_SORTRACE
class Sortrace : public StartedProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Sortrace);

TEST_P(Sortrace, RacesFillsItsFieldsAndItsGridTakesTheKeys) {
    ASSERT_NO_FATAL_FAILURE(Start("sortrace"));
    ExpectStoredPlaceAndIcon();
    ClickOn("Button1");  // "Generování"
    ClickOn("Button4");  // "QuickSort"
    ClickOn("Button2");  // "BubleSort"
    // The bubble method's milliseconds are written last; on a busy machine they take a while.
    ASSERT_TRUE(Idle(window_, 120000)) << "the races did not end";
    const std::string bubbleMs = Copy("EditMsBuble");
    const QRegularExpression ms("^\\d+$");
    EXPECT_TRUE(ms.match(QString::fromStdString(bubbleMs)).hasMatch()) << bubbleMs;
    EXPECT_GT(std::stoi(bubbleMs), 0) << "ten thousand values take the bubble method a while";
    EXPECT_EQ(ChangedByHome(window_, Place("EditTimeBuble")), 0) << "the clock reading shows its start";
    const QRegularExpression clock("^\\d{1,2}\\D\\d\\d\\D\\d\\d( .+)?$");
    EXPECT_TRUE(clock.match(QString::fromStdString(Copy("EditTimeQuick"))).hasMatch());
    EXPECT_TRUE(ms.match(QString::fromStdString(Copy("EditMSQuick"))).hasMatch());
    EXPECT_TRUE(clock.match(QString::fromStdString(Copy("EditTimeBuble"))).hasMatch());

    // Into the grid by the keyboard alone, back through the tab order from the field last read,
    // past the three buttons: the keys work before any cell has been clicked, and the index
    // column never becomes current.
    for (int i = 0; i < 4; ++i) Key("shift+Tab");
    const QImage top = ShownIn("StringGrid1");
    EXPECT_EQ(CopyFocused(5000), "10000") << "the top row's first value";
    Key("Down");
    EXPECT_EQ(CopyFocused(5000), "12824");
    Key("Home");
    EXPECT_EQ(CopyFocused(5000), "12824");
    Key("Next");
    EXPECT_GT(testsupport::Compare(ShownIn("StringGrid1"), top).count, 0) << "Page Down scrolls";
    Key("ctrl+End");
    EXPECT_EQ(CopyFocused(5000), "99995");
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif
