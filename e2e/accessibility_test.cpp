// Each program as a screen reader meets it: its accessibility tree read over AT-SPI while it runs
// on the test display. The window is a frame named by its caption, every field and button has a
// name that says what it holds, a field with a caption beside it is labelled by that caption, and
// the grid is a table whose columns say what they hold. Every field answers a reader's every
// question about its text at once, and right.

#include "e2e/atspi.h"
#include "e2e/built.h"
#include "e2e/places.h"
#include "e2e/xsession.h"
#include "shell/layout_rules.h"
#include "testsupport/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace e2e;

namespace e2e {

// Pieces in failure messages as a reader writes them, found by the printer through their namespace.
static void PrintTo(const TextPiece& p, std::ostream* out) {
    *out << '"' << p.text << "\" [" << p.start << ", " << p.end << ")";
}
static bool operator==(const TextPiece& a, const TextPiece& b) {
    return a.text == b.text && a.start == b.start && a.end == b.end;
}

}  // namespace e2e

namespace {

struct Field {
    std::string name;
    std::string labelledBy;  // "" where no caption stands beside it
};

struct Heard {
    QString path;
    std::string caption;
    std::vector<std::string> buttons;
    std::vector<Field> fields;
    std::vector<std::string> columns;  // of the one table, where there is one
};

// What a screen reader must hear of each registered program, read from its layout table: the
// window's caption, each button's caption, each field's own name or else the caption beside it,
// which then labels it, and the grid's column names.
std::vector<Heard> Programs() {
    std::vector<Heard> programs;
    for (const BuiltProgram& built : BuiltPrograms()) {
        const shell::LayoutTable& table = built.layout;
        Heard heard{built.path, std::string(table.front().text), {}, {}, {}};
        for (size_t i = 1; i < table.size(); ++i) {
            const shell::Row& row = table[i];
            if (row.kind == shell::Kind::TButton) heard.buttons.emplace_back(row.text);
            if (row.kind == shell::Kind::TStringGrid && row.properties.grid)
                heard.columns = row.properties.grid->columnNames;
            if (row.kind != shell::Kind::TEdit) continue;
            if (!row.properties.name.empty()) {
                heard.fields.push_back({std::string(row.properties.name), ""});
            } else if (const shell::Row* caption = shell::CaptionBeside(table, row)) {
                heard.fields.push_back({std::string(caption->text), std::string(caption->text)});
            }
        }
        programs.push_back(heard);
    }
    return programs;
}

bool IsField(const AccessibleNode& node) { return node.role == "text" || node.role == "entry"; }

// The piece of a field's text a reader must get at the offset. Each field holds one word (a number,
// "???"): the character there, none at the end; the word, the sentence and the line are the whole
// text, at the end too. An empty text has one empty piece.
TextPiece Expected(const std::string& text, int offset, Boundary boundary) {
    const int count = static_cast<int>(text.size());
    if (boundary != Boundary::Character) return {text, 0, count};
    if (offset == count) return {"", count, count};
    return {text.substr(static_cast<size_t>(offset), 1), offset, offset + 1};
}

const char* BoundaryName(Boundary boundary) {
    static const char* const names[] = {"character",    "word start", "word end", "sentence start",
                                        "sentence end", "line start", "line end"};
    return names[static_cast<int>(boundary)];
}

// A program in a state a user brings it to: what is typed into a field (its whole text replaced;
// nothing typed empties it), then a button pressed, and every field's text then, in tree order.
struct Reading {
    std::string program;
    std::string field;  // "" where nothing is typed
    std::string typed;
    std::string button;  // "" where none is pressed
    std::vector<std::string> texts;
};

// Asks the field for every piece at every offset, and for the run of attributes there, as a reader
// reading it by character, word, sentence and line does; false where the program stopped answering
// (a program that does not answer once answers nothing more: the first question tells).
bool ReadsEveryOffset(FieldReader& reader, size_t f, const std::string& text, const std::string& field) {
    static const Boundary boundaries[] = {Boundary::Character,     Boundary::WordStart,   Boundary::WordEnd,
                                          Boundary::SentenceStart, Boundary::SentenceEnd, Boundary::LineStart,
                                          Boundary::LineEnd};
    const std::optional<std::string> all = reader.Text(f);
    if (!all) {
        ADD_FAILURE() << field << ": " << reader.Failure();
        return false;
    }
    EXPECT_EQ(*all, text) << field;
    const int count = static_cast<int>(text.size());
    EXPECT_EQ(reader.CharacterCount(f), count) << field << ": " << reader.Failure();
    for (int offset = 0; offset <= count; ++offset) {
        for (const Boundary boundary : boundaries) {
            const std::string where = field + ", " + BoundaryName(boundary) + " at " + std::to_string(offset);
            const std::optional<TextPiece> piece = reader.PieceAt(f, offset, boundary);
            if (!piece) {
                ADD_FAILURE() << where << ": " << reader.Failure();
                return false;
            }
            EXPECT_EQ(*piece, Expected(text, offset, boundary)) << where;
        }
        const std::string where = field + ", the attribute run at " + std::to_string(offset);
        const std::optional<AttributeRun> run = reader.RunAt(f, offset);
        if (!run) {
            ADD_FAILURE() << where << ": " << reader.Failure();
            return false;
        }
        // The whole text is one run, which a reader splits no further, in a font it can name.
        EXPECT_EQ(run->start, 0) << where;
        EXPECT_EQ(run->end, count) << where;
        EXPECT_TRUE(run->attributes.contains("family-name")) << where;
    }
    return true;
}

}  // namespace

TEST(Accessibility, EveryWindowFieldAndButtonIsAnnouncedByWhatItHolds) {
    const AccessibilityBus& bus = AccessibilityBus::Shared();
    ASSERT_TRUE(bus.Running()) << "no private accessibility bus (install dbus, dbus-bin and at-spi2-core): "
                               << bus.Failure();
    for (const Heard& expected : Programs()) {
        Program program(expected.path, ReadableEnvironment(bus));
        const auto window = program.WaitForWindow(expected.caption);
        ASSERT_NE(window, 0u) << expected.path.toStdString();
        const std::vector<AccessibleNode> tree = AccessibleTree(program.Pid(), expected.caption);
        ASSERT_FALSE(tree.empty()) << expected.caption << ": not announced over AT-SPI";
        EXPECT_EQ(tree.front().role, "frame") << expected.caption;
        EXPECT_EQ(tree.front().name, expected.caption);
        EXPECT_NE(std::find(tree.front().states.begin(), tree.front().states.end(), "showing"),
                  tree.front().states.end());

        std::vector<std::string> buttons;
        std::vector<Field> fields;
        std::vector<const AccessibleNode*> tables;
        for (const AccessibleNode& node : tree) {
            if (node.role == "push button") buttons.push_back(node.name);
            if (IsField(node)) fields.push_back({node.name, node.labelledBy.empty() ? "" : node.labelledBy.front()});
            if (node.role == "table") tables.push_back(&node);
            if (node.role == "filler" && node.depth == 0) ADD_FAILURE() << "the window is announced as a filler";
        }
        std::vector<std::string> wantButtons = expected.buttons;
        std::sort(buttons.begin(), buttons.end());
        std::sort(wantButtons.begin(), wantButtons.end());
        EXPECT_EQ(buttons, wantButtons) << expected.caption;
        ASSERT_EQ(fields.size(), expected.fields.size()) << expected.caption;
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].name, expected.fields[i].name) << expected.caption << ", field " << i;
            EXPECT_EQ(fields[i].labelledBy, expected.fields[i].labelledBy) << expected.caption << ", field " << i;
        }
        ASSERT_EQ(tables.size(), expected.columns.empty() ? 0u : 1u) << expected.caption;
        if (!tables.empty()) {
            EXPECT_EQ(tables.front()->columns, expected.columns);
        }

        CloseWindow(window);
        EXPECT_EQ(program.WaitForExit(), 0) << expected.caption;
    }
}

TEST(Accessibility, EveryFieldAnswersEveryOffsetAtOnceWithItsWholeWordAndLineAndOneRun) {
    const AccessibilityBus& bus = AccessibilityBus::Shared();
    ASSERT_TRUE(bus.Running()) << bus.Failure();
    const std::vector<Reading> readings = {
        {"sortrace", "", "", "", {"0", "0", "0", "0"}},
        {"gcdlcm", "", "", "Button1", {"18", "24", "6", "72"}},
        {"gcdlcm", "EditA", "", "", {"", "24", "???", "???"}},
        {"bangcalc", "EditN", "5", "", {"5", "120"}},
    };
    const std::vector<BuiltProgram> built = BuiltPrograms();
    for (const Reading& reading : readings) {
        const auto program =
            std::find_if(built.begin(), built.end(), [&](auto& b) { return b.name == reading.program; });
        ASSERT_NE(program, built.end()) << reading.program;
        Program running(program->path, ReadableEnvironment(bus));
        const std::string caption = Caption(program->layout);
        const auto window = running.WaitForWindow(caption);
        ASSERT_NE(window, 0u) << reading.program;
        Focus(window);
        ASSERT_TRUE(WaitForFocus(window)) << reading.program;
        if (!reading.field.empty()) {
            Click(window, Middle(program->layout, reading.field));
            Key("ctrl+a");
            if (reading.typed.empty())
                Key("BackSpace");
            else
                Type(reading.typed);
        }
        if (!reading.button.empty()) Click(window, Middle(program->layout, reading.button));
        ASSERT_TRUE(Idle(window)) << reading.program;

        FieldReader reader(running.Pid(), caption);
        ASSERT_EQ(reader.Count(), reading.texts.size()) << reading.program << ": " << reader.Failure();
        bool answering = true;
        for (size_t f = 0; f < reader.Count() && answering; ++f)
            answering =
                ReadsEveryOffset(reader, f, reading.texts[f],
                                 reading.program + " field " + std::to_string(f) + " \"" + reading.texts[f] + "\"");
        // A program that has stopped answering is stopped by the test.
        if (!answering) continue;
        CloseWindow(window);
        EXPECT_EQ(running.WaitForExit(), 0) << reading.program;
    }
}

// What a reader asks of a field beyond the piece at an offset, met where a user's text makes it
// matter: the piece after, past the last word too; the box of each character once the text is
// wider than the field, which a screen magnifier follows; a selection away from the start.
TEST(Accessibility, AFieldTellsThePieceAfterAnOffsetWhereEachCharacterStandsAndItsSelection) {
    const AccessibilityBus& bus = AccessibilityBus::Shared();
    ASSERT_TRUE(bus.Running()) << bus.Failure();
    const std::vector<BuiltProgram> built = BuiltPrograms();
    const auto program = std::find_if(built.begin(), built.end(), [](auto& b) { return b.name == "gcdlcm"; });
    ASSERT_NE(program, built.end());
    Program running(program->path, ReadableEnvironment(bus));
    const std::string caption = Caption(program->layout);
    const auto window = running.WaitForWindow(caption);
    ASSERT_NE(window, 0u);
    Focus(window);
    ASSERT_TRUE(WaitForFocus(window));
    // a=, the first field, with two words: "12", the blank between, "34".
    Type("12 34");
    ASSERT_TRUE(Idle(window));
    FieldReader reader(running.Pid(), caption);
    ASSERT_GT(reader.Count(), 0u) << reader.Failure();
    ASSERT_EQ(reader.Text(0), "12 34") << reader.Failure();
    const std::vector<TextPiece> words = {{"12", 0, 2}, {" ", 2, 3}, {"34", 3, 5}};
    for (int offset = 0; offset <= 5; ++offset) {
        size_t holding = 0;
        while (holding + 1 < words.size() && words[holding + 1].start <= offset) ++holding;
        const TextPiece want = holding + 1 < words.size() ? words[holding + 1] : TextPiece{"", -1, -1};
        const std::optional<TextPiece> after = reader.PieceAfter(0, offset, Boundary::WordStart);
        ASSERT_TRUE(after) << reader.Failure();
        EXPECT_EQ(*after, want) << "the word after offset " << offset;
    }

    // The cursor after the second character, then two characters taken in by Shift+Right.
    for (const char* key : {"Home", "Right", "Right", "shift+Right", "shift+Right"}) Key(key);
    ASSERT_TRUE(Idle(window));
    EXPECT_EQ(reader.Selection(0), std::make_pair(2, 4)) << reader.Failure();

    // A text four times the field's width, typed in whole: the field has scrolled to its end.
    Key("ctrl+a");
    const std::string wide(40, '8');
    Type(wide);
    ASSERT_TRUE(Idle(window));
    const std::optional<QRect> field = reader.Box(0);
    ASSERT_TRUE(field) << reader.Failure();
    const std::optional<QRect> first = reader.CharacterBox(0, 0);
    const std::optional<QRect> last = reader.CharacterBox(0, static_cast<int>(wide.size()) - 1);
    ASSERT_TRUE(first && last) << reader.Failure();
    EXPECT_LT(first->right(), field->left()) << "the first character has scrolled out at the left";
    ASSERT_TRUE(field->contains(last->center())) << "the last character stands in the field";
    // The box holds the character's glyph, as the screen shows it.
    const QRect client = WindowGeometry(window);
    const QImage glyph = Grab(window, last->translated(-client.topLeft()));
    EXPECT_GT(testsupport::CountColor(glyph, vcl::clBlack), 0) << "no glyph in the last character's box";
    CloseWindow(window);
    EXPECT_EQ(running.WaitForExit(), 0);
}
