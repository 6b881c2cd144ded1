/*
 * Drives the real form with keys and the clipboard and reads both fields back, so a computation is
 * checked along its whole path from a change of EditN through its OnChange handler to EditFakt. A
 * refused text leaves the old result standing, which can look just like a recomputed one. Several
 * tests therefore first put a text into EditFakt that no factorial gives and see whether it
 * survives.
 */
#include "bangcalc/window.h"

#include "testsupport/canvas_checks.h"
#include "testsupport/driver.h"

#include <gtest/gtest.h>

#include <string>

using namespace bangcalc;
using testsupport::Key;

namespace {

struct Bangcalc : testsupport::DrivenWindow<TForm1> {
    // Replaces EditN's text as a user does: Tab round to the field, which selects its text, and
    // type over it.
    void Type(const std::string& text) {
        // The first Tab is pressed even with the focus already in EditN, since arriving by Tab is
        // what selects the text. From EditN it takes two, through EditFakt and back. The bound of
        // three ends the loop if the focus never arrives.
        for (int tabs = 0; tabs == 0 || (!ui.HasFocus(*form->EditN) && tabs < 3); ++tabs) ui.Press(Key::Tab);
        ASSERT_TRUE(ui.HasFocus(*form->EditN));
        ui.Type(text);
    }
};

}  // namespace

TEST_F(Bangcalc, AScreenReaderTellsTheTwoFieldsApart) {
    if (!ui.TellsReaders()) GTEST_SKIP() << ui.Name() << " opens no accessibility tree to the test";
    const testsupport::Heard window = ui.Announce(*form);
    EXPECT_EQ(window.role, testsupport::Role::Window);
    EXPECT_EQ(window.name, "Faktoriál");
    const testsupport::Heard n = ui.Announce(*form->EditN);
    const testsupport::Heard fakt = ui.Announce(*form->EditFakt);
    EXPECT_EQ(n.role, testsupport::Role::Edit);
    EXPECT_EQ(n.name, "n=");
    EXPECT_EQ(fakt.role, testsupport::Role::Edit);
    EXPECT_EQ(fakt.name, "n!=");
    if (ui.TellsLabels()) {
        EXPECT_EQ(n.labelledBy, "n=");
        EXPECT_EQ(fakt.labelledBy, "n!=");
    }
    // A reader hears the whole value.
    EXPECT_TRUE(ui.HearsWholeValue(*form->EditFakt));
}

TEST_F(Bangcalc, TypedNumbersShowTheirFactorial) {
    struct Case {
        const char *typed, *shown;
    };
    // A leading blank and $ for hexadecimal are accepted: $A is 10. $FFFFFFFF has to come out as
    // -1, giving 1, because its typed prefix $FFFFFFF is 268435455 and leaves 0.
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
        // Neighbouring cases can share a result, as 0 and 1 do, so without this a handler that did
        // nothing would pass on the old text.
        form->EditFakt->SetText("before");
        Type(c.typed);
        EXPECT_EQ(form->EditN->Text(), c.typed);
        EXPECT_EQ(form->EditFakt->Text(), c.shown) << "typed \"" << c.typed << '"';
    }
}

TEST_F(Bangcalc, TypingTwelveIntoAnEmptyFieldRunsTwice) {
    ui.Press('A', testsupport::kControl);
    ui.Press(Key::Backspace);
    EXPECT_EQ(form->EditN->Text(), "");
    EXPECT_EQ(form->EditFakt->Text(), "1") << "an empty field leaves the result";
    // A marker in the result shows each keystroke computing afresh.
    form->EditFakt->SetText("marker");
    ui.Type("1");
    EXPECT_EQ(form->EditFakt->Text(), "1");
    form->EditFakt->SetText("marker");
    ui.Type("2");
    EXPECT_EQ(form->EditN->Text(), "12");
    EXPECT_EQ(form->EditFakt->Text(), "479001600");
}

TEST_F(Bangcalc, TextThatIsNoIntegerLeavesTheResult) {
    const char* refused[] = {"", "-", "5 ", "$", "-$A", "2147483648", "-2147483648", "1.5", "x"};
    for (const char* text : refused) {
        Type("12");
        ASSERT_EQ(form->EditFakt->Text(), "479001600");
        // Set in one step, because typing 2147483648 key by key passes through valid numbers such
        // as 214748364, whose 0 would replace the result.
        form->EditN->SetText(text);
        EXPECT_EQ(form->EditFakt->Text(), "479001600") << "text \"" << text << '"';
    }
    // A typed trailing blank leaves "5"'s result; deleting it computes again.
    Type("5");
    ASSERT_EQ(form->EditFakt->Text(), "120");
    ui.Press(Key::Space);
    form->EditFakt->SetText("marker");
    ui.Press(Key::Space);
    EXPECT_EQ(form->EditN->Text(), "5  ");
    EXPECT_EQ(form->EditFakt->Text(), "marker");
    // The first Backspace leaves "5 ", which is still refused; only the second brings back "5" and
    // replaces the marker.
    ui.Press(Key::Backspace);
    ui.Press(Key::Backspace);
    EXPECT_EQ(form->EditFakt->Text(), "120");
}

TEST_F(Bangcalc, PasteCutAndUndoRunTheComputation) {
    ui.Focus(*form->EditN);
    ui.SetClipboard("13");
    ui.Press('A', testsupport::kControl);
    ui.Press('V', testsupport::kControl);
    EXPECT_EQ(form->EditN->Text(), "13");
    EXPECT_EQ(form->EditFakt->Text(), "1932053504");

    // Cut the "3": "1" remains.
    ui.Press(Key::End);
    ui.Press(Key::Left, testsupport::kShift);
    ui.Press('X', testsupport::kControl);
    EXPECT_EQ(form->EditN->Text(), "1");
    EXPECT_EQ(form->EditFakt->Text(), "1");

    ui.Press('Z', testsupport::kControl);
    EXPECT_EQ(form->EditN->Text(), "13");
    EXPECT_EQ(form->EditFakt->Text(), "1932053504");

    // The other paste key.
    ui.SetClipboard("$11");
    ui.Press('A', testsupport::kControl);
    ui.Press(Key::Insert, testsupport::kShift);
    EXPECT_EQ(form->EditN->Text(), "$11");
    // $11 is hexadecimal for 17, and the low 32 bits of 17! read as a signed number are negative.
    EXPECT_EQ(form->EditFakt->Text(), "-288522240");
}

TEST_F(Bangcalc, TypingAtStartReplacesTheStoredN) {
    // The 5 replaces the stored 1 only if the form opens with it selected; otherwise the field
    // would read 15 or 51.
    ASSERT_TRUE(ui.HasFocus(*form->EditN));
    ui.Type("5");
    EXPECT_EQ(form->EditN->Text(), "5");
    EXPECT_EQ(form->EditFakt->Text(), "120");
}

TEST_F(Bangcalc, ALongResultIsShownFromItsSign) {
    for (const char* n : {"20", "32"}) {
        Type(n);
        // Only a text wider than its field can scroll, so without this the comparison after End
        // would prove nothing.
        ASSERT_GT(ui.TextWidth(*form->EditFakt), ui.TextRoom(*form->EditFakt))
            << "n! = " << form->EditFakt->Text() << " is wider than its field";
        const vcl::TCanvas written = ui.Shown(*form->EditFakt);
        // The field's own End shows the number's other end, which Home takes back to the sign.
        ui.Press(*form->EditFakt, Key::End);
        EXPECT_FALSE(testsupport::SameSurface(ui.Shown(*form->EditFakt), written)) << "End showed the same part";
        ui.Press(*form->EditFakt, Key::Home);
        EXPECT_TRUE(testsupport::SameSurface(ui.Shown(*form->EditFakt), written)) << "n = " << n;
    }
}

TEST_F(Bangcalc, TextTypedIntoTheResultStaysUntilTheNextInteger) {
    ui.Press(Key::Tab);
    ASSERT_TRUE(ui.HasFocus(*form->EditFakt));
    ui.Type("abc");
    EXPECT_EQ(form->EditFakt->Text(), "abc");
    EXPECT_EQ(form->EditN->Text(), "1") << "the result field runs nothing";
    ui.Focus(*form->EditN);
    // End drops any selection, so the blank is added after the 1 instead of replacing it.
    ui.Press(Key::End);
    ui.Type(" ");
    EXPECT_EQ(form->EditFakt->Text(), "abc") << "\"1 \" is no integer";
    ui.Press(Key::Backspace);
    EXPECT_EQ(form->EditFakt->Text(), "1");
}
