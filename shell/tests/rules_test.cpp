// The rules every toolkit builds a window by, and the report's text: without any toolkit, so they
// are checked on every platform, Windows included.

#include "shell/layout_rules.h"
#include "shell/report.h"
#include "shell/scaling.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace shell;
using namespace vcl;

namespace {

// A window class's face: one button field, a click handler and a mouse handler.
struct Broken {
    // The names registered here are what a table is checked against: one field and two handlers.
    Broken() {
        face.Field("Button1", Button1);
        face.Publish("Press", this, &Broken::Press);
        face.Publish("Down", this, &Broken::Down);
    }
    // The two signatures differ, so a table can bind a handler that is published and still does
    // not fit the event.
    void Press(TObject*) {}
    void Down(TObject*, TMouseButton, TShiftState, int32_t, int32_t) {}
    // A table that fits the class.
    static LayoutTable Fitting() {
        // Row 0 is the window and row 1 the button; the faults below edit the rows by these
        // indexes. Each call returns a new table, so one case's edit never reaches another.
        return {{"Broken", Kind::TForm, 0, 0, 100, 100, "", {}, {}},
                {"Button1", Kind::TButton, 0, 0, 10, 10, "", {}, {{"OnClick", "Press"}}}};
    }
    ClassFace face;
    TButton* Button1 = nullptr;
};

// One fault: breakIt edits a fitting table in place, and message is the whole text of the error
// expected, not a part of it. The name also ends the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct BrokenTable {
    const char* name;
    // A plain function pointer suffices because the lambdas below capture nothing.
    void (*breakIt)(shell::LayoutTable& t);
    const char* message;
};

// The case's name where GoogleTest and CTest show the parameter.
void PrintTo(const BrokenTable& broken, std::ostream* os) { *os << broken.name; }

class LayoutFault : public ::testing::TestWithParam<BrokenTable> {};

}  // namespace

// The counterpart of the fault cases: as the unedited table passes, a failure there comes from the
// edit.
TEST(Layout, ATableThatFitsItsClassPasses) {
    const Broken broken;
    EXPECT_NO_THROW(CheckTable(Broken::Fitting(), broken.face));
}

// The edit is made before the check, and only a LayoutError is caught; an exception of another
// type leaves the body and GoogleTest reports it as a failure.
TEST_P(LayoutFault, FailsLoudlyWithAMessageThatNamesTheFault) {
    shell::LayoutTable table = Broken::Fitting();
    GetParam().breakIt(table);
    const Broken broken;
    try {
        CheckTable(table, broken.face);
        // Reached only when CheckTable returns without throwing.
        ADD_FAILURE() << "built a table with " << GetParam().name;
    } catch (const LayoutError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, LayoutFault,
    ::testing::Values(BrokenTable{"NoWindowRowFirst", [](auto& t) { t.erase(t.begin()); },
                                  "layout table: the first row must be the window"},
                      BrokenTable{"ASecondWindowRow", [](auto& t) { t.push_back(t.front()); },
                                  "layout table: only the first row may be a window"},
                      BrokenTable{
                          "AHandlerTheClassDoesNotPublish",
                          [](auto& t) {
                              // One letter short of "Press", so the lookup among the published
                              // handlers finds nothing.
                              t[1].events = {{"OnClick", "Pres"}};
                          },
                          "layout table: Button1.OnClick names \"Pres\", which the window class does not publish"},
                      BrokenTable{"AFieldWithoutItsControl", [](auto& t) { t[1].control = "Button9"; },
                                  "layout table of Broken: no control \"Button1\""},
                      BrokenTable{"AControlOfAnotherKindThanItsField",
                                  [](auto& t) {
                                      t[1].kind = Kind::TLabel;
                                      // The binding goes as well, which leaves the kind as the
                                      // only thing that disagrees with the class's TButton field.
                                      t[1].events = {};
                                  },
                                  "layout table of Broken: control \"Button1\" is not of the kind its field declares"},
                      BrokenTable{"AnEventTheControlDoesNotHave",
                                  [](auto& t) {
                                      // "Press" is published, so the fault lies in the event
                                      // alone.
                                      t[1].events = {{"OnChange", "Press"}};
                                  },
                                  "layout table: Button1 has no event \"OnChange\" that fits \"Press\""},
                      BrokenTable{"OnMouseDownOnAControlThatIsNoImage",
                                  [](auto& t) {
                                      // The handler is published and takes a mouse handler's
                                      // arguments; it is the button that lacks the event.
                                      t[1].events = {{"OnMouseDown", "Down"}};
                                  },
                                  "layout table: Button1 has no event \"OnMouseDown\" that fits \"Down\""},
                      BrokenTable{"OnClickBoundToAMouseHandler",
                                  [](auto& t) {
                                      // Here the button has the event, as the fitting table shows,
                                      // and only the signature is wrong. The message is worded as
                                      // for an event that does not exist.
                                      t[1].events = {{"OnClick", "Down"}};
                                  },
                                  "layout table: Button1 has no event \"OnClick\" that fits \"Down\""},
                      BrokenTable{"TwoControlsOfOneName", [](auto& t) { t.push_back(t[1]); },
                                  "layout table: two controls named \"Button1\""},
                      BrokenTable{"AWindowEventOtherThanOnCreate",
                                  [](auto& t) {
                                      // "Press" fits OnClick on the button; on the window's row
                                      // the same binding is refused.
                                      t[0].events = {{"OnClick", "Press"}};
                                  },
                                  "layout table of Broken: a window has no event \"OnClick\""},
                      BrokenTable{"OnCreateBoundToAMouseHandler",
                                  [](auto& t) {
                                      // This message stands without the "layout table" prefix the
                                      // other cases have.
                                      t[0].events = {{"OnCreate", "Down"}};
                                  },
                                  "handler \"Down\" does not fit OnCreate"}),
    [](const ::testing::TestParamInfo<BrokenTable>& info) { return std::string(info.param.name); });

// Only the last byte decides, compared as unsigned with "." (0x2E). A space (0x20), "!" (0x21), an
// apostrophe (0x27) and ")" (0x29) lie before it and get nothing added. In UTF-8 "č" ends in the
// byte 0x8D, which a signed char would make negative and so place before the full stop.
TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersPastIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"'x' is 'y'", "'x' is 'y'"},
        {"(a)", "(a)"},
        {"end ", "end "},
        {"Why?", "Why?."},
        {"Note:", "Note:."},
        {"42", "42."},
        {"Výpočet nikdy neskončí", "Výpočet nikdy neskončí."},
        {"Chyba č", "Chyba č."},
        {"", ""},
    };
    for (auto [message, shown] : cases) EXPECT_EQ(ReportText(message), shown);
}

namespace {

// Every code point one pixel wide; a character is a code point, and a surrogate without its other
// half is a character of its own, as a font measures it.
class CodePointMeasure : public TextMeasure {
public:
    // There is one boundary more than there are characters, so an empty text, with the single
    // boundary 0, is 0 wide.
    int Width(std::u16string_view text) const override { return static_cast<int>(Boundaries(text).size()) - 1; }
    std::vector<size_t> CharacterBoundaries(std::u16string_view text) const override { return Boundaries(text); }
    // Enough for these tests: ShortenedQuote does not ask for the direction, only ReportShown
    // does.
    bool HasOwnDirection(std::u16string_view) const override { return false; }

private:
    static std::vector<size_t> Boundaries(std::u16string_view text) {
        std::vector<size_t> at{0};
        for (size_t i = 0; i < text.size(); ++i) {
            // A pair moves i on to its second half, so the next boundary falls behind both: "x"
            // followed by one pair gives 0, 1, 3.
            const bool pair = (text[i] & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00;
            if (pair) ++i;
            at.push_back(i + 1);
        }
        return at;
    }
};

bool HasLoneSurrogate(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Complete pairs are stepped over first. The mask 0xF800 then matches either kind of half,
        // so whatever it finds stands alone.
        if ((text[i] & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00)
            ++i;
        else if ((text[i] & 0xF800) == 0xD800)
            return true;
    }
    return false;
}

}  // namespace

// A quote too long to measure whole is measured at its two ends; where an end's edge falls inside
// a pair of surrogates, the pair stays out of that end, so a box wide enough for both ends never
// shows half a character. Plain letters at the other end leave the end under test the narrower.
TEST(ReportShown, EndsOfAVeryLongQuoteNeverSplitASurrogatePair) {
    const CodePointMeasure measure;
    const std::u16string letters(300, u'y');
    // The single "x" shifts the pairs by one unit, so that the cut at 256 units falls inside a
    // pair: at the head in the first case, at the tail in the second.
    const std::pair<std::u16string, std::u16string> edges[] = {{u"x", letters}, {letters, u"x"}};
    for (const auto& [first, last] : edges) {
        std::u16string quote = first;
        // Each of these characters takes two units, so the quote has 1 + 10000 + 300 = 10301, far
        // more than the 512 up to which it is measured whole.
        for (int i = 0; i < 5000; ++i) quote += u"\U0001D400";
        quote += last;
        // The width never limits here; the narrower end does. It drops from 256 to 255 units,
        // which is the "x" and 127 pairs, or 128 characters. With the ellipsis and 128 letters
        // from the other end, 255 + 1 + 128 = 384 units are shown.
        const std::u16string shown = ShortenedQuote(quote, measure, 100000);
        EXPECT_FALSE(HasLoneSurrogate(shown)) << (first.size() == 1 ? "at the start" : "at the end");
        EXPECT_GT(shown.size(), 300u) << "each end keeps what it measured";
    }
}

TEST(Title, IsTheFileNameUpToItsFirstFullStopInLowerCase) {
    EXPECT_EQ(TitleFromPath("/usr/bin/sortrace"), "sortrace");
    // A backslash separates directories on every platform, and the first letter keeps its case.
    EXPECT_EQ(TitleFromPath("C:\\Programs\\GCDLCM.EXE"), "Gcdlcm");
    // The directory goes first, so the full stop in "my.app" does not count; after that the first
    // one cuts, not the last.
    EXPECT_EQ(TitleFromPath("/opt/my.app/Bang.Calc.exe"), "Bang");
}

// Width and height are differences of rounded edges. In the second case the right edge 361 * 16 /
// 13 = 444.3 gives 444 - 30 = 414, where the width 337 scaled by itself would round to 415.
TEST(Scaling, EdgesGrowWithTheMeasuredTextHeight) {
    EXPECT_EQ(ScaleBounds({24, 56, 337, 401}, 13, 13), (Bounds{24, 56, 337, 401}));
    // Each edge is scaled and rounded half away from zero: 24*16/13 = 29.54 -> 30, (56+401)*16/13 = 562.46 -> 562.
    EXPECT_EQ(ScaleBounds({24, 56, 337, 401}, 16, 13), (Bounds{30, 69, 414, 493}));
    EXPECT_EQ(ScaleBounds({13, 0, 13, 13}, 16, 13), (Bounds{16, 0, 16, 16}));
    // A negative half moves away from zero too: -13 * 19 / 26 = -9.5 becomes -10. The right edge,
    // -12 * 19 / 26 = -8.77, becomes -9, which leaves a width of 1.
    EXPECT_EQ(ScaleBounds({-13, 0, 1, 1}, 19, 26), (Bounds{-10, 0, 1, 1}));
}

TEST(Scaling, TheFontFollowsTheResolutionAskedForElseTheScreensElse96) {
    EXPECT_EQ(FollowedPixelsPerInch(120, 144), 120);
    EXPECT_EQ(FollowedPixelsPerInch(0, 144), 144);
    EXPECT_EQ(FollowedPixelsPerInch(0, 0), 96);
    // Negative values count as not given, just as 0 does, for the request and for the screen.
    EXPECT_EQ(FollowedPixelsPerInch(-5, -1), 96);
}

// The report's text is split around its quote, which the box may shorten; the full stop the
// report adds follows the quote.
TEST(ErrorReport, IsSplitAroundItsQuote) {
    struct Case {
        std::string message;
        size_t begin, end;
        ReportParts parts;
    };
    // The range is in bytes and its end is exclusive. Whether a full stop is added depends on the
    // message's last character, even when that belongs to the quote: "x" at 16 to 17 ends its
    // message, so the added stop makes up the whole third part.
    const Case cases[] = {
        {"'abc' is not a valid integer value", 1, 4, {"'", "abc", "' is not a valid integer value."}},
        {"Floating point overflow", 0, 0, {"Floating point overflow.", "", ""}},
        {"'x'", 1, 2, {"'", "x", "'"}},
        {"ends in a quote x", 16, 17, {"ends in a quote ", "x", "."}},
        // A quote that does not lie in the message quotes nothing.
        {"short", 2, 9, {"short.", "", ""}},
        {"short", 3, 3, {"short.", "", ""}},
        {"short", 4, 2, {"short.", "", ""}},
    };
    for (const Case& c : cases) {
        const ReportParts parts = SplitReport(c.message, c.begin, c.end);
        // ReportParts has no comparison of its own, so the parts are compared one by one.
        EXPECT_EQ(parts.before, c.parts.before) << c.message;
        EXPECT_EQ(parts.quote, c.parts.quote) << c.message;
        EXPECT_EQ(parts.after, c.parts.after) << c.message;
    }
}

TEST(ErrorReport, AQuoteTakesAThirdOfTheScreenWithin100To400Pixels) {
    // 1200 and 300 meet the two limits exactly, 640 / 3 drops its remainder to give 213, and a
    // width of 0 still yields the least, 100.
    const std::pair<int, int> cases[] = {{1920, 400}, {1200, 400}, {900, 300}, {640, 213}, {300, 100}, {0, 100}};
    for (const auto& [screen, width] : cases) EXPECT_EQ(MaxQuoteWidth(screen), width) << screen;
}

TEST(Layout, AFieldIsNamedByTheNearestCaptionEndingJustLeftOfItAtItsHeight) {
    // A field at (100, 40, 60, 21) and captions around it; "" where none names it.
    struct Case {
        std::vector<Row> captions;
        std::string_view named;
    };
    // Distances run from a caption's right edge to the field's left edge at 100: 70 + 24 = 94 is 6
    // px away, 52 + 24 = 76 is 24. The caption "low" has its middle at about 70, below the field's
    // bottom edge at 61. In the last case both captions qualify, and the one ending at 90 wins
    // though it comes second.
    const Case cases[] = {
        {{{"StaticText1", Kind::TStaticText, 70, 42, 24, 17, "a=", {}, {}}}, "a="},
        {{{"Label1", Kind::TLabel, 60, 48, 16, 13, "n!=", {}, {}}}, "n!="},
        {{{"StaticText1", Kind::TStaticText, 52, 42, 24, 17, "far", {}, {}}}, "far"},   // 24 px away: beside
        {{{"StaticText1", Kind::TStaticText, 51, 42, 24, 17, "too far", {}, {}}}, ""},  // 25 px: not
        {{{"StaticText1", Kind::TStaticText, 100, 20, 24, 17, "time", {}, {}}}, ""},    // above
        {{{"StaticText1", Kind::TStaticText, 164, 42, 24, 17, "ms", {}, {}}}, ""},      // to the right
        {{{"StaticText1", Kind::TStaticText, 70, 62, 24, 17, "low", {}, {}}}, ""},      // middle below
        {{{"Button1", Kind::TButton, 70, 42, 24, 17, "button", {}, {}}}, ""},           // no caption
        {{{"StaticText1", Kind::TStaticText, 52, 42, 24, 17, "far", {}, {}},
          {"StaticText2", Kind::TStaticText, 60, 42, 30, 17, "near", {}, {}}},
         "near"},
    };
    for (const Case& c : cases) {
        LayoutTable table = {
            {"Naming", Kind::TForm, 0, 0, 300, 200, "Naming", {}, {}},
            {"Edit1", Kind::TEdit, 100, 40, 60, 21, "", {.tabOrder = 0}, {}},
        };
        // Captions go in behind the window and the field, so the field is table[1] in every case.
        table.insert(table.end(), c.captions.begin(), c.captions.end());
        // No caption comes back as a null pointer, which the comparison turns into "".
        const Row* caption = CaptionBeside(table, table[1]);
        EXPECT_EQ(caption ? caption->text : "", c.named) << c.captions.front().text;
    }
}

TEST(Layout, TabVisitsButtonsFieldsAndGridsByTabOrderEqualOrdersAsCreated) {
    // The static text, the image and the label carry tab orders that must have no effect, and
    // Button1 is given none and is not visited. Edit1 and Grid1 share order 1 and keep the table's
    // order; Button2 is created before both but comes last with 3.
    const LayoutTable table = {
        {"Tabs", Kind::TForm, 0, 0, 300, 200, "Tabs", {}, {}},
        {"StaticText1", Kind::TStaticText, 0, 0, 10, 10, "a", {.tabOrder = 0}, {}},
        {"Button2", Kind::TButton, 0, 0, 10, 10, "", {.tabOrder = 3}, {}},
        {"Edit1", Kind::TEdit, 0, 0, 10, 10, "", {.tabOrder = 1}, {}},
        {"Grid1", Kind::TStringGrid, 0, 0, 10, 10, "", {.tabOrder = 1}, {}},
        {"Image1", Kind::TImage, 0, 0, 10, 10, "", {.tabOrder = 2}, {}},
        {"Button1", Kind::TButton, 0, 0, 10, 10, "", {}, {}},
        {"Label1", Kind::TLabel, 0, 0, 10, 10, "b", {.tabOrder = 4}, {}},
    };
    std::vector<TabPlace> places;
    // The window's row is skipped, so place i belongs to row i + 1; the loop over TabSequence adds
    // the 1 back.
    for (size_t i = 1; i < table.size(); ++i)
        places.push_back({IsTabStop(table[i].kind), table[i].properties.tabOrder});
    std::vector<std::string_view> visited;
    for (size_t i : TabSequence(places)) visited.push_back(table[i + 1].control);
    EXPECT_EQ(visited, (std::vector<std::string_view>{"Edit1", "Grid1", "Button2"}));
}
