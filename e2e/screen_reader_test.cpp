// Orca itself, as a blind user hears the programs: tabbing through a window, each field is
// announced by the caption beside it and then by its whole value.

#include "e2e/built.h"
#include "e2e/places.h"
#include "e2e/screen_reader.h"
#include "e2e/xsession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// What the user does next, and what Orca then says first of the control that has the focus
// ("b= text.", "Konec push button."; a key typed is echoed) and, where that is a field, right after
// it: the field's value. Each step waits for Orca: a user who tabs on before it has spoken hears the
// next control, not the one passed (it takes the focus in silently then).
enum class Input { Activate, Click, Type, Tab };
struct Step {
    Input input;
    std::string what;  // the button clicked, the text typed
    std::string said;
    std::string value;  // "" where the control is not a field
};

struct Tour {
    std::string program;
    std::vector<Step> steps;
};

// Whether the utterance gives the value whole: the value alone, or followed by more words
// ("24 selected.").
bool SaysWhole(const std::string& utterance, const std::string& value) {
    return utterance == value || utterance.starts_with(value + " ") || utterance == value + ".";
}

// The utterance without the blank that ends a key's echo ("5 ").
std::string Trimmed(std::string utterance) {
    while (utterance.ends_with(' ')) utterance.pop_back();
    return utterance;
}

std::string Quoted(const std::vector<std::string>& said, size_t from) {
    std::string all;
    for (size_t i = from; i < said.size(); ++i) all += " \"" + said[i] + "\"";
    return all.empty() ? " nothing" : all;
}

}  // namespace

TEST(ScreenReader, TabbingThroughTheFieldsAnnouncesEveryValueWhole) {
    const AccessibilityBus& bus = AccessibilityBus::Shared();
    ASSERT_TRUE(bus.Running()) << bus.Failure();
    ScreenReader orca(bus);
    ASSERT_TRUE(orca.Running()) << orca.Failure();
    const std::vector<Tour> tours = {
        {"gcdlcm",
         {{Input::Activate, "", "a= text.", "18"},
          {Input::Click, "Button1", "Vypocet push button.", ""},
          {Input::Tab, "", "Konec push button.", ""},
          {Input::Tab, "", "n(a,b)= text.", "72"},
          {Input::Tab, "", "a= text.", "18"},
          {Input::Tab, "", "b= text.", "24"},
          {Input::Tab, "", "D(a,b)= text.", "6"}}},
        // Typing 5 changes n!= as well, and Orca may still hold that change when the first Tab
        // moves there: finding n!= focused then, it moves there without a word, and speaks only
        // the selection. The next round is heard in full.
        {"bangcalc",
         {{Input::Activate, "", "n= text.", "1"},
          {Input::Type, "5", "5", ""},
          {Input::Tab, "", "120", ""},
          {Input::Tab, "", "n= text.", "5"},
          {Input::Tab, "", "n!= text.", "120"}}},
    };
    const std::vector<BuiltProgram> built = BuiltPrograms();
    for (const Tour& tour : tours) {
        const auto program = std::find_if(built.begin(), built.end(), [&](auto& b) { return b.name == tour.program; });
        ASSERT_NE(program, built.end()) << tour.program;
        Program running(program->path, ReadableEnvironment(bus));
        const auto window = running.WaitForWindow(Caption(program->layout));
        ASSERT_NE(window, 0u) << tour.program;
        for (const Step& step : tour.steps) {
            const size_t before = orca.Said().size();
            switch (step.input) {
            case Input::Activate:
                Focus(window);
                break;
            case Input::Click:
                Click(window, Middle(program->layout, step.what));
                break;
            case Input::Type:
                Type(step.what);
                break;
            case Input::Tab:
                Key("Tab");
                break;
            }
            const size_t more = step.value.empty() ? 0 : 1;
            size_t at = 0;
            const bool heard = orca.WaitUntilSaid([&](const std::vector<std::string>& said) {
                for (at = before; at + more < said.size(); ++at)
                    if (Trimmed(said[at]) == step.said) return true;
                return false;
            });
            const std::vector<std::string>& said = orca.Said();
            ASSERT_TRUE(heard) << tour.program << ": no \"" << step.said << "\"" << (more ? " and a value" : "")
                               << "; Orca said" << Quoted(said, before);
            if (more) {
                EXPECT_TRUE(SaysWhole(said[at + 1], step.value))
                    << tour.program << ", " << step.said << " " << step.value << ": Orca said" << Quoted(said, before);
                std::printf("%s: Orca says \"%s\" \"%s\"\n", tour.program.c_str(), said[at].c_str(),
                            said[at + 1].c_str());
            }
        }
        CloseWindow(window);
        EXPECT_EQ(running.WaitForExit(), 0) << tour.program;
    }
}
