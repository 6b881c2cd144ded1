/*
 * Drives the form through simulated clicks and Tab presses and compares what its grid, fields and
 * accessibility tree then show with known values. Sort times come from the scripted clock, so a
 * test that needs particular times fills readings before its first sort. Checks that depend on
 * what a backend exposes ask the ui driver first and are skipped where it cannot answer.
 */
#include "sortrace/tests/sortrace_window.h"

#include "testsupport/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace sortrace;
using namespace sortrace::testing;

TEST_F(SortraceWindow, AScreenReaderHearsWhichSortAndUnitEachFieldHolds) {
    if (!ui.TellsReaders()) GTEST_SKIP() << ui.Name() << " opens no accessibility tree to the test";
    const testsupport::Heard window = ui.Announce(*form);
    EXPECT_EQ(window.role, testsupport::Role::Window);
    EXPECT_EQ(window.name, "Uspořádání posloupnosti");
    const std::pair<const vcl::TControl*, std::string> heard[] = {
        {form->EditTimeBuble, "BubleSort time"},
        {form->EditMsBuble, "BubleSort time in ms"},
        {form->EditTimeQuick, "QuickSort time"},
        {form->EditMSQuick, "QuickSort time in ms"},
        {form->Button1, "Generování"},
        {form->Button2, "BubleSort"},
        {form->Button4, "QuickSort"},
    };
    for (const auto& [control, name] : heard) EXPECT_EQ(ui.Announce(*control).name, name);
    // The "ms" beside EditMSQuick belongs to the bubble field: it labels nothing.
    if (ui.TellsLabels()) {
        EXPECT_EQ(ui.Announce(*form->EditMSQuick).labelledBy, "");
    }
    if (ui.TellsRole(testsupport::Role::Table)) {
        EXPECT_EQ(ui.Announce(*form->StringGrid1).role, testsupport::Role::Table);
    }
}

// Focus must start on the grid, since each step checks the control reached by one more Tab. The
// eighth press leaves the last field and wraps back to the grid.
TEST_F(SortraceWindow, TabRunsFromTheGridThroughTheButtonsToTheFields) {
    EXPECT_TRUE(ui.HasFocus(*form->StringGrid1));
    const std::vector<const vcl::TControl*> order = {form->Button2,       form->Button1,     form->Button4,
                                                     form->EditTimeBuble, form->EditMsBuble, form->EditTimeQuick,
                                                     form->EditMSQuick,   form->StringGrid1};
    for (const vcl::TControl* next : order) {
        ui.Press(testsupport::Key::Tab);
        EXPECT_TRUE(ui.HasFocus(*next)) << next->Name;
    }
}

// One window carries the whole race on the first sequence, so the bubble method runs only once.
TEST_F(SortraceWindow, RaceOnTheFirstSequenceAndAfterASecondGeneration) {
    // Each sort takes two readings, start then stop, so the pairs must stand in the order of the
    // sort clicks below.
    readings = {At(10, 0, 0, 0),     At(10, 3, 20, 0),  // bubble: 200000 ms
                At(23, 59, 59, 750), At(0, 0, 0, 250),  // quicksort: across midnight
                At(12, 0, 0, 0),     At(12, 0, 1, 0)};  // bubble again: 1000 ms
    ui.Click(*form->Button1);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(1, 0), "10000");
    EXPECT_EQ(Cell(0, 1), "2");
    EXPECT_EQ(Cell(1, 1), "12824");
    // Rows count from 0 but the index column from 1, so row 9999 shows 10000.
    EXPECT_EQ(Cell(0, 9999), "10000");
    EXPECT_EQ(Cell(1, 9999), "21626");
    EXPECT_TRUE(ColumnEmpty(2));
    EXPECT_TRUE(ColumnEmpty(3));
    EXPECT_EQ(Fields(), (std::vector<std::string>{"0", "0", "0", "0"}));
    // The expected order is taken from the generated column as displayed, before any sort runs.
    std::vector<int32_t> sorted = Column(1);
    std::sort(sorted.begin(), sorted.end());

    ui.Click(*form->Button2);
    EXPECT_EQ(Cell(2, 0), "10000");
    EXPECT_EQ(Cell(2, 9999), "99995");
    EXPECT_EQ(Column(2), sorted);
    EXPECT_EQ(form->EditTimeBuble->Text(), rtl::TimeToStr(200000 / 86400000.0));
    // The ms factor is slightly above the true one: 200000 ms come out as 200001, while 1000 ms
    // still give 1000.
    EXPECT_EQ(form->EditMsBuble->Text(), "200001");
    EXPECT_TRUE(ColumnEmpty(3));

    ui.Click(*form->Button4);
    EXPECT_EQ(Cell(3, 0), "10000");
    EXPECT_EQ(Cell(3, 9999), "99995");
    EXPECT_EQ(Column(3), sorted);
    EXPECT_EQ(form->EditTimeQuick->Text(), rtl::TimeToStr(At(0, 0, 0, 250) - At(23, 59, 59, 750)));
    // The readings are subtracted with no day added, so crossing midnight gives -86399500 ms,
    // which the same factor turns into -86400052.
    EXPECT_EQ(form->EditMSQuick->Text(), "-86400052");

    // Pressed again on data in order: the same column, the new time.
    ui.Click(*form->Button2);
    EXPECT_EQ(Column(2), sorted);
    EXPECT_EQ(form->EditMsBuble->Text(), "1000");
    // Three sorts used all six readings, so generating took none.
    EXPECT_EQ(nextReading, 6u);

    // A new generation rewrites only the first two columns; the sorted columns and times stay
    // until their sort runs again.
    const std::vector<std::string> fields = Fields();
    ui.Click(*form->Button1);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(1, 0), "38531");
    EXPECT_EQ(Cell(1, 1), "12740");
    EXPECT_EQ(Cell(1, 2), "29734");
    EXPECT_EQ(Column(2), sorted);
    EXPECT_EQ(Column(3), sorted);
    EXPECT_EQ(Fields(), fields);
}

TEST_F(SortraceWindow, SortsBeforeAnyGenerationShowZeros) {
    // With readings left empty, the scripted clock returns 0.0 at every call.
    ui.Click(*form->Button4);
    ui.Click(*form->Button2);
    EXPECT_EQ(Column(2), std::vector<int32_t>(SeqLength, 0));
    EXPECT_EQ(Column(3), std::vector<int32_t>(SeqLength, 0));
    for (int row : {0, 5000, 9999}) EXPECT_EQ(Cell(3, row), "0");
    EXPECT_TRUE(ColumnEmpty(0));
    EXPECT_TRUE(ColumnEmpty(1));
    // A clock that stands still gives no elapsed time.
    EXPECT_EQ(form->EditMsBuble->Text(), "0");
    EXPECT_EQ(form->EditTimeQuick->Text(), rtl::TimeToStr(0.0));
}
