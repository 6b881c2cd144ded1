// Orca telling the results as the programs write them, while the focus stays where the user is:
// each result once, with its new value, nothing for a text the program refuses, and after a quick
// run of keys only the last result.
//
// Orca takes in a key and echoes it at once, and what the program does about it some time later:
// where a case must know that Orca has heard all it will hear of a step, it moves the focus, and
// the program's news of the new focus comes after its news of the step.

#include "e2e/atspi.h"
#include "e2e/built.h"
#include "e2e/places.h"
#include "e2e/screen.h"
#include "e2e/screen_reader.h"
#include "e2e/xsession.h"
#include "inkpour/core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace e2e;

namespace {

using Said = std::vector<std::string>;

// Whether the utterance tells the text as a notification: Orca ends it with a full stop. A key's
// echo ends with a blank ("5 "), and the value of a field the focus lands on with neither ("120"
// "selected"), so neither is taken for one.
bool Tells(const std::string& utterance, const std::string& text) { return utterance == text + "."; }

// Whether the utterance tells a number: what a result of these programs is.
bool TellsANumber(std::string utterance) {
    if (!utterance.ends_with('.')) return false;
    utterance.pop_back();
    if (utterance.starts_with('-')) utterance.erase(0, 1);
    return !utterance.empty() &&
           std::all_of(utterance.begin(), utterance.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Quoted(const Said& said, size_t from, size_t to) {
    std::string all;
    for (size_t i = from; i < to && i < said.size(); ++i) all += " \"" + said[i] + "\"";
    return all.empty() ? " nothing" : all;
}

// Where, at or after `from`, Orca says the utterance; said.size() where it has not within the time.
size_t WaitFor(ScreenReader& orca, size_t from, const std::function<bool(const std::string&)>& what) {
    size_t at = from;
    orca.WaitUntilSaid([&](const Said& said) {
        for (at = from; at < said.size(); ++at)
            if (what(said[at])) return true;
        return false;
    });
    return at;
}

size_t CountTold(const Said& said, size_t from, size_t to, const std::string& text) {
    return static_cast<size_t>(std::count_if(said.begin() + static_cast<long>(from),
                                             said.begin() + static_cast<long>(to),
                                             [&](const std::string& s) { return Tells(s, text); }));
}

class Reading : public ::testing::Test {
protected:
    void Start(const std::string& name) {
        ASSERT_TRUE(bus_.Running()) << bus_.Failure();
        orca_ = std::make_unique<ScreenReader>(bus_);
        ASSERT_TRUE(orca_->Running()) << orca_->Failure();
        const std::vector<BuiltProgram> built = BuiltPrograms();
        const auto found = std::find_if(built.begin(), built.end(), [&](auto& b) { return b.name == name; });
        ASSERT_NE(found, built.end()) << name;
        layout_ = &found->layout;
        running_ = std::make_unique<Program>(found->path, ReadableEnvironment(bus_));
        window_ = running_->WaitForWindow(Caption(*layout_));
        ASSERT_NE(window_, 0u) << name;
        Focus(window_);
    }
    void TearDown() override {
        if (!running_) return;
        // The last key's release may still be on its way: a program that quits with input in its
        // toolkit's queue leaves that input unfreed, which the sanitizer build reports as a leak.
        if (window_) {
            Idle(window_);
            CloseWindow(window_);
        }
        EXPECT_EQ(running_->WaitForExit(), 0);
    }
    // Whether Orca has said what a wait found at this place. The place is taken before the size is
    // read, which an assertion comparing the two directly would leave to the compiler's order.
    bool Heard(size_t at) const { return at < orca_->Said().size(); }
    // Tabs on, and waits until Orca speaks of the control the focus lands on ("" for any button
    // or field); where, or Said().size() where it did not.
    size_t TabTo(const std::string& control) {
        const size_t from = orca_->Said().size();
        Key("Tab");
        return WaitFor(*orca_, from, [&](const std::string& s) {
            return control.empty() ? s.ends_with(" push button.") || s.ends_with(" text.") : s == control;
        });
    }

    const AccessibilityBus& bus_ = AccessibilityBus::Shared();
    std::unique_ptr<ScreenReader> orca_;
    const shell::LayoutTable* layout_ = nullptr;
    std::unique_ptr<Program> running_;
    unsigned long window_ = 0;
};

}  // namespace

TEST_F(Reading, BangcalcTellsEachFactorialOnceAndNothingForATextItRefuses) {
    ASSERT_NO_FATAL_FAILURE(Start("bangcalc"));
    ASSERT_TRUE(Heard(WaitFor(*orca_, 0, [](const std::string& s) { return s == "n= text."; })));
    struct Step {
        std::string typed;
        std::string told;                // "" where the program refuses the text
        std::vector<std::string> stale;  // results of keys before the last, which must not follow it
    };
    // Each step types over the selected text of n=, whose whole text the focus selects.
    const std::vector<Step> steps = {
        {"5", "120", {}},
        {"x", "", {}},
        {"12", "479001600", {"1"}},
    };
    for (const Step& step : steps) {
        const size_t from = orca_->Said().size();
        Type(step.typed);
        if (!step.told.empty()) {
            const size_t told = WaitFor(*orca_, from, [&](const std::string& s) { return Tells(s, step.told); });
            ASSERT_LT(told, orca_->Said().size())
                << step.typed << ": no \"" << step.told << "\"; Orca said" << Quoted(orca_->Said(), from, SIZE_MAX);
            std::printf("bangcalc, %s typed: Orca says \"%s\"\n", step.typed.c_str(), orca_->Said()[told].c_str());
        }
        const size_t moved = TabTo("n!= text.");
        const Said& said = orca_->Said();
        ASSERT_LT(moved, said.size()) << "no \"n!= text.\"; Orca said" << Quoted(said, from, SIZE_MAX);
        const std::string heard = step.typed + ": Orca said" + Quoted(said, from, moved);
        if (step.told.empty()) {
            for (size_t i = from; i < moved; ++i) EXPECT_FALSE(TellsANumber(said[i])) << heard;
        } else {
            EXPECT_EQ(CountTold(said, from, moved, step.told), 1u) << heard;
            // Nothing of an earlier key after the echo of the last one.
            size_t lastKey = from;
            for (size_t i = from; i < moved; ++i)
                if (said[i] == std::string(1, step.typed.back()) + " ") lastKey = i;
            for (const std::string& stale : step.stale) EXPECT_EQ(CountTold(said, lastKey, moved, stale), 0u) << heard;
        }
        ASSERT_TRUE(Heard(TabTo("n= text."))) << "back to n=";
    }
}

TEST_F(Reading, GcdlcmTellsBothResultsByTheirCaptionsAndForARefusedPairOnlyTheReport) {
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm"));
    ASSERT_TRUE(Heard(WaitFor(*orca_, 0, [](const std::string& s) { return s == "a= text."; })));
    // 18 and 24, as the window opens.
    size_t from = orca_->Said().size();
    Click(window_, Middle(*layout_, "Button1"));
    const std::string both = "D(a,b)= 6, n(a,b)= 72";
    const size_t told = WaitFor(*orca_, from, [&](const std::string& s) { return Tells(s, both); });
    ASSERT_LT(told, orca_->Said().size()) << "Orca said" << Quoted(orca_->Said(), from, SIZE_MAX);
    std::printf("gcdlcm, Vypocet: Orca says \"%s\"\n", orca_->Said()[told].c_str());
    size_t moved = TabTo("Konec push button.");
    ASSERT_LT(moved, orca_->Said().size()) << "Orca said" << Quoted(orca_->Said(), from, SIZE_MAX);
    EXPECT_EQ(CountTold(orca_->Said(), from, moved, both), 1u) << "Orca said" << Quoted(orca_->Said(), from, moved);

    // a= refused: the report box is told, and no result. The field is reached by Tab, which
    // selects its text, and typed into once Orca has told it has the focus: a click's focus could
    // still be on its way when the key arrives.
    ASSERT_TRUE(Heard(TabTo("n(a,b)= text."))) << "Orca said" << Quoted(orca_->Said(), moved, SIZE_MAX);
    ASSERT_TRUE(Heard(TabTo("a= text."))) << "Orca said" << Quoted(orca_->Said(), moved, SIZE_MAX);
    Type("x");
    from = orca_->Said().size();
    Click(window_, Middle(*layout_, "Button1"));
    const size_t report = WaitFor(
        *orca_, from, [](const std::string& s) { return s.find("is not a valid integer value") != std::string::npos; });
    ASSERT_LT(report, orca_->Said().size()) << "no report; Orca said" << Quoted(orca_->Said(), from, SIZE_MAX);
    std::printf("gcdlcm, Vypocet with a=x: Orca says \"%s\"\n", orca_->Said()[report].c_str());
    // OK by the keyboard. With no window manager on this display, the test gives the box the keys
    // and the window them back.
    const unsigned long box = running_->WaitForWindow("gcdlcm", 20000);
    ASSERT_NE(box, 0u);
    Focus(box);
    ASSERT_TRUE(WaitForFocus(box));
    Key("Return");
    ASSERT_TRUE(WaitForDestroyed(box, 20000) || !Viewable(box)) << "OK did not close the box";
    Focus(window_);
    ASSERT_TRUE(WaitForFocus(window_));
    moved = TabTo("Konec push button.");
    ASSERT_LT(moved, orca_->Said().size()) << "Orca said" << Quoted(orca_->Said(), from, SIZE_MAX);
    for (size_t i = from; i < moved; ++i)
        EXPECT_FALSE(TellsANumber(orca_->Said()[i])) << "Orca said" << Quoted(orca_->Said(), from, moved);
}

TEST_F(Reading, SortraceTellsEachSortsTimesByTheirNames) {
    ASSERT_NO_FATAL_FAILURE(Start("sortrace"));
    Click(window_, Middle(*layout_, "Button1"));  // Generování
    for (const std::string sort : {"BubleSort", "QuickSort"}) {
        const size_t from = orca_->Said().size();
        Click(window_, Middle(*layout_, sort == "BubleSort" ? "Button2" : "Button4"));
        const size_t told = WaitFor(*orca_, from, [&](const std::string& s) { return s.starts_with(sort + " time "); });
        ASSERT_LT(told, orca_->Said().size()) << sort << ": Orca said" << Quoted(orca_->Said(), from, SIZE_MAX);
        const std::string heard = orca_->Said()[told];
        std::printf("sortrace, %s: Orca says \"%s\"\n", sort.c_str(), heard.c_str());
        // What the two fields hold, read as a reader reads them.
        const std::vector<AccessibleNode> tree = AccessibleTree(running_->Pid(), Caption(*layout_));
        FieldReader fields(running_->Pid(), Caption(*layout_));
        std::string time, ms;
        size_t field = 0;
        for (const AccessibleNode& node : tree) {
            if (node.role != "text") continue;
            const std::string text = fields.Text(field++).value_or("?");
            if (node.name == sort + " time") time = text;
            if (node.name == sort + " time in ms") ms = text;
        }
        EXPECT_TRUE(Tells(heard, sort + " time " + time + ", " + sort + " time in ms " + ms)) << heard;
        const size_t moved = TabTo("");
        ASSERT_LT(moved, orca_->Said().size()) << "Orca said" << Quoted(orca_->Said(), from, SIZE_MAX);
        EXPECT_EQ(CountTold(orca_->Said(), from, moved, heard.substr(0, heard.size() - 1)), 1u)
            << "Orca said" << Quoted(orca_->Said(), from, moved);
    }
}

TEST_F(Reading, InkpourTellsTheCountItWritesOnThePicture) {
    ASSERT_NO_FATAL_FAILURE(Start("inkpour"));
    const QRect image = Place(*layout_, "Image1");
    const QPoint press(150, 100);
    // The fresh picture is blank: the fill takes what the core takes of a blank map.
    struct Blank : inkpour::TFillSurface {
        int32_t w, h;
        Blank(int32_t width, int32_t height) : w(width), h(height) {}
        int32_t Width() const override { return w; }
        int32_t Height() const override { return h; }
        void SetPixel(int32_t, int32_t, vcl::TColor) override {}
        void Repaint() override {}
    } blank(image.width(), image.height());
    inkpour::TFillMap map(image.width(), image.height());
    map.FillAll(inkpour::kFree);
    inkpour::TFillContext fill{map, blank};
    inkpour::SeedFill(fill, press.x(), press.y(), inkpour::kFilled, inkpour::kBorder);
    const std::string count = std::to_string(fill.FilledCount);
    const size_t from = orca_->Said().size();
    Click(window_, image.topLeft() + press, 3);
    const size_t told = WaitFor(*orca_, from, [&](const std::string& s) { return Tells(s, count); });
    ASSERT_LT(told, orca_->Said().size()) << "no " << count << "; Orca said" << Quoted(orca_->Said(), from, SIZE_MAX);
    std::printf("inkpour, a fill: Orca says \"%s\"\n", orca_->Said()[told].c_str());
}
