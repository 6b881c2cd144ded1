// The programs under rough handling, on each desktop the suite covers: input piled up while a long
// handler runs, a window closed with input still queued, extreme window sizes, and very long
// texts. Nothing may crash, and what the window shows must stay what its handlers wrote.

#include "e2e/desktop.h"
#include "e2e/places.h"
#include "e2e/xsession.h"
#include "testsupport/surface.h"
#ifdef APP_BANGCALC
#include "bangcalc/window.h"
#endif
#ifdef APP_GCDLCM
#include "gcdlcm/window.h"
#endif
#ifdef APP_RIDGELINE
#include "ridgeline/window.h"
#endif
#ifdef APP_SORTRACE
#include "sortrace/window.h"
#endif

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

using namespace e2e;

namespace {

// Asks for a new size of the window's client area, as a user's drag of its border does.
void Resize(unsigned long window, int width, int height) {
    QProcess tool;
    tool.start("xdotool", {"windowsize", QString::number(window), QString::number(width), QString::number(height)});
    tool.waitForFinished(5000);
    Idle(window);
}

}  // namespace

class Abuse : public OnEachDesktop {};
INSTANTIATE_ON_EACH_DESKTOP(Abuse);

#ifdef APP_SORTRACE
TEST_P(Abuse, SortraceTakesUpClicksQueuedDuringTheBubbleSortAndClosesWithInputQueued) {
    const shell::LayoutTable& layout = sortrace::TForm1::Layout();
    const QPoint generate = Middle(layout, "Button1"), bubble = Middle(layout, "Button2");
    Program program(APP_SORTRACE, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    Click(window, generate);
    // A bubble sort of fresh data keeps the handler busy; the clicks that follow wait in the queue.
    for (int i = 0; i < 3; ++i) Click(window, bubble);
    for (int i = 0; i < 5; ++i) Click(window, Middle(layout, "Button4"));
    ASSERT_TRUE(Idle(window, 180000)) << "the queued sorts did not end";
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
TEST_P(Abuse, RidgelineDrawsAtOnePixelAndAtVeryWideWindows) {
    const shell::LayoutTable& layout = ridgeline::TControlPanel::Layout();
    const QSize stored = StoredSize(layout);
    Program program(APP_RIDGELINE, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    ASSERT_NO_FATAL_FAILURE(Activate(window));
    Resize(window, 1, stored.height());
    EXPECT_LE(WindowGeometry(window).width(), 200) << "the window took a small width";
    Key("space");  // the focused "Start" button: pressed by the space bar at any size
    Resize(window, 1280, stored.height());
    Key("space");
    Resize(window, stored.width(), stored.height());
    Click(window, Middle(layout, "Button1"));
    const QImage shown = Shown(window, Place(layout, "Image1"));
    EXPECT_GT(testsupport::CountColor(shown, vcl::clBlack), 300);
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_BANGCALC
TEST_P(Abuse, BangcalcRefusesAHundredThousandCharacterPasteAndKeepsItsResult) {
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
    Idle(window);  // serving the paste meanwhile
    EXPECT_EQ(CopyField(window, n).size(), 100000u);
    EXPECT_EQ(CopyField(window, result), "120");
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif

#ifdef APP_GCDLCM
namespace {

// Pastes text into "a", presses "Vypocet" and waits for the report box; answers the box and the
// time from the press to its window.
std::pair<unsigned long, qint64> PasteAndPress(Program& program, unsigned long window, const QString& text) {
    const shell::LayoutTable& layout = gcdlcm::TForm1::Layout();
    QGuiApplication::clipboard()->setText(text);
    Settle(100);
    Click(window, Middle(layout, "EditA"));
    Key("ctrl+a");
    Key("ctrl+v");
    Idle(window);  // serving the paste meanwhile
    QElapsedTimer timer;
    timer.start();
    Click(window, Middle(layout, "Button1"));
    const unsigned long box = program.WaitForWindow("gcdlcm", 20000);
    return {box, timer.elapsed()};
}

// What the box on the screen shows, and the pixels in which it differs from a box of this text
// made here with the same toolkit (-1 where the two differ in size).
QImage ShownBox(unsigned long box) { return Shown(box, QRect(QPoint(0, 0), WindowGeometry(box).size())); }
long DiffersFromABoxSaying(const QImage& shown, const QString& text) {
    QMessageBox expected(QMessageBox::Critical, "gcdlcm", text, QMessageBox::Ok);
    expected.setAttribute(Qt::WA_DontShowOnScreen);
    expected.show();
    const QImage want = expected.grab().toImage().convertToFormat(QImage::Format_RGB32);
    expected.hide();
    return shown.size() == want.size() ? testsupport::Compare(shown, want).count : -1;
}

}  // namespace

// A pasted number of a million digits is reported at once, in a box on the screen that shows the
// quote's start and end around an ellipsis and the full stop; the field keeps the whole text.
TEST_P(Abuse, GcdlcmReportsAMillionDigitPasteAtOnceInABoxThatFitsTheScreen) {
    const shell::LayoutTable& layout = gcdlcm::TForm1::Layout();
    Program program(APP_GCDLCM, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    const QString digits = "1234567890" + QString(1000000 - 20, '7') + "0987654321";
    const auto [box, ms] = PasteAndPress(program, window, digits);
    ASSERT_NE(box, 0u) << "no report";
    std::printf("gcdlcm: the report of a 1,000,000-digit paste appeared %lld ms after the press\n",
                static_cast<long long>(ms));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(WindowGeometry(box))) << "the box reaches beyond the screen";
    // The box looks exactly like one that shows the quote's first and last n characters around an
    // ellipsis, then the end of the sentence with its full stop, for some n.
    const QImage shown = ShownBox(box);
    int kept = 0;
    for (int n = 1; n <= 120 && kept == 0; ++n) {
        const QString text = "'" + digits.left(n) + QChar(0x2026) + digits.right(n) + "' is not a valid integer value.";
        if (DiffersFromABoxSaying(shown, text) == 0) kept = n;
    }
    EXPECT_GE(kept, 6) << "the box shows no shortened quote with its full stop";
    std::printf("gcdlcm: the box shows the first and last %d digits of the quote\n", kept);
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    Key("Return");
    EXPECT_EQ(CopyField(window, Middle(layout, "EditA")).size(), 1000000u) << "the field keeps the whole text";
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}

// A quote in a right-to-left script does not turn the sentence around: the box shows the sentence
// left to right with the quote set apart in its own direction.
TEST_P(Abuse, GcdlcmReportsARightToLeftQuoteInALeftToRightSentence) {
    const shell::LayoutTable& layout = gcdlcm::TForm1::Layout();
    Program program(APP_GCDLCM, Server->Display());
    const auto window = program.WaitForWindow(Caption(layout));
    ASSERT_NE(window, 0u);
    const QString quote = QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 12");  // Hebrew, then digits
    const auto [box, ms] = PasteAndPress(program, window, quote);
    ASSERT_NE(box, 0u) << "no report";
    const QString leftToRight =
        QChar(0x200E) + QString("'") + QChar(0x2068) + quote + QChar(0x2069) + "' is not a valid integer value.";
    const QString plain = "'" + quote + "' is not a valid integer value.";
    const QImage shown = ShownBox(box);
    EXPECT_EQ(DiffersFromABoxSaying(shown, leftToRight), 0);
    EXPECT_NE(DiffersFromABoxSaying(shown, plain), 0) << "the plain sentence, which turns around, looks the same";
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    Key("Return");
    CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0);
}
#endif
