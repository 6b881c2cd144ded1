// The programs under rough handling, on each desktop the suite covers: input piled up while a long
// handler runs, a window closed with input still queued, extreme window sizes, and very long
// texts. Nothing may crash, and what the window shows must stay what its handlers wrote.

#include "e2e/places.h"
#include "e2e/started.h"
#include "e2e/xsession.h"
#include "testsupport/surface.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

using namespace e2e;

class Abuse : public StartedProgram {
protected:
    // The user drags the window's border to a new size of its client area, and the program has
    // taken it in.
    void ResizeTo(int width, int height) const {
        const int before = WindowGeometry(window_).width();
        Resize(window_, width, height);
        // A window manager hands the new size on in its own time; the window takes what it can,
        // no less than its smallest width.
        EXPECT_TRUE(before == width || WaitUntil([&] { return WindowGeometry(window_).width() != before; }, 15000))
            << "the window kept its width " << before << " when asked for " << width;
        Idle(window_);
    }
    // The user pastes text into gcdlcm's "a" and presses "Vypocet"; the report box, and the time
    // from the press to its window.
    std::pair<unsigned long, qint64> PasteAndPress(const QString& text) {
        Offer(text);
        ClickOn("EditA");
        Key("ctrl+a");
        Key("ctrl+v");
        Idle(window_);  // serving the paste meanwhile
        QElapsedTimer timer;
        timer.start();
        ClickOn("Button1");  // "Vypocet"
        const unsigned long box = Running().WaitForWindow("gcdlcm", 20000);
        return {box, timer.elapsed()};
    }
};
INSTANTIATE_ON_EACH_DESKTOP(Abuse);

#ifdef APP_SORTRACE
TEST_P(Abuse, SortraceTakesUpClicksQueuedDuringTheBubbleSortAndClosesWithInputQueued) {
    ASSERT_NO_FATAL_FAILURE(Start("sortrace"));
    ClickOn("Button1");  // "Generování"
    // A bubble sort of fresh data keeps the handler busy; the clicks that follow wait in the queue.
    for (int i = 0; i < 3; ++i) ClickOn("Button2");  // "BubleSort"
    for (int i = 0; i < 5; ++i) ClickOn("Button4");  // "QuickSort"
    ASSERT_TRUE(Idle(window_, 180000)) << "the queued sorts did not end";
    const std::string ms = Copy("EditMsBuble");
    EXPECT_FALSE(ms.empty());
    EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << ms;
    // Input still queued when the window closes is dropped with it.
    ClickOn("Button1");
    ClickOn("Button2");
    ClickOn("Button2");
    CloseWindow(window_);
    EXPECT_EQ(WaitForExit(30000), 0);
}
#endif

#ifdef APP_RIDGELINE
TEST_P(Abuse, RidgelineDrawsAtOnePixelAndAtVeryWideWindows) {
    ASSERT_NO_FATAL_FAILURE(Start("ridgeline"));
    const QSize stored = StoredSize(Layout());
    ASSERT_NO_FATAL_FAILURE(Activate(window_));
    ResizeTo(1, stored.height());
    EXPECT_LE(WindowGeometry(window_).width(), 200) << "the window took a small width";
    Key("space");  // the focused "Start" button: pressed by the space bar at any size
    ResizeTo(1280, stored.height());
    Key("space");
    ResizeTo(stored.width(), stored.height());
    ClickOn("Button1");
    EXPECT_GT(testsupport::CountColor(ShownIn("Image1"), vcl::clBlack), 300);
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif

#ifdef APP_BANGCALC
TEST_P(Abuse, BangcalcRefusesAHundredThousandCharacterPasteAndKeepsItsResult) {
    ASSERT_NO_FATAL_FAILURE(Start("bangcalc"));
    ClickOn("EditN");
    Key("ctrl+a");
    Type("5");
    ASSERT_EQ(Copy("EditFakt"), "120");
    Offer(QString(100000, QLatin1Char('7')));
    ClickOn("EditN");
    Key("ctrl+a");
    Key("ctrl+v");
    Idle(window_);  // serving the paste meanwhile
    EXPECT_EQ(Copy("EditN").size(), 100000u);
    EXPECT_EQ(Copy("EditFakt"), "120");
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif

#ifdef APP_GCDLCM
namespace {

// The pixels in which what a box on the screen shows differs from gcdlcm's report of this text
// (-1 where the two differ in size).
long DiffersFromABoxSaying(const QImage& shown, const QString& text) {
    const QImage want = MessageBoxPicture("gcdlcm", text);
    return shown.size() == want.size() ? testsupport::Compare(shown, want).count : -1;
}

}  // namespace

// A pasted number of a million digits is reported at once, in a box on the screen that shows the
// quote's start and end around an ellipsis and the full stop; the field keeps the whole text.
TEST_P(Abuse, GcdlcmReportsAMillionDigitPasteAtOnceInABoxThatFitsTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm"));
    const QString digits = "1234567890" + QString(1000000 - 20, '7') + "0987654321";
    const auto [box, ms] = PasteAndPress(digits);
    ASSERT_NE(box, 0u) << "no report";
    std::printf("gcdlcm: the report of a 1,000,000-digit paste appeared %lld ms after the press\n",
                static_cast<long long>(ms));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(WindowGeometry(box))) << "the box reaches beyond the screen";
    // The box looks exactly like one that shows the quote's first and last n characters around an
    // ellipsis, then the end of the sentence with its full stop, for some n.
    const QImage shown = ShownWindow(box);
    int kept = 0;
    for (int n = 1; n <= 120 && kept == 0; ++n) {
        const QString text = "'" + digits.left(n) + QChar(0x2026) + digits.right(n) + "' is not a valid integer value.";
        if (DiffersFromABoxSaying(shown, text) == 0) kept = n;
    }
    EXPECT_GE(kept, 6) << "the box shows no shortened quote with its full stop";
    std::printf("gcdlcm: the box shows the first and last %d digits of the quote\n", kept);
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    Key("Return");
    EXPECT_EQ(Copy("EditA").size(), 1000000u) << "the field keeps the whole text";
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}

// A quote in a right-to-left script does not turn the sentence around: the box shows the sentence
// left to right with the quote set apart in its own direction.
TEST_P(Abuse, GcdlcmReportsARightToLeftQuoteInALeftToRightSentence) {
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm"));
    const QString quote = QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 12");  // Hebrew, then digits
    const auto [box, ms] = PasteAndPress(quote);
    ASSERT_NE(box, 0u) << "no report";
    const QString leftToRight =
        QChar(0x200E) + QString("'") + QChar(0x2068) + quote + QChar(0x2069) + "' is not a valid integer value.";
    const QString plain = "'" + quote + "' is not a valid integer value.";
    const QImage shown = ShownWindow(box);
    EXPECT_EQ(DiffersFromABoxSaying(shown, leftToRight), 0);
    EXPECT_NE(DiffersFromABoxSaying(shown, plain), 0) << "the plain sentence, which turns around, looks the same";
    ASSERT_NO_FATAL_FAILURE(Activate(box));
    Key("Return");
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif
