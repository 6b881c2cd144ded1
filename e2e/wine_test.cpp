// The Windows build's programs under Wine, on the bare X server and under openbox, as a Windows user
// meets them: each window where its stored outer rectangle puts it, typed into from the start,
// driven by the mouse and the keypad, its results read through the clipboard and off the screen,
// its reports in message boxes, its drawings the same pixels as the Linux build's surfaces, and
// ended by its exit button or a close request with exit code 0. One case runs in a prefix whose
// screen has 192 pixels per inch.

#include "e2e/places.h"
#include "e2e/started.h"
#include "e2e/wine.h"
#include "e2e/xsession.h"
#include "platform/canvas.h"
#include "platform/qt/bridge.h"
#include "platform/rtl.h"
#include "shell/scaling.h"
#include "testsupport/surface.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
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

// The client area, on the screen, of a bare window that CreateWindow made with this outer
// rectangle (startup/bare_window_win32.cpp): where Windows puts the client area of every window so
// made. Asked once per desktop, screen resolution and rectangle.
QRect BareClientArea(const QRect& outer, bool managed) {
    static std::map<std::tuple<bool, int, int, int, int, int>, QRect> known;
    const auto key = std::tuple(managed, Wine->PixelsPerInch(), outer.x(), outer.y(), outer.width(), outer.height());
    if (const auto found = known.find(key); found != known.end()) return found->second;
    const QString exe = Wine->Executable("startup/bare_window");
    EXPECT_FALSE(exe.isEmpty()) << "the Windows build " << Wine->Build().toStdString() << " has no bare window";
    if (exe.isEmpty()) return {};
    Program bare(WineSession::Loader(), Wine->Environment(Server->Display()),
                 {exe, QString::number(outer.width()), QString::number(outer.height()), QString::number(outer.x()),
                  QString::number(outer.y())});
    const unsigned long window = bare.WaitForWindow("bare window");
    EXPECT_NE(window, 0u) << "the bare window did not show";
    if (window == 0) return {};
    const QRect client = WindowGeometry(window);
    CloseWindow(window);
    EXPECT_EQ(bare.WaitForExit(), 0);
    return known[key] = client;
}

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

// How the system shows a message box with the stop sign, this caption and text, and one OK button
// that has the focus: such a box of the bare window's program, read off the screen.
QImage StopBoxPicture(const std::string& caption, const std::string& text) {
    const QString exe = Wine->Executable("startup/bare_window");
    EXPECT_FALSE(exe.isEmpty()) << "the Windows build " << Wine->Build().toStdString() << " has no bare window";
    if (exe.isEmpty()) return {};
    Program reference(WineSession::Loader(), Wine->Environment(Server->Display()),
                      {exe, "--message", QString::fromStdString(caption), QString::fromStdString(text)});
    const unsigned long box = reference.WaitForWindow(caption);
    EXPECT_NE(box, 0u) << "the reference box did not show";
    if (box == 0) return {};
    Focus(box);
    EXPECT_TRUE(WaitForFocus(box));
    const QImage picture = ShownWindow(box);
    Key("Return");
    EXPECT_EQ(reference.WaitForExit(), 0);
    return picture;
}

}  // namespace

class WineProgram : public StartedProgram {
protected:
    // The window takes the keys once Wine has handled its activation: the X focus comes first, and
    // keys that arrive before the program has made a control the focus are lost.
    void Activate(unsigned long window) const {
        ASSERT_NO_FATAL_FAILURE(StartedProgram::Activate(window));
        ASSERT_TRUE(Idle(window)) << "the program did not take in its activation";
    }

    // The window's client area lies where Windows puts that of a window made with the stored outer
    // rectangle, which so becomes the window's outer rectangle whatever frame is drawn around it.
    void ExpectStoredOuterRectangle() const {
        EXPECT_EQ(WindowGeometry(window_), BareClientArea(StoredRect(Layout()), Managed()));
    }
};

// The launcher itself, with nothing of this project in the window: a Win32 window started under
// Wine is found by its caption and process, read off the screen and closed with exit code 0.
class Launcher : public OnEachDesktop {};
INSTANTIATE_ON_EACH_DESKTOP(Launcher);

TEST_P(Launcher, StartsAWin32WindowReadsItAndClosesIt) {
    const QString exe = Wine->Executable("startup/bare_window");
    ASSERT_FALSE(exe.isEmpty()) << "the Windows build " << Wine->Build().toStdString() << " has no bare window";
    const QRect outer(100, 80, 300, 200);
    Program bare(WineSession::Loader(), Wine->Environment(Server->Display()), {exe, "300", "200", "100", "80"});
    const unsigned long window = bare.WaitForWindow("bare window");
    ASSERT_NE(window, 0u);
    const QRect client = WindowGeometry(window);
    EXPECT_TRUE(outer.contains(client)) << "the client area lies outside the outer rectangle";
    EXPECT_GT(client.width() * client.height(), outer.width() * outer.height() / 2);
    // The button at (16, 16) and the face around it.
    const QImage shown = ShownWindow(window);
    EXPECT_EQ(shown.pixel(8, 8), shown.pixel(client.width() - 8, client.height() - 8)) << "the face is not even";
    EXPECT_GT(testsupport::Compare(Shown(window, QRect(16, 16, 73, 33)), Shown(window, QRect(120, 16, 73, 33))).count,
              0)
        << "no button";
    CloseWindow(window);
    EXPECT_EQ(bare.WaitForExit(), 0);
}

#ifdef APP_GCDLCM
class Gcdlcm : public WineProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Gcdlcm);

TEST_P(Gcdlcm, TypingAtStartReplacesAKeypadEnterComputesAndExitEnds) {
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm"));
    ExpectStoredOuterRectangle();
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
// the stop sign and one OK button; once the user has closed it the window takes the keys again with
// the focus where it was, the failed presses have changed nothing, and the next good input is
// computed.
TEST_P(Gcdlcm, ReportsTextThatIsNoIntegerInABoxAndGoesOn) {
    const QImage want = StopBoxPicture("gcdlcm", "'x1' is not a valid integer value.");
    ASSERT_FALSE(want.isNull());
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm"));
    ASSERT_NO_FATAL_FAILURE(Activate(window_));
    Type("x1");          // replaces the stored 18
    ClickOn("Button1");  // "Vypocet"
    unsigned long box = Running().WaitForWindow("gcdlcm", 20000);
    ASSERT_NE(box, 0u) << "no box captioned with the program's title";
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    EXPECT_TRUE(testsupport::SameImage(ShownWindow(box), want)) << "the box shows another text, sign or buttons";
    Key("Return");
    ASSERT_TRUE(WaitForDestroyed(box, 20000) || !Viewable(box)) << "OK did not close the box";
    if (!Managed()) Focus(window_);
    ASSERT_TRUE(WaitForFocus(window_)) << "the window did not get the keys back after the box";
    Key("KP_Enter");  // "Vypocet" has the focus again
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
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif

#ifdef APP_BANGCALC
class Bangcalc : public WineProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Bangcalc);

TEST_P(Bangcalc, TypingAtStartReplacesNAndLongResultsShowTheirStart) {
    ASSERT_NO_FATAL_FAILURE(Start("bangcalc"));
    ExpectStoredOuterRectangle();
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

#ifdef APP_TRIGASKET
class Trigasket : public WineProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Trigasket);

TEST_P(Trigasket, KeypadEnterOnDrawPaintsTheLinuxBuildsFigureAndExitEnds) {
    ASSERT_NO_FATAL_FAILURE(Start("trigasket"));
    ExpectStoredOuterRectangle();
    const QRect image = Place("Image1");
    const QImage before = ShownIn("Image1");
    EXPECT_EQ(testsupport::CountColor(before, before.pixel(0, 0)), long{image.width()} * image.height())
        << "the window's colour shows until the first press";
    ASSERT_NO_FATAL_FAILURE(Activate(window_));
    Key("KP_Enter");  // "Draw" has the focus from the start
    // The figure of the Linux build's surface, which its own tests keep.
    const QImage golden =
        QImage(SOURCE_DIR "/trigasket/tests/golden/sierpinski.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull());
    EXPECT_TRUE(testsupport::SameImage(ShownIn("Image1"), golden));
    ClickOn("Button2");  // "Exit"
    EXPECT_EQ(WaitForExit(), 0);
}
#endif

#ifdef APP_RIDGELINE
class Ridgeline : public WineProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Ridgeline);

TEST_P(Ridgeline, PaintsTheLinuxBuildsFirstLineToTheClientWidth) {
    ASSERT_NO_FATAL_FAILURE(Start("ridgeline"));
    ExpectStoredOuterRectangle();
    ClickOn("Button1");  // "Start"
    // The Linux build's canvas given the same first line of the run, to the width of this client area.
    const QRect image = Place("Image1");
    vcl::TCanvas expected(image.width(), image.height());
    rtl::RandSeed() = 0;
    ridgeline::DrawRidge(expected, WindowGeometry(window_).width());
    const QImage shown = ShownIn("Image1");
    EXPECT_GT(testsupport::CountColor(shown, vcl::clBlack), 300);
    EXPECT_TRUE(testsupport::SameImage(shown, vcl::CanvasImage(expected)));
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif

#ifdef APP_INKPOUR
class Inkpour : public WineProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Inkpour);

namespace {

// The fill painting on a canvas of the Linux build.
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

// A closed outline drawn with the left button and filled with the right: the same pixels as the
// Linux build's canvas and fill give, but for the count written at the press, in a cell of the
// brush's white with the glyphs in black (the two systems' fonts differ).
TEST_P(Inkpour, FillsADrawnOutlineAsTheLinuxBuildDoesAndWritesTheCount) {
    ASSERT_NO_FATAL_FAILURE(Start("inkpour"));
    ExpectStoredOuterRectangle();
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
    const QImage linux = vcl::CanvasImage(canvas);
    ASSERT_EQ(fill.FilledCount, 199 * 149);

    // Where the two differ: exactly the count's cell, a box from the pressed pixel.
    ASSERT_EQ(shown.size(), linux.size());
    QRect cell;
    long differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == linux.pixel(x, y)) continue;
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
class Sortrace : public WineProgram {};
INSTANTIATE_ON_EACH_DESKTOP(Sortrace);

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
// current cell moves as the keys say, read off the screen as the cell whose look changes; the
// index column never becomes current.
TEST_P(Sortrace, RacesFillsItsFieldsAndItsGridTakesTheKeys) {
    ASSERT_NO_FATAL_FAILURE(Start("sortrace"));
    ExpectStoredOuterRectangle();
    ClickOn("Button1");  // "Generování"
    ClickOn("Button4");  // "QuickSort"
    ClickOn("Button2");  // "BubleSort"
    // The bubble method's milliseconds are written last; under Wine on a busy machine they take a while.
    ASSERT_TRUE(Idle(window_, 240000)) << "the races did not end";
    const std::string bubbleMs = Copy("EditMsBuble");
    const QRegularExpression ms("^\\d+$");
    EXPECT_TRUE(ms.match(QString::fromStdString(bubbleMs)).hasMatch()) << bubbleMs;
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
    QImage before = ShownIn("StringGrid1");
    for (int i = 0; i < 4; ++i) Key("shift+Tab");
    QImage after = ShownIn("StringGrid1");
    EXPECT_EQ(cells(Changed(before, after)), (Cells{1, 0, 1, 1})) << "the first value did not become current";
    Key("Down");  // the cell below: the two cells change
    before = std::exchange(after, ShownIn("StringGrid1"));
    const QRect down = Changed(before, after);
    EXPECT_EQ(cells(down).column, 1);
    EXPECT_EQ(cells(down).columns, 1);
    EXPECT_EQ(cells(down).rows, 2) << "Down did not move to the cell below";
    Key("Right");
    before = std::exchange(after, ShownIn("StringGrid1"));
    EXPECT_EQ(cells(Changed(before, after)).columns, 2) << "Right did not move to the next cell";
    Key("Home");  // back to the first column of values, never into the index column
    before = std::exchange(after, ShownIn("StringGrid1"));
    const QRect home = Changed(before, after);
    EXPECT_EQ(home.left(), down.left()) << "Home did not go back to the first column of values";
    EXPECT_EQ(cells(home).columns, 2);
    EXPECT_EQ(cells(home).rows, 1);
    Key("Next");
    before = std::exchange(after, ShownIn("StringGrid1"));
    EXPECT_GT(testsupport::Compare(after, before).count, 0) << "Page Down scrolls";
    Key("ctrl+End");  // the last row's last cell, scrolled into view
    before = std::exchange(after, ShownIn("StringGrid1"));
    EXPECT_GT(testsupport::Compare(after, before).count, 0) << "ctrl+End did not scroll to the end";
    Key("Up");  // from there the cell above, in the same last column, without scrolling
    before = std::exchange(after, ShownIn("StringGrid1"));
    const Cells up = cells(Changed(before, after));
    EXPECT_EQ(up.column, grid.colCount - 1) << "ctrl+End did not make the last column current";
    EXPECT_EQ(up.columns, 1);
    EXPECT_EQ(up.rows, 2) << "Up did not move to the cell above";
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif

#ifdef APP_GCDLCM
// A screen of 192 pixels per inch: a prefix of its own, made at the first case that asks for it
// and kept for the others.
class ScaledScreen : public WineProgram {
protected:
    void SetUp() override {
        if (!session_) session_ = std::make_unique<WineSession>(Wine->Build(), ShardName() + "-192dpi", 192);
        ASSERT_TRUE(session_->Failure().empty()) << session_->Failure();
        atNormalScreen_ = Wine;
        Wine = session_.get();
        WineProgram::SetUp();
    }
    void TearDown() override {
        WineProgram::TearDown();
        if (atNormalScreen_) Wine = atNormalScreen_;
    }
    static void TearDownTestSuite() { session_.reset(); }

private:
    static QString ShardName() {
        const QByteArray shard = qgetenv("GTEST_SHARD_INDEX");
        return "shard" + QString::fromLatin1(shard.isEmpty() ? QByteArray("0") : shard);
    }
    static inline std::unique_ptr<WineSession> session_;
    WineSession* atNormalScreen_ = nullptr;
};
INSTANTIATE_ON_EACH_DESKTOP(ScaledScreen);

namespace {

// Whether the screen shows a control's frame exactly on the rectangle: its left, top and right
// edges drawn (not in the window's face colour) with the face just outside them. (A field's height
// follows its font, so its bottom edge is not looked at.)
bool FramedAt(const QImage& window, const QRect& r, QRgb face) {
    if (!QRect(QPoint(1, 1), window.size() - QSize(2, 2)).contains(r)) return false;
    const int midX = r.center().x(), midY = r.center().y();
    auto at = [&](int x, int y) { return window.pixel(x, y); };
    return at(r.left(), midY) != face && at(r.left() - 1, midY) == face && at(r.right(), midY) != face &&
           at(r.right() + 1, midY) == face && at(midX, r.top()) != face && at(midX, r.top() - 1) == face;
}

}  // namespace

// The window keeps its stored outer rectangle, while every control's place and size grow by the
// window font's measured text height over the stored 13 pixels, so that the window offers scroll
// bars for what no longer fits; the controls work where they are.
TEST_P(ScaledScreen, GcdlcmGrowsItsControlsByTheMeasuredTextHeight) {
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm"));
    ExpectStoredOuterRectangle();
    const QImage shown = ShownWindow(window_);
    const QRgb face = shown.pixel(0, 0);
    auto scaled = [&](std::string_view control, int measured) {
        const QRect r = Place(control);
        const shell::Bounds b = shell::ScaleBounds({r.x(), r.y(), r.width(), r.height()}, measured, 13);
        return QRect(b.left, b.top, b.width, b.height);
    };
    // The field that stays in view at the top left, "a" (the others grow past the window's edges
    // or under its scroll bar, depending on the font's height, and are reached by Tab).
    int measured = 0;
    for (int height = 14; height <= 60 && measured == 0; ++height) {
        if (FramedAt(shown, scaled("EditA", height), face)) measured = height;
    }
    ASSERT_NE(measured, 0) << "no text height greater than 13 puts the fields where the screen shows them";
    std::printf("gcdlcm at 192 pixels per inch: the controls grew by %d/13\n", measured);
    Click(window_, scaled("EditA", measured).center());
    Key("ctrl+a");
    Type("12");
    Key("Tab");  // to b, all of it selected
    Type("30");
    Key("Tab");
    Key("Tab");  // past D to "Vypocet", out of view
    Key("KP_Enter");
    Key("shift+Tab");  // back to D, all of it selected
    EXPECT_EQ(CopyFocused(), "6");
    EXPECT_EQ(CopyField(window_, scaled("EditA", measured).center()), "12");
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif
