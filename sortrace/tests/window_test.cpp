#include "shell/application.h"
#include "sortrace/core.h"
#include "platform/rtl.h"
#include "testsupport/surface.h"
#include "testsupport/ui.h"
#include "sortrace/window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace sortrace;
using shell::Application;
using testsupport::Q;

namespace {

// Clock readings handed out in turn, so the fields show exactly known times.
std::vector<double> readings;
size_t nextReading = 0;
double ScriptedClock() { return nextReading < readings.size() ? readings[nextReading++] : 0.0; }

double At(int h, int m, int s, int ms) { return rtl::EncodeTime(h, m, s, ms); }

struct SortraceWindow : testsupport::WindowTest<TForm1> {
    void SetUp() override {
        // A fresh program: generator and sequences as at start.
        rtl::RandSeed() = 0;
        readings.clear();
        nextReading = 0;
        Workbench = SequenceWorkbench(ScriptedClock);
        DrivenWindow::SetUp();
    }
    void TearDown() override {
        DrivenWindow::TearDown();
        Workbench = SequenceWorkbench();
    }

    const std::string& Cell(int col, int row) const { return form->StringGrid1->Cell(col, row); }
    std::vector<int32_t> Column(int col) const {
        std::vector<int32_t> v;
        for (int row = 0; row < SeqLength; ++row) v.push_back(rtl::StrToInt(Cell(col, row)));
        return v;
    }
    bool ColumnEmpty(int col) const {
        for (int row = 0; row < SeqLength; ++row)
            if (!Cell(col, row).empty()) return false;
        return true;
    }
    std::vector<std::string> Fields() const {
        return {form->EditTimeBuble->Text(), form->EditMsBuble->Text(), form->EditTimeQuick->Text(),
                form->EditMSQuick->Text()};
    }
    // The dark (text) pixels that the grid shows inside one cell.
    int InkInCell(int col, int row) const {
        QTableView* grid = Q(form->StringGrid1);
        const QImage shown = testsupport::Shown(grid->viewport());
        const QRect r = grid->visualRect(grid->model()->index(row, col));
        int ink = 0;
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                if ((testsupport::PixelColor(shown, x, y) & 0xFF) < 0x80) ++ink;
        return ink;
    }
};

}  // namespace

TEST_F(SortraceWindow, OpensWithAnEmptyGridWithoutAHorizontalScrollBar) {
    QTableView* grid = Q(form->StringGrid1);
    for (int col = 0; col < 4; ++col) {
        EXPECT_TRUE(ColumnEmpty(col)) << "column " << col;
        EXPECT_EQ(InkInCell(col, 0), 0) << "column " << col;
    }
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
}

TEST_F(SortraceWindow, AScreenReaderHearsWhichSortAndUnitEachFieldHoldsAndWhatEachColumnHolds) {
    const testsupport::Announced window = testsupport::Announce(form);
    EXPECT_EQ(window.role, QAccessible::Window);
    EXPECT_EQ(window.name, "Uspořádání posloupnosti");
    const std::pair<QWidget*, std::string> heard[] = {
        {Q(form->EditTimeBuble), "BubleSort time"},
        {Q(form->EditMsBuble), "BubleSort time in ms"},
        {Q(form->EditTimeQuick), "QuickSort time"},
        {Q(form->EditMSQuick), "QuickSort time in ms"},
        {Q(form->Button1), "Generování"},
        {Q(form->Button2), "BubleSort"},
        {Q(form->Button4), "QuickSort"},
    };
    for (const auto& [control, name] : heard) EXPECT_EQ(testsupport::Announce(control).name, name);
    // The "ms" beside EditMSQuick belongs to the bubble field: it labels nothing.
    EXPECT_EQ(testsupport::Announce(form->EditMSQuick).labelledBy, "");
    EXPECT_EQ(testsupport::Announce(form->StringGrid1).role, QAccessible::Table);
    EXPECT_EQ(testsupport::ColumnNames(form->StringGrid1),
              (std::vector<std::string>{"index", "generated values", "BubleSort result", "QuickSort result"}));
    EXPECT_FALSE(Q(form->StringGrid1)->horizontalHeader()->isVisible());
    EXPECT_FALSE(Q(form->StringGrid1)->verticalHeader()->isVisible());
}

TEST_F(SortraceWindow, GridIsSelectableButNotEditableAndItsFixedColumnTakesNoSelection) {
    QTableView* grid = Q(form->StringGrid1);
    Q(form->Button1)->click();
    const QImage shown = testsupport::Shown(grid->viewport());
    const QRect fixed = grid->visualRect(grid->model()->index(0, 0));
    const QRect data = grid->visualRect(grid->model()->index(0, 1));
    // Each column is 75 pixels wide and each row 24 high, the grid line of 1 pixel between them.
    EXPECT_EQ(data.left() - fixed.left(), 76);
    EXPECT_EQ(grid->visualRect(grid->model()->index(1, 1)).top() - data.top(), 25);
    EXPECT_EQ(testsupport::PixelColor(shown, fixed.left() + 2, fixed.top() + 2), vcl::ColorToRGB(vcl::clBtnFace));
    EXPECT_NE(testsupport::PixelColor(shown, data.left() + 2, data.top() + 2), vcl::ColorToRGB(vcl::clBtnFace));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fixed.center());
    EXPECT_FALSE(grid->selectionModel()->isSelected(grid->model()->index(0, 0)));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, data.center());
    EXPECT_TRUE(grid->selectionModel()->isSelected(grid->model()->index(0, 1)));
    QTest::keyClicks(grid, "42");
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(Cell(1, 0), "10000") << "typing does not edit a cell";
}

TEST_F(SortraceWindow, TabRunsFromTheGridThroughTheButtonsToTheFields) {
    EXPECT_EQ(QApplication::focusWidget(), Q(form->StringGrid1));
    const std::vector<QWidget*> order = {Q(form->Button2),       Q(form->Button1),     Q(form->Button4),
                                         Q(form->EditTimeBuble), Q(form->EditMsBuble), Q(form->EditTimeQuick),
                                         Q(form->EditMSQuick),   Q(form->StringGrid1)};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

// One window carries the whole race on the first sequence, so the bubble method runs only once.
TEST_F(SortraceWindow, RaceOnTheFirstSequenceAndAfterASecondGeneration) {
    readings = {At(10, 0, 0, 0),     At(10, 3, 20, 0),  // bubble: 200000 ms
                At(23, 59, 59, 750), At(0, 0, 0, 250),  // quicksort: across midnight
                At(12, 0, 0, 0),     At(12, 0, 1, 0)};  // bubble again: 1000 ms
    testsupport::Click(form->Button1);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(1, 0), "10000");
    EXPECT_EQ(Cell(0, 1), "2");
    EXPECT_EQ(Cell(1, 1), "12824");
    EXPECT_EQ(Cell(0, 9999), "10000");
    EXPECT_EQ(Cell(1, 9999), "21626");
    EXPECT_TRUE(ColumnEmpty(2));
    EXPECT_TRUE(ColumnEmpty(3));
    EXPECT_EQ(Fields(), (std::vector<std::string>{"0", "0", "0", "0"}));
    std::vector<int32_t> sorted = Column(1);
    std::sort(sorted.begin(), sorted.end());

    testsupport::Click(form->Button2);
    EXPECT_EQ(Cell(2, 0), "10000");
    EXPECT_EQ(Cell(2, 9999), "99995");
    EXPECT_EQ(Column(2), sorted);
    EXPECT_EQ(form->EditTimeBuble->Text(), rtl::TimeToStr(200000 / 86400000.0));
    EXPECT_EQ(form->EditMsBuble->Text(), "200001");
    EXPECT_TRUE(ColumnEmpty(3));

    testsupport::Click(form->Button4);
    EXPECT_EQ(Cell(3, 0), "10000");
    EXPECT_EQ(Cell(3, 9999), "99995");
    EXPECT_EQ(Column(3), sorted);
    EXPECT_EQ(form->EditTimeQuick->Text(), rtl::TimeToStr(At(0, 0, 0, 250) - At(23, 59, 59, 750)));
    EXPECT_EQ(form->EditMSQuick->Text(), "-86400052");

    // Pressed again on data in order: the same column, the new time.
    testsupport::Click(form->Button2);
    EXPECT_EQ(Column(2), sorted);
    EXPECT_EQ(form->EditMsBuble->Text(), "1000");
    EXPECT_EQ(nextReading, 6u);

    const std::vector<std::string> fields = Fields();
    testsupport::Click(form->Button1);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(1, 0), "38531");
    EXPECT_EQ(Cell(1, 1), "12740");
    EXPECT_EQ(Cell(1, 2), "29734");
    EXPECT_EQ(Column(2), sorted);
    EXPECT_EQ(Column(3), sorted);
    EXPECT_EQ(Fields(), fields);
}

// What the window system was last given of a widget: its part of the window's backing store, which
// only the paints that the widget asked for have drawn on.
QImage OnScreen(QWidget* widget) {
    QPaintDevice* device = widget->window()->backingStore()->paintDevice();
    if (device->devType() != QInternal::Image) return {};
    const QImage& store = *static_cast<QImage*>(device);
    const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return store.copy(area).convertToFormat(QImage::Format_RGB32);
}

// The grid asks for one repaint of each column a handler writes, not one per cell; what reaches
// the screen must still be exactly what a full paint of the grid shows.
TEST_F(SortraceWindow, AfterEachHandlerTheGridOnScreenIsWhatAFullPaintShows) {
    QWidget* cells = Q(form->StringGrid1)->viewport();
    QApplication::processEvents();
    for (vcl::TButton* button : {form->Button1, form->Button2, form->Button4, form->Button1}) {
        SCOPED_TRACE(button->Caption());
        const QImage before = OnScreen(cells);
        ASSERT_FALSE(before.isNull());
        testsupport::Click(button);
        // The paint that the event loop does once the handler has returned.
        QApplication::processEvents();
        const QImage after = OnScreen(cells);
        EXPECT_NE(after, before) << "the written column reaches the screen";
        EXPECT_EQ(after, testsupport::Shown(cells));
    }
}

TEST_F(SortraceWindow, SortsBeforeAnyGenerationShowZeros) {
    testsupport::Click(form->Button4);
    testsupport::Click(form->Button2);
    EXPECT_EQ(Column(2), std::vector<int32_t>(SeqLength, 0));
    EXPECT_EQ(Column(3), std::vector<int32_t>(SeqLength, 0));
    for (int row : {0, 5000, 9999}) EXPECT_EQ(Cell(3, row), "0");
    EXPECT_TRUE(ColumnEmpty(0));
    EXPECT_TRUE(ColumnEmpty(1));
    // A clock that stands still gives no elapsed time.
    EXPECT_EQ(form->EditMsBuble->Text(), "0");
    EXPECT_EQ(form->EditTimeQuick->Text(), rtl::TimeToStr(0.0));
}

TEST_F(SortraceWindow, ARaceOnTheRealClockFillsEveryColumnAndBothTimes) {
    Workbench = SequenceWorkbench();  // the real clock, as the program runs
    testsupport::Click(form->Button1);
    testsupport::Click(form->Button2);
    testsupport::Click(form->Button4);
    EXPECT_GT(InkInCell(0, 0), 0);
    EXPECT_GT(InkInCell(1, 0), 0);
    EXPECT_GT(InkInCell(2, 0), 0);
    EXPECT_GT(InkInCell(3, 0), 0);
    EXPECT_GE(rtl::StrToInt(form->EditMsBuble->Text()), 0);
    EXPECT_GE(rtl::StrToInt(form->EditMSQuick->Text()), 0);
}

TEST_F(SortraceWindow, TheGridTakesTheKeysBeforeAnyCellIsClickedAndItsIndexColumnNeverBecomesCurrent) {
    QTableView* grid = Q(form->StringGrid1);
    auto current = [grid] { return QPoint(grid->currentIndex().column(), grid->currentIndex().row()); };
    ASSERT_EQ(QApplication::focusWidget(), grid) << "the grid has the focus when the window opens";
    EXPECT_EQ(current(), QPoint(1, 0)) << "the top row's first cell that is not fixed";
    const int page = grid->rowAt(grid->viewport()->height() - 1);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint then;  // column, row
    };
    const Step steps[] = {
        {Qt::Key_Down, {}, {1, 1}},
        {Qt::Key_Left, {}, {1, 1}},
        {Qt::Key_Home, {}, {1, 1}},
        {Qt::Key_PageDown, {}, {1, 1 + page}},
        {Qt::Key_End, Qt::ControlModifier, {3, 9999}},
        {Qt::Key_Home, Qt::ControlModifier, {1, 0}},
        {Qt::Key_End, {}, {3, 0}},
        {Qt::Key_Home, {}, {1, 0}},
    };
    for (const Step& step : steps) {
        QTest::keyClick(grid, step.key, step.modifiers);
        EXPECT_EQ(current(), step.then) << "key " << QKeySequence(step.key | step.modifiers).toString().toStdString();
    }
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(grid->verticalScrollBar()->value(), 9000) << "the keys scroll the grid with them";

    // Scrolled down and without a current cell, the grid takes the first cell of its top row.
    grid->verticalScrollBar()->setValue(120);
    grid->selectionModel()->clearCurrentIndex();
    QTest::keyClick(grid, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), grid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(current(), QPoint(1, grid->rowAt(0)));
    EXPECT_EQ(grid->rowAt(0), 120) << "taking the focus did not scroll";

    // A press on the index column leaves the current cell where it was.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(125, 0)).center());
    EXPECT_EQ(current(), QPoint(1, 120));
}
