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

TForm1* Form1 = nullptr;

namespace {

struct Bangcalc : ::testing::Test {
    void SetUp() override {
        window = testsupport::OpenWindow(Form1);
        ASSERT_TRUE(Form1->isActiveWindow());
    }
    void TearDown() override {
        window.reset();
        Form1 = nullptr;
        Application.Reset();
    }
    // Replaces EditN's text as a user does: Tab round to the field, which selects its text, and
    // type over it.
    void Type(const std::string& text) {
        for (int tabs = 0; tabs == 0 || (QApplication::focusWidget() != Form1->EditN && tabs < 3); ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Form1->EditN);
        QTest::keyClicks(Form1->EditN, QString::fromStdString(text));
    }
    std::unique_ptr<TForm1> window;
};

}  // namespace

TEST_F(Bangcalc, StartsWithStoredTextsWithoutComputing) {
    EXPECT_EQ(Form1->Caption(), "Faktoriál");
    EXPECT_EQ(Form1->Label1->Caption(), "n=");
    EXPECT_EQ(Form1->Label2->Caption(), "n!=");
    EXPECT_EQ(Form1->EditN->Text(), "1");
    EXPECT_EQ(Form1->EditFakt->Text(), "1");
    EXPECT_EQ(Form1->EditN->Left(), 48);
    EXPECT_EQ(Form1->EditFakt->Top(), 56);
    EXPECT_EQ(Form1->Label2->Top(), 64);
    std::vector<vcl::TControl*> expected{Form1->EditN, Form1->EditFakt};
    EXPECT_EQ(Form1->TabStops(), expected);
    EXPECT_EQ(QApplication::focusWidget(), Form1->EditN);
}

TEST_F(Bangcalc, AScreenReaderTellsTheTwoFieldsApart) {
    const testsupport::Announced window = testsupport::Announce(Form1);
    EXPECT_EQ(window.role, QAccessible::Window);
    EXPECT_EQ(window.name, "Faktoriál");
    const testsupport::Announced n = testsupport::Announce(Form1->EditN);
    const testsupport::Announced fakt = testsupport::Announce(Form1->EditFakt);
    EXPECT_EQ(n.role, QAccessible::EditableText);
    EXPECT_EQ(n.name, "n=");
    EXPECT_EQ(n.labelledBy, "n=");
    EXPECT_EQ(fakt.role, QAccessible::EditableText);
    EXPECT_EQ(fakt.name, "n!=");
    EXPECT_EQ(fakt.labelledBy, "n!=");
}

TEST_F(Bangcalc, TypedNumbersShowTheirFactorial) {
    struct Case {
        const char *typed, *shown;
    };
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
        Form1->EditFakt->SetText("before");
        Type(c.typed);
        EXPECT_EQ(Form1->EditN->Text(), c.typed);
        EXPECT_EQ(Form1->EditFakt->Text(), c.shown) << "typed \"" << c.typed << '"';
    }
}

TEST_F(Bangcalc, TypingTwelveIntoAnEmptyFieldRunsTwice) {
    Form1->EditN->selectAll();
    QTest::keyClick(Form1->EditN, Qt::Key_Backspace);
    EXPECT_EQ(Form1->EditN->Text(), "");
    EXPECT_EQ(Form1->EditFakt->Text(), "1") << "an empty field leaves the result";
    // A marker in the result shows each keystroke computing afresh.
    Form1->EditFakt->SetText("marker");
    QTest::keyClick(Form1->EditN, Qt::Key_1);
    EXPECT_EQ(Form1->EditFakt->Text(), "1");
    Form1->EditFakt->SetText("marker");
    QTest::keyClick(Form1->EditN, Qt::Key_2);
    EXPECT_EQ(Form1->EditN->Text(), "12");
    EXPECT_EQ(Form1->EditFakt->Text(), "479001600");
}

TEST_F(Bangcalc, TextThatIsNoIntegerLeavesTheResult) {
    const char* refused[] = {"", "-", "5 ", "$", "-$A", "2147483648", "-2147483648", "1.5", "x"};
    for (const char* text : refused) {
        Type("12");
        ASSERT_EQ(Form1->EditFakt->Text(), "479001600");
        Form1->EditN->SetText(text);
        EXPECT_EQ(Form1->EditFakt->Text(), "479001600") << "text \"" << text << '"';
    }
    // A typed trailing blank leaves "5"'s result; deleting it computes again.
    Type("5");
    ASSERT_EQ(Form1->EditFakt->Text(), "120");
    QTest::keyClick(Form1->EditN, Qt::Key_Space);
    Form1->EditFakt->SetText("marker");
    QTest::keyClick(Form1->EditN, Qt::Key_Space);
    EXPECT_EQ(Form1->EditN->Text(), "5  ");
    EXPECT_EQ(Form1->EditFakt->Text(), "marker");
    QTest::keyClick(Form1->EditN, Qt::Key_Backspace);
    QTest::keyClick(Form1->EditN, Qt::Key_Backspace);
    EXPECT_EQ(Form1->EditFakt->Text(), "120");
}

TEST_F(Bangcalc, PasteCutAndUndoRunTheComputation) {
    Form1->EditN->setFocus();
    QApplication::clipboard()->setText("13");
    Form1->EditN->selectAll();
    QTest::keySequence(Form1->EditN, QKeySequence::Paste);
    EXPECT_EQ(Form1->EditN->Text(), "13");
    EXPECT_EQ(Form1->EditFakt->Text(), "1932053504");

    // Cut the "3": "1" remains.
    Form1->EditN->setSelection(1, 1);
    QTest::keySequence(Form1->EditN, QKeySequence::Cut);
    EXPECT_EQ(Form1->EditN->Text(), "1");
    EXPECT_EQ(Form1->EditFakt->Text(), "1");

    QTest::keySequence(Form1->EditN, QKeySequence::Undo);
    EXPECT_EQ(Form1->EditN->Text(), "13");
    EXPECT_EQ(Form1->EditFakt->Text(), "1932053504");

    QApplication::clipboard()->setText("$11");
    Form1->EditN->selectAll();
    Form1->EditN->paste();
    EXPECT_EQ(Form1->EditFakt->Text(), "-288522240");
}

TEST_F(Bangcalc, TypingAtStartReplacesTheStoredN) {
    ASSERT_EQ(QApplication::focusWidget(), Form1->EditN);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    EXPECT_EQ(Form1->EditN->Text(), "5");
    EXPECT_EQ(Form1->EditFakt->Text(), "120");
}

TEST_F(Bangcalc, ALongResultIsShownFromItsSign) {
    for (const char* n : {"17", "32"}) {
        Type(n);
        ASSERT_GT(Form1->EditFakt->fontMetrics().horizontalAdvance(Form1->EditFakt->text()),
                  Form1->EditFakt->width() - 8)
            << "n! = " << Form1->EditFakt->Text() << " is wider than its field";
        const QImage written = testsupport::Shown(Form1->EditFakt);
        QTest::keyClick(Form1->EditFakt, Qt::Key_Home);
        EXPECT_EQ(testsupport::Shown(Form1->EditFakt), written) << "n = " << n;
    }
}

TEST_F(Bangcalc, TextTypedIntoTheResultStaysUntilTheNextInteger) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Form1->EditFakt);
    QTest::keyClicks(Form1->EditFakt, "abc");
    EXPECT_EQ(Form1->EditFakt->Text(), "abc");
    EXPECT_EQ(Form1->EditN->Text(), "1") << "the result field runs nothing";
    Form1->EditN->setFocus();
    QTest::keyClick(Form1->EditN, Qt::Key_End);
    QTest::keyClicks(Form1->EditN, " ");
    EXPECT_EQ(Form1->EditFakt->Text(), "abc") << "\"1 \" is no integer";
    QTest::keyClick(Form1->EditN, Qt::Key_Backspace);
    EXPECT_EQ(Form1->EditFakt->Text(), "1");
}

TEST_F(Bangcalc, Screenshot) {
    Type("10");
    EXPECT_EQ(Form1->EditFakt->Text(), "3628800");
    const QImage shown = testsupport::Shown(Form1);
    EXPECT_EQ(testsupport::ShownPixel(shown, 4, 4), vcl::ColorToRGB(vcl::clBtnFace));
    EXPECT_EQ(testsupport::Shown(Form1->EditFakt),
              shown.copy(QRect(Form1->EditFakt->mapTo(Form1, QPoint(0, 0)), Form1->EditFakt->size())));
    if (const char* dir = std::getenv("SCREENSHOT_DIR")) {
        EXPECT_TRUE(shown.save(QString::fromUtf8(dir) + "/bangcalc.png"));
    }
}
