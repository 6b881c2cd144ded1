// The grid's widget driven by Qt's own keys and mouse: Ctrl+C puts the selected range on the
// clipboard as the grid's face makes its text.

#include "platform/controls.h"
#include "platform/qt/widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using vcl::TStringGrid;

// The point lies 5 pixels inside the cell's top left corner, in viewport coordinates, so clicks at
// it must be sent to the viewport and not to the view.
QPoint CellPoint(QTableView* view, int col, int row) {
    return {view->columnViewportPosition(col) + 5, view->rowViewportPosition(row) + 5};
}

}  // namespace

TEST(QtGrid, CtrlCCopiesTheSelectedRangeOrElseTheCurrentCell) {
    QWidget window;
    window.resize(400, 300);
    // Declared after the window because it keeps a bare pointer to it; locals go in reverse order,
    // so the window outlives both parent and grid.
    vcl::qt::WidgetParent parent(&window);
    TStringGrid grid(parent);
    grid.Configure({.colCount = 4, .rowCount = 6, .fixedCols = 1, .fixedRows = 0, .defaultColWidth = 60});
    // Each text spells its own column and row, so the copied string shows exactly which cells were
    // taken.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 6; ++row) grid.SetCell(col, row, std::to_string(col) + "," + std::to_string(row));
    grid.SetBounds(0, 0, 400, 300);
    window.show();
    QTableView* view = vcl::qt::Widget(&grid);
    QWidget* cells = view->viewport();
    QApplication::clipboard()->setText("before");

    struct Way {
        const char* name;
        std::function<void()> select;
        const char* copied;
    };
    // The ways share one grid and run in order; each starts with a plain click, which replaces the
    // selection left by the one before.
    const Way ways[] = {
        {"a click and Shift+click",
         [&] {
             QTest::mouseClick(cells, Qt::LeftButton, {}, CellPoint(view, 1, 1));
             QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, CellPoint(view, 2, 3));
         },
         "1,1\t2,1\n1,2\t2,2\n1,3\t2,3"},
        {"Shift with the arrows, upwards",
         [&] {
             // From 3,4 the keys extend the selection to 3,3 and then 2,3, so the current cell
             // ends at the top left and Copy must find the range by minimum and maximum: columns 2
             // to 3, rows 3 to 4.
             QTest::mouseClick(cells, Qt::LeftButton, {}, CellPoint(view, 3, 4));
             QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
             QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
         },
         "2,3\t3,3\n2,4\t3,4"},
        {"one cell", [&] { QTest::mouseClick(cells, Qt::LeftButton, {}, CellPoint(view, 2, 5)); }, "2,5"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.select();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), way.copied);
    }
    // C alone copies nothing.
    QApplication::clipboard()->setText("kept");
    // Cell 2,5 is still selected here, so a copy made by mistake would replace "kept" with "2,5".
    QTest::keyClick(view, Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "kept");
}
