// What only Qt's own calls see of sortrace's grid: its scroll bars and headers, its selection
// and current cell, the cells' places and ink, what its paints hand the window system. The cases
// every backend shares are in window_test.cpp.

#include "platform/qt/bridge.h"
#include "sortrace/tests/sortrace_window.h"
#include "testsupport/surface.h"
#include "testsupport/ui.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBackingStore>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace sortrace;
using sortrace::testing::SortraceWindow;
using testsupport::Q;

namespace {

struct SortraceGrid : SortraceWindow {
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

// What the window system was last given of a widget: its part of the window's backing store, which
// only the paints that the widget asked for have drawn on.
QImage OnScreen(QWidget* widget) {
    QPaintDevice* device = widget->window()->backingStore()->paintDevice();
    if (device->devType() != QInternal::Image) return {};
    const QImage& store = *static_cast<QImage*>(device);
    const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return store.copy(area).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST_F(SortraceGrid, OpensWithAnEmptyGridWithoutAHorizontalScrollBar) {
    QTableView* grid = Q(form->StringGrid1);
    for (int col = 0; col < 4; ++col) {
        EXPECT_TRUE(ColumnEmpty(col)) << "column " << col;
        EXPECT_EQ(InkInCell(col, 0), 0) << "column " << col;
    }
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
}

TEST_F(SortraceGrid, GridIsSelectableButNotEditableAndItsFixedColumnTakesNoSelection) {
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

// The grid asks for one repaint of each column a handler writes, not one per cell; what reaches
// the screen must still be exactly what a full paint of the grid shows.
TEST_F(SortraceGrid, AfterEachHandlerTheGridOnScreenIsWhatAFullPaintShows) {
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

TEST_F(SortraceGrid, TheGridTakesTheKeysBeforeAnyCellIsClickedAndItsIndexColumnNeverBecomesCurrent) {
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

TEST_F(SortraceGrid, ARaceOnTheRealClockFillsEveryColumnAndBothTimes) {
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

TEST_F(SortraceGrid, AScreenReaderHearsWhatEachColumnHolds) {
    EXPECT_EQ(testsupport::ColumnNames(form->StringGrid1),
              (std::vector<std::string>{"index", "generated values", "BubleSort result", "QuickSort result"}));
    EXPECT_FALSE(Q(form->StringGrid1)->horizontalHeader()->isVisible());
    EXPECT_FALSE(Q(form->StringGrid1)->verticalHeader()->isVisible());
}
