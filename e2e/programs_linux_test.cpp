// The cases that only this build's own programs have: Qt's scale factor, and the activation that
// a program tells over the accessibility bus. On each desktop the suite covers, as the cases of
// programs_test.cpp.

#include "e2e/atspi.h"
#include "e2e/places.h"
#include "e2e/started.h"
#include "e2e/xsession.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace e2e;

class LinuxPrograms : public StartedProgram {};
INSTANTIATE_ON_EACH_DESKTOP(LinuxPrograms);

#ifdef APP_INKPOUR
// At QT_SCALE_FACTOR=2 each surface pixel covers 2 x 2 screen pixels. A press on any of them
// lands on that surface pixel, and a right press on a white pixel beside a line fills.
TEST_P(LinuxPrograms, InkpourAtScaleTwoPressesThePixelUnderThePointer) {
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

#ifdef APP_GCDLCM
// In gcdlcm, a field that gets the focus back when the window is activated again after another one has all
// its text selected, so typing replaces it even where a click had placed the cursor.
TEST_P(LinuxPrograms, GcdlcmActivatedAgainSelectsTheWholeFieldThatGetsTheFocusBack) {
    // The program tells over the accessibility bus whether it holds its window for the active one.
    const AccessibilityBus& bus = AccessibilityBus::Shared();
    ASSERT_TRUE(bus.Running()) << bus.Failure();
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm", {"DBUS_SESSION_BUS_ADDRESS=" + QString::fromStdString(bus.Address())}));
    auto active = [&] {
        const std::vector<AccessibleNode> tree = AccessibleTree(Running().Pid(), Caption(Layout()));
        return !tree.empty() && std::ranges::count(tree.front().states, "active") == 1;
    };
    ASSERT_NO_FATAL_FAILURE(Activate(window_));

    // A click at the end of a puts the cursor there; another window takes the activation, and the
    // user comes back by the title bar.
    const QRect a = Place("EditA");
    Click(window_, a.right() - 3, a.center().y());
    // A window manager may hand the activation to a new window as soon as it is shown, so this is
    // seen before the other window comes.
    ASSERT_TRUE(WaitUntil(active, 15000)) << "the window is not the active one before the other takes the activation";
    QWidget other;
    other.setWindowTitle("another window");
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(WaitUntil([&] { return Viewable(other.winId()); }, 15000)) << "the other window was not shown";
    ASSERT_NO_FATAL_FAILURE(OnEachDesktop::Activate(other.winId()));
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
