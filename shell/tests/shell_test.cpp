/*
 * Checks the parts of the shell that need Qt's own calls to be seen: window geometry, mouse grabs,
 * scroll bars, accessible names, the shortening of report text, the choice of display platform and
 * the exit of a real process. The fixture tests share a ready-made form. The scaling and layout
 * tests build their own from small tables, because there the table or the text size is what
 * varies. The report and display tests call plain functions with rows of cases, and the last test
 * starts the demo program and watches how it ends.
 */
#include "shell/application.h"
#include "shell/form.h"
#include "platform/rtl.h"
#include "shell/scaling.h"
#include "shell/qt/display.h"
#include "shell/qt/report_box.h"
#include "shell/qt/window.h"
#include "testsupport/surface.h"
#include "testsupport/test_form.h"
#include "testsupport/ui.h"

#include <QApplication>
#include <QProcess>
#include <QScrollBar>
#include <QWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

using namespace shell;
using namespace vcl;
using shell::qt::ChooseDisplay;
using shell::qt::DisplayChoice;
using shell::qt::DisplayEnvironment;
using shell::qt::ReportBoxText;
using testsupport::Q;

namespace {

using testsupport::TTestForm;
using FormFixture = testsupport::WindowTest<TTestForm>;

}  // namespace

TEST_F(FormFixture, BuildsWhatItsTableSaysAndRunsOnCreateOnce) {
    EXPECT_TRUE(testsupport::BuiltAsTableSays(testsupport::TheDriver(), *form, TTestForm::Layout()));
    EXPECT_EQ(form->creates, 1);
    // Build writes the stored text into the fields, and a count above zero here would mean
    // OnChange ran during that.
    EXPECT_EQ(form->changes, 0) << "the stored text calls no handler";
    EXPECT_EQ(Q(form)->frameGeometry().width(), 300);
    EXPECT_EQ(Q(form)->frameGeometry().height(), 220);
    EXPECT_EQ(Application.MainForm(), form);
}

TEST_F(FormFixture, KeepsItsStoredOuterRectangleAndItsClientAreaIsWhatTheFrameLeaves) {
    // The offscreen platform frames its windows as a desktop does, with margins of its own.
    const QMargins frame = Q(form)->windowHandle()->frameMargins();
    // With empty margins the client area would equal the outer rectangle, and the two client
    // checks below would hold without proving that the frame is subtracted.
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(Q(form)->frameGeometry(), QRect(100, 50, 300, 220));
    EXPECT_EQ(form->ClientWidth(), 300 - frame.left() - frame.right());
    EXPECT_EQ(form->ClientHeight(), 220 - frame.top() - frame.bottom());
    // A size the user gives the window later is the user's.
    Q(form)->resize(250, 150);
    Q(form)->move(120, 60);
    // Pending events run before the size is read, so a late handler that put the stored rectangle
    // back would be caught here.
    QApplication::processEvents();
    // size() leaves the frame out, as resize() does, so the two can be compared directly, unlike
    // frameGeometry() above.
    EXPECT_EQ(Q(form)->size(), QSize(250, 150));
}

TEST_F(FormFixture, AnErrorLetsGoOfTheMouseAControlHolds) {
    // A widget that grabs the mouse gets the mouse events of the whole application, so a report
    // box opened during the grab could not be clicked.
    Q(form->Image1)->grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), Q(form->Image1));
    const auto seen = testsupport::CatchMessageBox([&] { Application.Guard([&] { form->Fail(form->Button2); }); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the image kept the mouse";
}

// A long quote is cut between whole characters: no half of a surrogate pair and no combining
// mark without its letter stands beside the ellipsis, and both ends keep about as much.
TEST(ReportShown, ShortensALongQuoteBetweenWholeCharacters) {
    const QFontMetrics metrics(QApplication::font());
    struct Case {
        const char* what;
        std::string unit;  // one character, repeated to make the quote
        int repeats;
    };
    const Case cases[] = {
        {"digits", "7", 1000000},
        {"a letter beyond the first plane", "\xf0\x9d\x90\x80", 5000},  // U+1D400, a surrogate pair
        {"a letter with a combining accent", "e\xcc\x81", 5000},        // e + U+0301
        {"just too long", "x", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string quote;
        for (int i = 0; i < c.repeats; ++i) quote += c.unit;
        const std::string after = "' is not a valid integer value";
        // The two numbers are byte offsets of the quote in the UTF-8 text, start included and end
        // excluded. The quote starts at 1, after the apostrophe, and for 'abc' it ends at 4.
        const QString shown = ReportBoxText("'" + quote + after, 1, 1 + quote.size(), metrics, 200);
        ASSERT_TRUE(shown.startsWith('\'') && shown.endsWith(QString::fromStdString(after) + "."))
            << shown.toStdString();
        // Takes off the opening apostrophe, the tail and the added full stop: the tail has 30
        // characters, so 32 go in all. Its byte count can stand for QString units because it is
        // plain ASCII. The ASSERT above makes sure the text has this shape before it is cut.
        const QString kept = shown.mid(1, shown.size() - 2 - static_cast<qsizetype>(after.size()));
        EXPECT_LE(metrics.horizontalAdvance(kept), 200);
        // The lower bound is needed because a result that dropped nearly everything would also fit
        // into 200 pixels.
        EXPECT_GT(metrics.horizontalAdvance(kept), 150) << "as much as fits is kept";
        const QStringList ends = kept.split(QChar(u'\u2026'));
        ASSERT_EQ(ends.size(), 2) << "one ellipsis";
        const QString unit = QString::fromStdString(c.unit);
        for (const QString& end : ends) {
            // The division rounds down, so a stray half shows up: with a unit of 2, an end of 5
            // code units is compared with 2 repeats, 4 units, and differs.
            EXPECT_EQ(end, unit.repeated(end.size() / unit.size())) << "a character cut in two";
        }
        EXPECT_EQ(ends[0].size(), ends[1].size());
    }
    // A quote that fits stays whole, and a message without a quote is the report's text.
    EXPECT_EQ(ReportBoxText("'abc' is not a valid integer value", 1, 4, metrics, 200),
              "'abc' is not a valid integer value.");
    // Equal offsets mean there is no quote. The 10 pixel limit then shortens nothing, as it
    // applies to the quote and not to the whole message.
    EXPECT_EQ(ReportBoxText("Floating point overflow", 0, 0, metrics, 10), "Floating point overflow.");
}

TEST(Scaling, AWindowOnLargerTextScalesItsControlsAndScrolls) {
    Application.Reset();
    TTestForm* form = nullptr;
    // The second number is the text height that scales the form: 16 here, against the 13 at which
    // the layout tests build.
    Application.CreateForm(form, {96, 16});
    // The test owns the form from here on. The Reset at the end runs while the form still exists,
    // since owner is destroyed after it, when the scope closes.
    std::unique_ptr<TTestForm> owner(form);
    Q(form)->show();
    EXPECT_EQ(form->Button1->Left(), 217);  // 176 * 16 / 13 = 216.6
    // The width is the distance between two scaled edges, 306 - 217 = 89, not a width rounded by
    // itself.
    EXPECT_EQ(form->Button1->Width(), 306 - 217);
    EXPECT_EQ(Q(form)->frameGeometry().size(), QSize(300, 220)) << "the window keeps its stored size";
    // The button's right edge lies at 306, far beyond a window 150 wide, so the content has to
    // scroll.
    Q(form)->resize(150, 60);
    QApplication::processEvents();
    EXPECT_TRUE(shell::qt::Scroller(form)->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(shell::qt::Scroller(form)->verticalScrollBar()->isVisible());
    Application.Reset();
}

namespace {

class TBroken : public TForm {
public:
    // Ties the names a table may use to this class's members. It happens in the constructor
    // because Build looks up "Button1" and "Press" by these strings.
    TBroken() {
        Field("Button1", Button1);
        Publish("Press", &TBroken::Press);
        Publish("Down", &TBroken::Down);
    }
    void Press(TObject*) {}
    void Down(TObject*, TMouseButton, TShiftState, int32_t, int32_t) {}
    // A table that fits the class.
    static shell::LayoutTable Fitting() {
        return {{"Broken", Kind::TForm, 0, 0, 100, 100, "", {}, {}},
                {"Button1", Kind::TButton, 0, 0, 10, 10, "", {}, {{"OnClick", "Press"}}}};
    }
    // Starts null, so a value after Build shows that the table row filled the registered field.
    TButton* Button1 = nullptr;
};

}  // namespace

TEST(Layout, ATableThatFitsItsClassBuilds) {
    TBroken form;
    EXPECT_NO_THROW(form.Build(TBroken::Fitting(), {96, 13}));
    EXPECT_NE(form.Button1, nullptr);
}

TEST(Layout, AFieldIsNamedByTheCaptionBesideItOrByItsRowName) {
    // A field at (100, 40, 60, 21) and one caption placed around it.
    struct Case {
        Row caption;
        std::string_view rowName;
        std::string name;  // "" where the table must be refused
        bool labelled;
    };
    // The distance runs from the caption's right edge to the field's left edge at 100: 52 + 24 =
    // 76 leaves 24 and counts, 51 + 24 = 75 leaves 25 and does not. The caption's middle must also
    // lie within the field's height, 40 to 61: for "low" it is 62 + 8.5 = 70.5, which is below. A
    // name given in the field's own row wins even over a caption in reach, as the last case shows.
    const Case cases[] = {
        {{"StaticText1", Kind::TStaticText, 70, 42, 24, 17, "a=", {}, {}}, "", "a=", true},
        {{"Label1", Kind::TLabel, 60, 48, 16, 13, "n!=", {}, {}}, "", "n!=", true},
        {{"StaticText1", Kind::TStaticText, 52, 42, 24, 17, "far", {}, {}}, "", "far", true},    // 24 px away: beside
        {{"StaticText1", Kind::TStaticText, 51, 42, 24, 17, "too far", {}, {}}, "", "", false},  // 25 px: not
        {{"StaticText1", Kind::TStaticText, 100, 20, 24, 17, "time", {}, {}}, "", "", false},    // above
        {{"StaticText1", Kind::TStaticText, 164, 42, 24, 17, "ms", {}, {}}, "", "", false},      // to the right
        {{"StaticText1", Kind::TStaticText, 70, 62, 24, 17, "low", {}, {}}, "", "", false},      // middle below
        {{"StaticText1", Kind::TStaticText, 164, 42, 24, 17, "ms", {}, {}}, "quick time", "quick time", false},
        {{"StaticText1", Kind::TStaticText, 70, 42, 24, 17, "a=", {}, {}}, "own name", "own name", false},
    };
    for (const Case& c : cases) {
        const shell::LayoutTable table = {
            {"Naming", Kind::TForm, 0, 0, 300, 200, "Naming", {}, {}},
            {"Edit1", Kind::TEdit, 100, 40, 60, 21, "", {.tabOrder = 0, .name = c.rowName}, {}},
            c.caption,
            {"StaticText9", Kind::TStaticText, 8, 40, 20, 17, "x", {}, {}},  // too far: never a caption
        };
        const std::string what =
            std::string(c.caption.text) + " at " + std::to_string(c.caption.left) + "," + std::to_string(c.caption.top);
        TForm form;
        // An edit that would have no name makes Build throw, so there is no control to look at
        // afterwards.
        if (c.name.empty()) {
            EXPECT_THROW(form.Build(table, {96, 13}), LayoutError) << what;
            continue;
        }
        ASSERT_NO_THROW(form.Build(table, {96, 13})) << what;
        const testsupport::Announced edit = testsupport::Announce(form.FindControl("Edit1"));
        EXPECT_EQ(edit.role, QAccessible::EditableText) << what;
        EXPECT_EQ(edit.name, c.name) << what;
        // A field named by its own row reports no label, even with "a=" standing right beside it.
        EXPECT_EQ(edit.labelledBy, c.labelled ? std::string(c.caption.text) : "") << what;
    }
}

TEST(Layout, OfTwoCaptionsBesideAFieldTheNearestNamesIt) {
    // Both within reach of the field at (100, 40, 60, 21): one 4 px left of it, one 22 px.
    const Row nearer{"StaticText1", Kind::TStaticText, 80, 42, 16, 17, "b=", {}, {}};
    const Row farther{"StaticText2", Kind::TStaticText, 54, 42, 24, 17, "a=", {}, {}};
    // Both orders are tried because a rule that took the first or the last caption listed would
    // pass one of them by luck.
    for (const auto& [first, second] : {std::pair{nearer, farther}, std::pair{farther, nearer}}) {
        const shell::LayoutTable table = {
            {"Naming", Kind::TForm, 0, 0, 300, 200, "Naming", {}, {}},
            {"Edit1", Kind::TEdit, 100, 40, 60, 21, "", {.tabOrder = 0}, {}},
            first,
            second,
        };
        TForm form;
        ASSERT_NO_THROW(form.Build(table, {96, 13}));
        const testsupport::Announced edit = testsupport::Announce(form.FindControl("Edit1"));
        EXPECT_EQ(edit.name, "b=") << first.text << " listed first";
        EXPECT_EQ(edit.labelledBy, "b=") << first.text << " listed first";
    }
}

TEST(Display, AnAnsweringXServerComesFirstThenWaylandElseOneReason) {
    struct Case {
        DisplayEnvironment found;
        std::string platform;
        std::string failure;  // a part of the reason; "" where a display is chosen
    };
    // Each environment lists the requested platform, the X display and whether it answers, then
    // the Wayland display, whether it answers and whether its plugin is there. Wayland is chosen
    // when it both answers and has the plugin. Platform and failure both empty mean that nothing
    // is decided here, and that holds even where both servers answer.
    const Case cases[] = {
        // A platform the user chose is the toolkit's to start.
        {{"offscreen", "", false, "", false, false}, "", ""},
        {{"wayland", ":0", true, "wayland-0", true, true}, "", ""},
        // XWayland beside a Wayland compositor: the window goes where its position holds.
        {{"", ":0", true, "wayland-0", true, true}, "xcb", ""},
        {{"", ":0", true, "", false, false}, "xcb", ""},
        {{"", ":0", false, "wayland-0", true, true}, "wayland", ""},
        {{"", "", false, "wayland-0", true, true}, "wayland", ""},
        {{"", "", false, "wayland-0", true, false}, "", "Wayland platform plugin (Debian package qt6-wayland)"},
        {{"", ":5", false, "wayland-0", true, false}, "", "and the X server \":5\" does not answer"},
        {{"", "", false, "wayland-9", false, true}, "", "the Wayland display \"wayland-9\" does not answer"},
        {{"", ":5", false, "", false, false}, "", "the X server \":5\" does not answer"},
        {{"", "", false, "", false, false}, "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
    };
    for (const Case& c : cases) {
        const DisplayChoice choice = ChooseDisplay(c.found);
        const std::string what =
            "QT_QPA_PLATFORM=" + c.found.platform + " DISPLAY=" + c.found.x11Display +
            (c.found.x11Answers ? " (answers)" : "") + " WAYLAND_DISPLAY=" + c.found.waylandDisplay +
            (c.found.waylandAnswers ? " (answers)" : "") + (c.found.waylandPlugin ? " with plugin" : "");
        EXPECT_EQ(choice.platform, c.platform) << what;
        // An empty reason needs an exact comparison: find("") succeeds in any string, so the
        // search below would accept every failure text.
        if (c.failure.empty()) {
            EXPECT_EQ(choice.failure, "") << what;
        } else {
            EXPECT_NE(choice.failure.find(c.failure), std::string::npos) << what << ": " << choice.failure;
        }
    }
}

TEST(Process, EndsWithExitCodeZeroByItsExitButtonAndByClosingTheWindow) {
    // In the demo program Button1 ends the loop through Application.Terminate and Button2 closes
    // the window, so the two ways out are tested in separate processes.
    for (const char* button : {"Button1", "Button2"}) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Added to a copy of the system environment, so the child keeps the other variables and
        // still needs no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        // The argument is the name of the button, which the demo clicks from a zero timer once its
        // event loop runs.
        program.start(SHELLDEMO_PATH, {button});
        // Waits up to 30 seconds. If the program hangs, the test returns here, and the QProcess
        // destructor kills the child.
        ASSERT_TRUE(program.waitForFinished(30000)) << button;
        // Checked besides the exit code, because the code means nothing after a crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << button;
        EXPECT_EQ(program.exitCode(), 0) << button << ": " << program.readAllStandardError().toStdString();
    }
}
