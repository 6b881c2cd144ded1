#include "gcdlcm/window.h"

#include "shell/application.h"
#include "testsupport/ui.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace gcdlcm;
using shell::Application;
using testsupport::Q;

namespace {

struct Gcdlcm : testsupport::WindowTest<TForm1> {
    // Presses "Vypocet" with the mouse; returns the text of the error box it raised, if any.
    std::optional<std::string> Press() {
        const auto box = testsupport::CatchMessageBox([this] { testsupport::Click(form->Button1); });
        if (!box) return std::nullopt;
        EXPECT_EQ(box->title, Application.Title());
        EXPECT_TRUE(box->errorIcon);
        EXPECT_EQ(box->buttons, 1);
        return box->text;
    }
};

}  // namespace

TEST_F(Gcdlcm, AScreenReaderHearsEachFieldByTheCaptionBesideIt) {
    const testsupport::Announced window = testsupport::Announce(form);
    EXPECT_EQ(window.role, QAccessible::Window);
    EXPECT_EQ(window.name, "Form1");
    const struct {
        QWidget* control;
        QAccessible::Role role;
        std::string name;
        std::string labelledBy;
    } heard[] = {
        {Q(form->EditA), QAccessible::EditableText, "a=", "a="},
        {Q(form->EditB), QAccessible::EditableText, "b=", "b="},
        {Q(form->EditD), QAccessible::EditableText, "D(a,b)=", "D(a,b)="},
        {Q(form->EditN), QAccessible::EditableText, "n(a,b)=", "n(a,b)="},
        {Q(form->Button1), QAccessible::Button, "Vypocet", ""},
        {Q(form->Button2), QAccessible::Button, "Konec", ""},
    };
    for (const auto& h : heard) {
        const testsupport::Announced a = testsupport::Announce(h.control);
        EXPECT_EQ(a.role, h.role) << h.name;
        EXPECT_EQ(a.name, h.name);
        EXPECT_EQ(a.labelledBy, h.labelledBy) << h.name;
    }
}

TEST_F(Gcdlcm, ShowsDivisorAndMultiple) {
    struct Case {
        const char *a, *b, *d, *n;
    };
    const Case cases[] = {
        {"18", "24", "6", "72"},
        {"24", "18", "6", "72"},
        {"7", "7", "7", "7"},
        {"1", "1", "1", "1"},
        {"1", "1000", "1", "1000"},
        {"12", "18", "6", "36"},
        {"-5", "-5", "-5", "-5"},
        {"46340", "46340", "46340", "46340"},
        {"46341", "46341", "46341", "-46340"},
        {"50000", "50000", "50000", "-35899"},
        {"65536", "65536", "65536", "0"},
        {"100000", "300000", "100000", "-647"},
        {"$80000000", "0", "-2147483648", "0"},
        {" 18", "$12", "18", "18"},
        {"1", "2147483647", "1", "2147483647"},
        {"$FFFFFFFF", "-1", "-1", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.a << "\" \"" << c.b << '"');
        form->EditA->SetText(c.a);
        form->EditB->SetText(c.b);
        EXPECT_EQ(Press(), std::nullopt);
        EXPECT_EQ(form->EditD->Text(), c.d);
        EXPECT_EQ(form->EditN->Text(), c.n);
    }
}

TEST_F(Gcdlcm, TypedInputIsReadAsTypedAndKeypadEnterComputes) {
    // As a user does from the start: type over a, Tab to b and type over it, Tab past D to
    // "Vypocet" and press the keypad's Enter.
    ASSERT_EQ(QApplication::focusWidget(), Q(form->EditA));
    QTest::keyClicks(QApplication::focusWidget(), "1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "$3E8");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Q(form->Button1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form->EditA->Text(), "1");
    EXPECT_EQ(form->EditB->Text(), "$3E8");
    EXPECT_EQ(form->EditD->Text(), "1");
    EXPECT_EQ(form->EditN->Text(), "1000");
}

TEST_F(Gcdlcm, ALongResultIsShownFromItsSign) {
    form->EditA->SetText("$80000000");
    form->EditB->SetText("0");
    EXPECT_EQ(Press(), std::nullopt);
    ASSERT_EQ(form->EditD->Text(), "-2147483648");
    ASSERT_GT(Q(form->EditD)->fontMetrics().horizontalAdvance(Q(form->EditD)->text()), Q(form->EditD)->width() - 8)
        << "D is wider than its field";
    const QImage written = testsupport::Shown(form->EditD);
    QTest::keyClick(Q(form->EditD), Qt::Key_Home);
    EXPECT_EQ(testsupport::Shown(form->EditD), written);
}

// A refused input, or a pair whose subtraction never ends, leaves both results as they were.
TEST_F(Gcdlcm, RefusalsLeaveTheResults) {
    struct Case {
        const char *a, *b, *message;
    };
    const Case cases[] = {
        {"18 ", "24", "'18 ' is not a valid integer value."},
        {"1.5", "24", "'1.5' is not a valid integer value."},
        {"-2147483648", "24", "'-2147483648' is not a valid integer value."},
        {"", "24", "'' is not a valid integer value."},
        {"18", "", "'' is not a valid integer value."},
        {"18", "x", "'x' is not a valid integer value."},
        {"abc", "1.5", "'abc' is not a valid integer value."},
        {"0", "5", "Výpočet D(a,b) by pro tato čísla nikdy neskončil."},
        {"$80000000", "7", "Výpočet D(a,b) by pro tato čísla nikdy neskončil."},
        {"5", "0", "Výpočet D(a,b) by pro tato čísla nikdy neskončil."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.a << "\" \"" << c.b << '"');
        form->EditD->SetText("earlier D");
        form->EditN->SetText("earlier n");
        form->EditA->SetText(c.a);
        form->EditB->SetText(c.b);
        EXPECT_EQ(Press(), c.message);
        EXPECT_EQ(form->EditA->Text(), c.a);
        EXPECT_EQ(form->EditB->Text(), c.b);
        EXPECT_EQ(form->EditD->Text(), "earlier D");
        EXPECT_EQ(form->EditN->Text(), "earlier n");
    }
}

TEST_F(Gcdlcm, ZeroAndZeroShowsDivisorThenReportsTheDivision) {
    form->EditA->SetText("0");
    form->EditB->SetText("0");
    EXPECT_EQ(Press(), "Invalid floating point operation.");
    EXPECT_EQ(form->EditD->Text(), "0");
    EXPECT_EQ(form->EditN->Text(), "???");
    // The window works on after the report.
    form->EditB->SetText("4");
    form->EditA->SetText("6");
    EXPECT_EQ(Press(), std::nullopt);
    EXPECT_EQ(form->EditD->Text(), "2");
    EXPECT_EQ(form->EditN->Text(), "12");
}

// A pasted number of a million digits is refused in a box that fits the screen and shows the
// start and end of the quote around an ellipsis, and the full stop; the field keeps it all.
TEST_F(Gcdlcm, AMillionDigitPasteIsReportedWithBothEndsOfItsQuoteOnTheScreen) {
    // Made in place: g++ 12 misjudges the moves of "..." + std::string(...) + "..." as out of bounds.
    std::string text(1000000, '7');
    text.replace(0, 10, "1234567890").replace(text.size() - 10, 10, "0987654321");
    QApplication::clipboard()->setText(QString::fromStdString(text));
    Q(form->EditA)->setFocus();
    Q(form->EditA)->selectAll();
    QTest::keySequence(Q(form->EditA), QKeySequence::Paste);
    ASSERT_EQ(form->EditA->Text(), text);
    const auto box = testsupport::CatchMessageBox([this] { testsupport::Click(form->Button1); });
    ASSERT_TRUE(box);
    const QString shown = QString::fromStdString(box->text);
    EXPECT_TRUE(shown.startsWith("'12345")) << box->text.substr(0, 80);
    EXPECT_TRUE(shown.endsWith("54321' is not a valid integer value.")) << box->text.substr(0, 80);
    EXPECT_EQ(shown.count(QChar(u'\u2026')), 1);
    EXPECT_TRUE(box->screen.contains(box->frame)) << "the box reaches beyond the screen";
    // No word of the text is wider than the room the box gives it, so none is cut off.
    const QFontMetrics metrics(box->labelFont);
    for (const QString& word : shown.split(' ')) {
        EXPECT_LE(metrics.horizontalAdvance(word), box->labelRoom) << word.left(40).toStdString();
    }
    EXPECT_EQ(form->EditA->Text(), text) << "the refused text stays whole in its field";
    EXPECT_EQ(form->EditD->Text(), "???");
}

// A quote in a right-to-left script, or with marks that change direction, stays inside its
// quotation marks: the sentence starts at the left with the opening mark and ends at the right
// with its full stop.
TEST_F(Gcdlcm, ARightToLeftQuoteLeavesTheSentenceLeftToRight) {
    const char* quotes[] = {"שלום", "مرحبا 12", "12 שלום", "a\u202eb", "\u2067x"};
    for (const char* quote : quotes) {
        SCOPED_TRACE(quote);
        form->EditA->SetText(quote);
        const auto box = testsupport::CatchMessageBox([this] { testsupport::Click(form->Button1); });
        ASSERT_TRUE(box);
        EXPECT_TRUE(QString::fromStdString(box->text).contains(QString::fromUtf8(quote)));
        // The ink of the text's line: the opening mark is a stroke at the top of the line, the
        // full stop a dot at its foot.
        const QImage& label = box->label;
        auto ink = [&](int x, int y) { return qGray(label.pixel(x, y)) < 128; };
        int left = label.width(), right = -1, top = label.height(), bottom = -1;
        for (int y = 0; y < label.height(); ++y) {
            for (int x = 0; x < label.width(); ++x) {
                if (!ink(x, y)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(right, left) << "no text seen";
        const int middle = (top + bottom) / 2;
        for (int y = 0; y < label.height(); ++y) {
            if (ink(left, y)) {
                EXPECT_LT(y, middle) << "the line does not start with the opening mark";
            }
            if (ink(right, y)) {
                EXPECT_GT(y, middle) << "the line does not end with the full stop";
            }
        }
    }
}
