// The grid on Qt: a table view over a model that reads the control's own texts when the view
// paints, with the fixed cells in the button face.

#include "platform/qt/bridge.h"
#include "platform/qt/widgets.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <memory>

namespace vcl::qt {

namespace {

constexpr int kGridLineWidth = 1;

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(const TStringGrid& owner) : owner_(owner) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return QString::fromStdString(owner_.Cell(index.column(), index.row()));
        if (role == Qt::BackgroundRole && IsFixed(index)) return ToQColor(clBtnFace);
        // Fixed cells take no focus or selection, yet their texts read like any other cell's.
        if (role == Qt::ForegroundRole && IsFixed(index)) return ToQColor(clWindowText);
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }

    // The headers stay hidden; a screen reader announces a column by its name.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < static_cast<int>(columnNames.size())) {
            return QString::fromStdString(columnNames[static_cast<size_t>(section)]);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Not enabled, so neither a click nor the arrow keys make a fixed cell the current one.
        if (!index.isValid() || IsFixed(index)) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    void Configure(const TGridSettings& s) {
        beginResetModel();
        cols = std::max(s.colCount, 0);
        rows = std::max(s.rowCount, 0);
        fixedCols = s.fixedCols;
        fixedRows = s.fixedRows;
        columnNames = s.columnNames;
        endResetModel();
    }

    bool IsFixed(const QModelIndex& index) const { return index.column() < fixedCols || index.row() < fixedRows; }

    int cols = 0;
    int rows = 0;
    int fixedCols = 1;
    int fixedRows = 1;
    std::vector<std::string> columnNames;

private:
    const TStringGrid& owner_;
};

class GridWidget final : public QTableView, public NativeGrid, public NativeWidget {
public:
    GridWidget(QWidget* parent, TStringGrid& owner) : QTableView(parent), owner_(owner), model_(owner) {
        setModel(&model_);
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setShowGrid(true);
        setWordWrap(false);
        setFocusPolicy(Qt::StrongFocus);
        // Tab leaves the grid for the next control instead of moving between cells.
        setTabKeyNavigation(false);
    }
    ~GridWidget() override { setModel(nullptr); }
    QWidget* Widget() override { return this; }
    TBounds Bounds() const override { return {x(), y(), width(), height()}; }
    void SetBounds(const TBounds& b) override { setGeometry(b.left, b.top, b.width, b.height); }

    void Configure(const TGridSettings& s) override {
        model_.Configure(s);
        auto* v = verticalHeader();
        v->setMinimumSectionSize(1);
        v->setSectionResizeMode(QHeaderView::Fixed);
        // A grid's widths and heights count the cell alone; the 1-pixel grid line comes on top.
        v->setDefaultSectionSize(s.defaultRowHeight + kGridLineWidth);
        auto* h = horizontalHeader();
        h->setMinimumSectionSize(1);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setDefaultSectionSize(s.defaultColWidth + kGridLineWidth);
        setVerticalScrollBarPolicy(s.verticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(s.horizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }

    bool InvalidateColumn(int col, int) override {
        viewport()->update(columnViewportPosition(col), 0, columnWidth(col), viewport()->height());
        return true;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        owner_.Painting();
        QTableView::paintEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            Copy();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QTableView::focusInEvent(event);
        // A grid without a current cell takes the first cell of its top visible row that is not
        // fixed, so the arrow and page keys move and scroll at once.
        if (currentIndex().isValid()) return;
        const int row = std::max(rowAt(0), model_.fixedRows);
        const int col = model_.fixedCols;
        if (row < 0 || row >= model_.rows || col >= model_.cols) return;
        selectionModel()->setCurrentIndex(model_.index(row, col), QItemSelectionModel::NoUpdate);
    }

private:
    // Puts the selected range on the clipboard, or the current cell where nothing is selected.
    void Copy() const {
        const QModelIndexList cells = selectionModel()->selectedIndexes();
        const QModelIndex current = currentIndex();
        if (cells.isEmpty() && !current.isValid()) return;
        int left = current.column(), top = current.row(), right = left, bottom = top;
        if (!cells.isEmpty()) {
            left = right = cells.front().column();
            top = bottom = cells.front().row();
            for (const QModelIndex& cell : cells) {
                left = std::min(left, cell.column());
                right = std::max(right, cell.column());
                top = std::min(top, cell.row());
                bottom = std::max(bottom, cell.row());
            }
        }
        QGuiApplication::clipboard()->setText(QString::fromStdString(owner_.RangeText(left, top, right, bottom)));
    }

    TStringGrid& owner_;
    GridModel model_;
};

}  // namespace

std::unique_ptr<NativeGrid> MakeGridWidget(QWidget* parent, TStringGrid& owner) {
    return std::make_unique<GridWidget>(parent, owner);
}

}  // namespace vcl::qt
