/*
 * Drives the real form through key presses, the clipboard and direct text changes, and reads the
 * outcome back from its two edit fields. A change of EditN that reads as an integer must rewrite
 * EditFakt, and other text must leave EditFakt alone. Since many inputs give the same factorial,
 * several tests first put a marker into EditFakt, so that a computation that did not run cannot
 * pass for one that did.
 */
#include "bangcalc/window.h"

#include "shell/application.h"
#include "testsupport/ui.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace bangcalc;
using shell::Application;
using testsupport::Q;

namespace {

struct Bangcalc : testsupport::WindowTest<TForm1> {
    // Replaces EditN's text as a user does: Tab round to the field, which selects its text, and
    // type over it.
    void Type(const std::string& text) {
        // At least one Tab is pressed even when EditN already has the focus, because arriving by
        // Tab is what selects the text. From EditN that takes two: to EditFakt and back. The limit
        // of three ends the loop if the focus never gets there.
        for (int tabs = 0; tabs == 0 || (QApplication::focusWidget() != Q(form->EditN) && tabs < 3); ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // A failure here returns from Type only; the calling test goes on.
        ASSERT_EQ(QApplication::focusWidget(), Q(form->EditN));
        QTest::keyClicks(Q(form->EditN), QString::fromStdString(text));
    }
};

}  // namespace

TEST_F(Bangcalc, AScreenReaderTellsTheTwoFieldsApart) {
    const testsupport::Announced window = testsupport::Announce(form);
    EXPECT_EQ(window.role, QAccessible::Window);
    EXPECT_EQ(window.name, "Faktoriál");
    // The layout gives neither field a name of its own, so the caption beside each has to serve as
    // both its name and its label.
    const testsupport::Announced n = testsupport::Announce(form->EditN);
    const testsupport::Announced fakt = testsupport::Announce(form->EditFakt);
    EXPECT_EQ(n.role, QAccessible::EditableText);
    EXPECT_EQ(n.name, "n=");
    EXPECT_EQ(n.labelledBy, "n=");
    EXPECT_EQ(fakt.role, QAccessible::EditableText);
    EXPECT_EQ(fakt.name, "n!=");
    EXPECT_EQ(fakt.labelledBy, "n!=");
    // A reader hears the whole value: the attributes are one run over the whole text, not an
    // empty one, and the word at the end is the last one (the toolkit's own line edit answers that
    // question never, so the run is checked first).
    QAccessibleTextInterface* value = QAccessible::queryAccessibleInterface(Q(form->EditFakt))->textInterface();
    ASSERT_NE(value, nullptr);
    const int count = value->characterCount();
    // An empty text would make the offset count - 1 below negative.
    ASSERT_GT(count, 0);
    int start = -1, end = -1;
    value->attributes(count - 1, &start, &end);
    ASSERT_EQ(start, 0);
    ASSERT_EQ(end, count);
    EXPECT_EQ(value->textAtOffset(count, QAccessible::WordBoundary, &start, &end), Q(form->EditFakt)->text());
}

TEST_F(Bangcalc, TypedNumbersShowTheirFactorial) {
    struct Case {
        const char *typed, *shown;
    };
    // "$" starts a hexadecimal number: $A is 10, and $FFFFFFFF wraps to -1, whose result is 1. A
    // leading blank is accepted.
    const Case cases[] = {
        {"2", "2"},
        {"5", "120"},
        {"10", "3628800"},
        {"12", "479001600"},
        {"13", "1932053504"},
        {"14", "1278945280"},
        {"16", "2004189184"},
        {"17", "-288522240"},
        {"20", "-2102132736"},
        {"32", "-2147483648"},
        {"33", "-2147483648"},
        {"34", "0"},
        {"2147483647", "0"},
        {" 5", "120"},
        {"$A", "3628800"},
        {"-3", "1"},
        {"0", "1"},
        {"1", "1"},
        {"-7", "1"},
        {"$FFFFFFFF", "1"},
    };
    for (const Case& c : cases) {
        // Neighbouring cases such as "0", "1" and "-7" all show 1, so a result left over from the
        // case before would go unnoticed without this.
        form->EditFakt->SetText("before");
        Type(c.typed);
        EXPECT_EQ(form->EditN->Text(), c.typed);
        EXPECT_EQ(form->EditFakt->Text(), c.shown) << "typed \"" << c.typed << '"';
    }
}

TEST_F(Bangcalc, TypingTwelveIntoAnEmptyFieldRunsTwice) {
    Q(form->EditN)->selectAll();
    QTest::keyClick(Q(form->EditN), Qt::Key_Backspace);
    EXPECT_EQ(form->EditN->Text(), "");
    EXPECT_EQ(form->EditFakt->Text(), "1") << "an empty field leaves the result";
    // A marker in the result shows each keystroke computing afresh.
    form->EditFakt->SetText("marker");
    // 1! equals the result the form starts with, so only the vanished marker proves that this key
    // ran the handler.
    QTest::keyClick(Q(form->EditN), Qt::Key_1);
    EXPECT_EQ(form->EditFakt->Text(), "1");
    form->EditFakt->SetText("marker");
    QTest::keyClick(Q(form->EditN), Qt::Key_2);
    EXPECT_EQ(form->EditN->Text(), "12");
    EXPECT_EQ(form->EditFakt->Text(), "479001600");
}

TEST_F(Bangcalc, TextThatIsNoIntegerLeavesTheResult) {
    // "5 " is refused although " 5" is accepted. 2147483648 is one past the largest int32_t;
    // -2147483648 would fit, yet it is expected to be refused too: taken as a number it would show
    // 1.
    const char* refused[] = {"", "-", "5 ", "$", "-$A", "2147483648", "-2147483648", "1.5", "x"};
    for (const char* text : refused) {
        Type("12");
        ASSERT_EQ(form->EditFakt->Text(), "479001600");
        // Set in one step, since typing would compute the valid beginnings on the way: "1.5" would
        // pass through "1" and replace 12! with 1.
        form->EditN->SetText(text);
        EXPECT_EQ(form->EditFakt->Text(), "479001600") << "text \"" << text << '"';
    }
    // A typed trailing blank leaves "5"'s result; deleting it computes again.
    Type("5");
    ASSERT_EQ(form->EditFakt->Text(), "120");
    QTest::keyClick(Q(form->EditN), Qt::Key_Space);
    // Set after the first blank: the field would read 120 whether the second blank computed 5!
    // again or not.
    form->EditFakt->SetText("marker");
    QTest::keyClick(Q(form->EditN), Qt::Key_Space);
    EXPECT_EQ(form->EditN->Text(), "5  ");
    EXPECT_EQ(form->EditFakt->Text(), "marker");
    // The first Backspace leaves "5 ", still refused; the second leaves "5", which computes.
    QTest::keyClick(Q(form->EditN), Qt::Key_Backspace);
    QTest::keyClick(Q(form->EditN), Qt::Key_Backspace);
    EXPECT_EQ(form->EditFakt->Text(), "120");
}

TEST_F(Bangcalc, PasteCutAndUndoRunTheComputation) {
    Q(form->EditN)->setFocus();
    QApplication::clipboard()->setText("13");
    Q(form->EditN)->selectAll();
    QTest::keySequence(Q(form->EditN), QKeySequence::Paste);
    EXPECT_EQ(form->EditN->Text(), "13");
    EXPECT_EQ(form->EditFakt->Text(), "1932053504");

    // Cut the "3": "1" remains.
    Q(form->EditN)->setSelection(1, 1);
    QTest::keySequence(Q(form->EditN), QKeySequence::Cut);
    EXPECT_EQ(form->EditN->Text(), "1");
    EXPECT_EQ(form->EditFakt->Text(), "1");

    // One Undo has to bring back the whole cut, and the change it makes must compute like typing
    // does.
    QTest::keySequence(Q(form->EditN), QKeySequence::Undo);
    EXPECT_EQ(form->EditN->Text(), "13");
    EXPECT_EQ(form->EditFakt->Text(), "1932053504");

    // Hexadecimal 11 is 17, so the result is that of 17!. This paste calls the widget directly
    // instead of going through the shortcut.
    QApplication::clipboard()->setText("$11");
    Q(form->EditN)->selectAll();
    Q(form->EditN)->paste();
    EXPECT_EQ(form->EditFakt->Text(), "-288522240");
}

TEST_F(Bangcalc, TypingAtStartReplacesTheStoredN) {
    // Type is not used here, as its Tab would select the text itself. The stored "1" must already
    // be selected when the window opens, or the key would add to it and give "15" or "51".
    ASSERT_EQ(QApplication::focusWidget(), Q(form->EditN));
    QTest::keyClicks(QApplication::focusWidget(), "5");
    EXPECT_EQ(form->EditN->Text(), "5");
    EXPECT_EQ(form->EditFakt->Text(), "120");
}

TEST_F(Bangcalc, ALongResultIsShownFromItsSign) {
    // Both results are negative, so a field scrolled to the end of the text would hide the minus
    // sign.
    for (const char* n : {"17", "32"}) {
        Type(n);
        // If the text fitted, Home could not scroll it and the comparison below would prove
        // nothing.
        ASSERT_GT(Q(form->EditFakt)->fontMetrics().horizontalAdvance(Q(form->EditFakt)->text()),
                  Q(form->EditFakt)->width() - 8)
            << "n! = " << form->EditFakt->Text() << " is wider than its field";
        const QImage written = testsupport::Shown(form->EditFakt);
        // Home brings the start of the text into view; an unchanged picture means that it was in
        // view already.
        QTest::keyClick(Q(form->EditFakt), Qt::Key_Home);
        EXPECT_EQ(testsupport::Shown(form->EditFakt), written) << "n = " << n;
    }
}

TEST_F(Bangcalc, TextTypedIntoTheResultStaysUntilTheNextInteger) {
    // Tab selects the result's text, so "abc" replaces it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Q(form->EditFakt));
    QTest::keyClicks(Q(form->EditFakt), "abc");
    EXPECT_EQ(form->EditFakt->Text(), "abc");
    EXPECT_EQ(form->EditN->Text(), "1") << "the result field runs nothing";
    Q(form->EditN)->setFocus();
    // End drops any selection and puts the cursor behind the "1"; otherwise the blank could
    // replace the digit.
    QTest::keyClick(Q(form->EditN), Qt::Key_End);
    QTest::keyClicks(Q(form->EditN), " ");
    EXPECT_EQ(form->EditFakt->Text(), "abc") << "\"1 \" is no integer";
    // EditN reads "1" again, and that change overwrites "abc" with 1!.
    QTest::keyClick(Q(form->EditN), Qt::Key_Backspace);
    EXPECT_EQ(form->EditFakt->Text(), "1");
}
