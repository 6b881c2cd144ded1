// Each program started as a user starts it, on each desktop the suite covers (the bare X server
// and openbox), with each launcher of the test program: this build's own programs (e2e_test), and
// the Windows build's under Wine (e2e_wine_test). Its window found by caption and standing where its
// table stores it, driven by real mouse and keyboard input, its results read from the screen and
// through the clipboard, its reports in the system's message boxes, its drawings the same pixels
// as this build's surfaces, and ended by its exit button or its close box with exit code 0.

#include "e2e/places.h"
#include "e2e/started.h"
#include "e2e/xsession.h"
#include "testsupport/surface.h"
#include "platform/canvas.h"
#include "platform/qt/bridge.h"
#include "platform/rtl.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#ifdef APP_INKPOUR
#include "inkpour/core.h"
#endif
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
INSTANTIATE_FOR_EACH_LAUNCHER(Bangcalc);

TEST_P(Bangcalc, TypingAtStartReplacesNAndLongResultsShowTheirStart) {
    ASSERT_NO_FATAL_FAILURE(Start("bangcalc"));
    ExpectStoredPlace();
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
INSTANTIATE_FOR_EACH_LAUNCHER(Gcdlcm);

TEST_P(Gcdlcm, TypingAtStartReplacesAKeypadEnterComputesAndExitEnds) {
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm"));
    ExpectStoredPlace();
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

// A refused text is reported in the system's message box, captioned with the program's title, with
// the stop sign and one OK button, read off the screen. Once the user has closed it the window
// takes the keys again with the focus where it was ("Vypocet", which the press gave it), the failed
// presses have changed nothing, and the next good input is computed.
TEST_P(Gcdlcm, ReportsTextThatIsNoIntegerInABoxAndGoesOn) {
    const QImage want = Launched().ReportBox("gcdlcm", "'x1' is not a valid integer value.");
    ASSERT_FALSE(want.isNull());
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm"));
    ASSERT_NO_FATAL_FAILURE(Activate(window_));
    Type("x1");          // replaces the stored 18
    ClickOn("Button1");  // "Vypocet"
    unsigned long box = Running().WaitForWindow("gcdlcm", 20000);
    ASSERT_NE(box, 0u) << "no box captioned with the program's title";
    if (Launched().ReportBoxFocused()) {
        ASSERT_NO_FATAL_FAILURE(Activate(box));
    }
    ASSERT_EQ(WindowGeometry(box).size(), want.size());
    EXPECT_TRUE(testsupport::SameImage(ShownWindow(box), want)) << "the box shows another text, sign or buttons";

    // OK by the keyboard; the window manager hands the activation back to the window (on the bare
    // server the test does), and "Vypocet" has the focus again: keypad Enter reports once more.
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    Key("Return");
    ASSERT_TRUE(WaitForDestroyed(box, 20000) || !Viewable(box)) << "OK did not close the box";
    if (!Managed()) Focus(window_);
    ASSERT_TRUE(WaitForFocus(window_)) << "the window did not get the keys back after the box";
    Key("KP_Enter");
    box = Running().WaitForWindow("gcdlcm", 20000);
    ASSERT_NE(box, 0u) << "the focus did not come back to \"Vypocet\"";
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    Key("Return");
    EXPECT_EQ(Copy("EditD"), "???") << "the failed presses changed D";
    EXPECT_EQ(Copy("EditA"), "x1");

    ClickOn("EditA");
    Key("ctrl+a");
    Type("21");
    ClickOn("Button1");
    EXPECT_EQ(Copy("EditD"), "3") << "the program did not go on";
    ClickOn("Button2");  // "Konec"
    EXPECT_EQ(WaitForExit(), 0);
}
#endif

#ifdef APP_TRIGASKET
class Trigasket : public StartedProgram {};
INSTANTIATE_FOR_EACH_LAUNCHER(Trigasket);

TEST_P(Trigasket, KeypadEnterOnDrawPaintsTheFigureAndExitEnds) {
    ASSERT_NO_FATAL_FAILURE(Start("trigasket"));
    ExpectStoredPlace();
    const QRect image = Place("Image1");
    // Until the first press the image shows the window's own colour, as the window shows it just
    // left of the image.
    const QRgb face = ShownWindow(window_).pixel(image.left() - 1, image.center().y());
    const QImage before = ShownIn("Image1");
    EXPECT_EQ(testsupport::CountColor(before, vcl::WordToColor(face)), long{image.width()} * image.height())
        << "the image does not show the window's colour " << std::hex << (face & 0xFFFFFFu)
        << " until the first press; its corner shows " << (before.pixel(0, 0) & 0xFFFFFFu);
    ASSERT_NO_FATAL_FAILURE(Activate(window_));
    Key("KP_Enter");  // "Draw" has the focus from the start
    // The figure of this build's surface, which its own tests keep.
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
INSTANTIATE_FOR_EACH_LAUNCHER(Ridgeline);

TEST_P(Ridgeline, PaintsTheRunsFirstLineToTheClientWidth) {
    ASSERT_NO_FATAL_FAILURE(Start("ridgeline"));
    ExpectStoredPlace();
    const QRect client = WindowGeometry(window_);
    EXPECT_EQ(client.width() < StoredSize(Layout()).width(), Managed() || Launched().FramesWindowsItself())
        << "a frame takes its part of the stored outer width";
    ClickOn("Button1");  // "Start"
    // This build's canvas given the same first line of the run, to the width of this client area.
    const QRect image = Place("Image1");
    vcl::TCanvas expected(image.width(), image.height());
    rtl::RandSeed() = 0;
    ridgeline::DrawRidge(expected, client.width());
    const QImage shown = ShownIn("Image1");
    EXPECT_GT(testsupport::CountColor(shown, vcl::clBlack), 300);
    EXPECT_TRUE(testsupport::SameImage(shown, vcl::qt::CanvasImage(expected)));
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif

#ifdef APP_INKPOUR
class Inkpour : public StartedProgram {};
INSTANTIATE_FOR_EACH_LAUNCHER(Inkpour);

namespace {

// The fill painting on a canvas of this build.
class CanvasFill : public inkpour::TFillSurface {
public:
    explicit CanvasFill(vcl::TCanvas& canvas) : canvas_(canvas) {}
    int32_t Width() const override { return canvas_.Width(); }
    int32_t Height() const override { return canvas_.Height(); }
    void SetPixel(int32_t x, int32_t y, vcl::TColor color) override { canvas_.SetPixel(x, y, color); }
    void Repaint() override {}

private:
    vcl::TCanvas& canvas_;
};

}  // namespace

// A closed outline drawn with the left button and filled with the right: the same pixels as this
// build's canvas and fill give, but for the count written at the press, in a cell of the brush's
// white with the glyphs in black; where the system writes in this build's fonts, the glyphs are the
// canvas's own.
TEST_P(Inkpour, FillsADrawnOutlineAndWritesTheCount) {
    ASSERT_NO_FATAL_FAILURE(Start("inkpour"));
    ExpectStoredPlace();
    const QRect image = Place("Image1");
    const std::vector<QPoint> outline{{100, 50}, {300, 50}, {300, 200}, {100, 200}, {100, 50}};
    for (const QPoint& corner : outline) Click(window_, image.topLeft() + corner, 1);
    const QPoint press(150, 100);
    Click(window_, image.topLeft() + press, 3);
    const QImage shown = ShownIn("Image1");

    vcl::TCanvas canvas(image.width(), image.height());
    canvas.SetPixel(outline.front().x(), outline.front().y(), vcl::clBlack);
    canvas.MoveTo(outline.front().x(), outline.front().y());
    for (const QPoint& corner : outline) canvas.LineTo(corner.x(), corner.y());
    inkpour::TFillMap map(image.width(), image.height());
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            map.SetCell(x, y, canvas.Pixel(x, y) == vcl::clBlack ? inkpour::kBorder : inkpour::kFree);
    CanvasFill surface(canvas);
    inkpour::TFillContext fill{map, surface};
    inkpour::SeedFill(fill, press.x(), press.y(), inkpour::kFilled, inkpour::kBorder);
    const QImage filled = vcl::qt::CanvasImage(canvas);
    // The outline's inside is 199 x 149 pixels.
    ASSERT_EQ(fill.FilledCount, 199 * 149);

    // Where the two differ: exactly the count's cell, a box from the pressed pixel.
    ASSERT_EQ(shown.size(), filled.size());
    QRect cell;
    long differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == filled.pixel(x, y)) continue;
            cell |= QRect(x, y, 1, 1);
            ++differing;
        }
    }
    ASSERT_FALSE(cell.isEmpty()) << "no count written";
    EXPECT_EQ(cell.topLeft(), press) << "the count's cell starts elsewhere";
    EXPECT_EQ(differing, long{cell.width()} * cell.height()) << "pixels outside the count's cell differ";
    const QImage written = shown.copy(cell);
    const long black = testsupport::CountColor(written, vcl::clBlack);
    EXPECT_GT(black, 0) << "no glyphs";
    EXPECT_EQ(testsupport::CountColor(written, vcl::clWhite) + black, long{cell.width()} * cell.height())
        << "the cell holds colours other than the brush's and the font's";
    EXPECT_EQ(testsupport::CountColor(shown, vcl::RGB(150, 150, 150)),
              fill.FilledCount - long{cell.width()} * cell.height());
    if (Launched().CanvasFonts()) {
        const std::string text = rtl::IntToStr(fill.FilledCount);
        vcl::TCanvas box(image.width(), image.height());
        box.Brush.Color = vcl::clWhite;
        const vcl::TSize extent = box.TextExtent(text);
        box.TextOut(press.x(), press.y(), text);
        const QRect at(press, QSize(extent.cx, extent.cy));
        EXPECT_EQ(cell, at) << "the count's cell is not the extent of " << text;
        EXPECT_TRUE(testsupport::SameImage(written, vcl::qt::CanvasImage(box).copy(at)))
            << "the written count is " << text;
    }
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
#endif

#ifdef APP_SORTRACE
class Sortrace : public StartedProgram {};
INSTANTIATE_FOR_EACH_LAUNCHER(Sortrace);

namespace {

// The pixels in which two pictures of one area differ, as the rectangle around them.
QRect Changed(const QImage& before, const QImage& after) {
    QRect changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    return changed;
}

}  // namespace

// The races fill the fields, and the grid takes the keys before any cell has been clicked: the user
// comes back through the tab order from the field last read, past the three buttons, and the
// current cell moves as the keys say, read off the screen as the cell whose look changes, and by
// its value, which the grid copies; the index column never becomes current.
TEST_P(Sortrace, RacesFillsItsFieldsAndItsGridTakesTheKeys) {
    ASSERT_NO_FATAL_FAILURE(Start("sortrace"));
    ExpectStoredPlace();
    ClickOn("Button1");  // "Generování"
    ClickOn("Button4");  // "QuickSort"
    ClickOn("Button2");  // "BubleSort"
    // The bubble method's milliseconds are written last; on a busy machine, under a sanitizer or
    // Wine, they take a while.
    ASSERT_TRUE(Idle(window_, 240000)) << "the races did not end";
    const std::string bubbleMs = Copy("EditMsBuble");
    const QRegularExpression ms("^\\d+$");
    ASSERT_TRUE(ms.match(QString::fromStdString(bubbleMs)).hasMatch()) << bubbleMs;
    EXPECT_GT(std::stoi(bubbleMs), 0) << "ten thousand values take the bubble method a while";
    EXPECT_EQ(ChangedByHome(window_, Place("EditTimeBuble")), 0) << "the clock reading shows its start";
    const QRegularExpression clock("^\\d{1,2}\\D\\d\\d\\D\\d\\d( .+)?$");
    EXPECT_TRUE(clock.match(QString::fromStdString(Copy("EditTimeQuick"))).hasMatch());
    EXPECT_TRUE(ms.match(QString::fromStdString(Copy("EditMSQuick"))).hasMatch());
    EXPECT_TRUE(clock.match(QString::fromStdString(Copy("EditTimeBuble"))).hasMatch());

    // Cells are a column's width and a row's height apart, one line between them (the grid's own
    // border moves them by a pixel or two). A changed area as the cells it covers: the column and
    // row of its middle, and how many columns and rows it spans.
    const vcl::TStringGrid::Settings grid =
        *std::ranges::find(Layout(), "StringGrid1", &shell::Row::control)->properties.grid;
    const int column = grid.defaultColWidth + 1, row = grid.defaultRowHeight + 1;
    struct Cells {
        int column, row, columns, rows;
        bool operator==(const Cells&) const = default;
    };
    auto cells = [&](const QRect& area) {
        return Cells{area.center().x() / column, area.center().y() / row, (area.width() + column / 2) / column,
                     (area.height() + row / 2) / row};
    };
    // The current cell's value, as the grid copies it.
    auto expectCurrent = [&](const std::string& value) { EXPECT_EQ(CopyFocused(5000), value); };
    QImage before = ShownIn("StringGrid1");
    for (int i = 0; i < 4; ++i) Key("shift+Tab");
    QImage after = ShownIn("StringGrid1");
    EXPECT_EQ(cells(Changed(before, after)), (Cells{1, 0, 1, 1})) << "the first value did not become current";
    expectCurrent("10000");
    Key("Down");  // the cell below: the two cells change
    before = std::exchange(after, ShownIn("StringGrid1"));
    const QRect down = Changed(before, after);
    EXPECT_EQ(cells(down).column, 1);
    EXPECT_EQ(cells(down).columns, 1);
    EXPECT_EQ(cells(down).rows, 2) << "Down did not move to the cell below";
    expectCurrent("12824");
    Key("Right");
    before = std::exchange(after, ShownIn("StringGrid1"));
    EXPECT_EQ(cells(Changed(before, after)).columns, 2) << "Right did not move to the next cell";
    Key("Home");  // back to the first column of values, never into the index column
    before = std::exchange(after, ShownIn("StringGrid1"));
    const QRect home = Changed(before, after);
    EXPECT_EQ(home.left(), down.left()) << "Home did not go back to the first column of values";
    EXPECT_EQ(cells(home).columns, 2);
    EXPECT_EQ(cells(home).rows, 1);
    expectCurrent("12824");
    Key("Next");
    before = std::exchange(after, ShownIn("StringGrid1"));
    EXPECT_GT(testsupport::Compare(after, before).count, 0) << "Page Down scrolls";
    Key("ctrl+End");  // the last row's last cell, scrolled into view
    before = std::exchange(after, ShownIn("StringGrid1"));
    EXPECT_GT(testsupport::Compare(after, before).count, 0) << "ctrl+End did not scroll to the end";
    expectCurrent("99995");
    Key("Up");  // from there the cell above, in the same last column, without scrolling
    before = std::exchange(after, ShownIn("StringGrid1"));
    const Cells up = cells(Changed(before, after));
    EXPECT_EQ(up.column, grid.colCount - 1) << "ctrl+End did not make the last column current";
    EXPECT_EQ(up.columns, 1);
    EXPECT_EQ(up.rows, 2) << "Up did not move to the cell above";
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif
