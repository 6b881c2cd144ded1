#include "gcdlcm/window.h"

#include "shell/application.h"
#include "testsupport/canvas_checks.h"
#include "testsupport/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace gcdlcm;
using shell::Application;
using testsupport::Key;

namespace {

struct Gcdlcm : testsupport::DrivenWindow<TForm1> {
    // Presses "Vypocet" with the mouse; returns the text of the error box it raised, if any.
    std::optional<std::string> Press() {
        const auto box = ui.CatchReport([this] { ui.Click(*form->Button1); });
        if (!box) return std::nullopt;
        EXPECT_EQ(box->title, Application.Title());
        EXPECT_TRUE(box->stopIcon);
        EXPECT_EQ(box->buttons, 1);
        return box->text;
    }
};

// How often a text holds a part.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace

TEST_F(Gcdlcm, AScreenReaderHearsEachFieldByTheCaptionBesideIt) {
    if (!ui.TellsReaders()) GTEST_SKIP() << ui.Name() << " opens no accessibility tree to the test";
    const testsupport::Heard window = ui.Announce(*form);
    EXPECT_EQ(window.role, testsupport::Role::Window);
    EXPECT_EQ(window.name, "Form1");
    const struct {
        const vcl::TControl* control;
        testsupport::Role role;
        std::string name;
        std::string labelledBy;
    } heard[] = {
        {form->EditA, testsupport::Role::Edit, "a=", "a="},
        {form->EditB, testsupport::Role::Edit, "b=", "b="},
        {form->EditD, testsupport::Role::Edit, "D(a,b)=", "D(a,b)="},
        {form->EditN, testsupport::Role::Edit, "n(a,b)=", "n(a,b)="},
        {form->Button1, testsupport::Role::Button, "Vypocet", ""},
        {form->Button2, testsupport::Role::Button, "Konec", ""},
    };
    for (const auto& h : heard) {
        const testsupport::Heard a = ui.Announce(*h.control);
        if (ui.TellsRole(h.role)) {
            EXPECT_EQ(a.role, h.role) << h.name;
        }
        EXPECT_EQ(a.name, h.name);
        if (ui.TellsLabels()) {
            EXPECT_EQ(a.labelledBy, h.labelledBy) << h.name;
        }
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
    ASSERT_TRUE(ui.HasFocus(*form->EditA));
    ui.Type("1");
    ui.Press(Key::Tab);
    ui.Type("$3E8");
    ui.Press(Key::Tab);
    ui.Press(Key::Tab);
    ASSERT_TRUE(ui.HasFocus(*form->Button1));
    ui.Press(Key::KeypadEnter);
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
    ASSERT_GT(ui.TextWidth(*form->EditD), ui.TextRoom(*form->EditD)) << "D is wider than its field";
    const vcl::TCanvas written = ui.Shown(*form->EditD);
    // The field's own End shows the number's other end, which Home takes back to the sign.
    ui.Press(*form->EditD, Key::End);
    EXPECT_FALSE(testsupport::SameSurface(ui.Shown(*form->EditD), written)) << "End showed the same part";
    ui.Press(*form->EditD, Key::Home);
    EXPECT_TRUE(testsupport::SameSurface(ui.Shown(*form->EditD), written));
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
    if (!ui.TakesHugePastes()) GTEST_SKIP() << ui.Name() << "'s field takes no million characters at once";
    // Made in place: g++ 12 misjudges the moves of "..." + std::string(...) + "..." as out of bounds.
    std::string text(1000000, '7');
    text.replace(0, 10, "1234567890").replace(text.size() - 10, 10, "0987654321");
    ui.SetClipboard(text);
    ui.Focus(*form->EditA);
    ui.Press('A', testsupport::kControl);
    ui.Press('V', testsupport::kControl);
    ASSERT_EQ(form->EditA->Text(), text);
    const auto box = ui.CatchReport([this] { ui.Click(*form->Button1); });
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.starts_with("'12345")) << box->text.substr(0, 80);
    EXPECT_TRUE(box->text.ends_with("54321' is not a valid integer value.")) << box->text.substr(0, 80);
    EXPECT_EQ(Count(box->text, "\u2026"), 1u);
    EXPECT_TRUE(box->screen.Contains(box->frame)) << "the box reaches beyond the screen";
    // No word of the text is wider than the room the box gives it, so none is cut off.
    EXPECT_LE(box->widestWord, box->labelRoom);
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
        const auto box = ui.CatchReport([this] { ui.Click(*form->Button1); });
        ASSERT_TRUE(box);
        EXPECT_NE(box->text.find(quote), std::string::npos);
        // The ink of the text's line: the opening mark is a stroke at the top of the line, the
        // full stop a dot at its foot. Ink is what is clearly darker than the box: a browser places
        // glyphs between pixels, and the mark's one-pixel stroke may fall half on each of two.
        const vcl::TCanvas& label = box->label;
        auto ink = [&](int x, int y) {
            const vcl::TColor c = label.Pixel(x, y);
            return (vcl::GetRValue(c) * 11 + vcl::GetGValue(c) * 16 + vcl::GetBValue(c) * 5) / 32 < 192;
        };
        int left = label.Width(), right = -1, top = label.Height(), bottom = -1;
        for (int y = 0; y < label.Height(); ++y) {
            for (int x = 0; x < label.Width(); ++x) {
                if (!ink(x, y)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(right, left) << "no text seen";
        const int middle = (top + bottom) / 2;
        for (int y = 0; y < label.Height(); ++y) {
            if (ink(left, y)) {
                EXPECT_LT(y, middle) << "the line does not start with the opening mark";
            }
            if (ink(right, y)) {
                EXPECT_GT(y, middle) << "the line does not end with the full stop";
            }
        }
    }
}
