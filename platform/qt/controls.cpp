// The controls on Qt: each control's widget, made in its window's client area, and the control's
// face implemented on it.

#include "platform/controls.h"

#include "platform/qt/announcement.h"
#include "platform/qt/bridge.h"
#include "platform/qt/field_accessible.h"
#include "platform/qt/widgets.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace vcl {

namespace {

// ---- Widgets ----------------------------------------------------------------------------------

class ButtonWidget final : public QPushButton, public NativeWidget {
public:
    ButtonWidget(QWidget* parent, TButton& owner) : QPushButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        // Enter presses a button only while it has the focus, as the space bar does; it is never
        // the window's default button, and Escape presses none.
        setAutoDefault(false);
        setDefault(false);
        connect(this, &QPushButton::clicked, this, [&owner] {
            if (owner.OnClick) owner.OnClick(&owner);
        });
    }
    QWidget* Widget() override { return this; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The keypad's Enter arrives with the keypad flag set; it is no modifier the user holds.
        const auto held = event->modifiers() & ~Qt::KeypadModifier;
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && held == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QAccessibleInterface* FieldFactory(const QString&, QObject* object);

class EditWidget final : public QLineEdit, public NativeWidget {
public:
    EditWidget(QWidget* parent, TEdit& owner) : QLineEdit(parent) {
        // A screen reader reads the field through an accessibility of its own (field_accessible.h).
        static const bool factoryInstalled = (QAccessible::installFactory(&FieldFactory), true);
        (void)factoryInstalled;
        setFocusPolicy(Qt::StrongFocus);
        // A field has no length limit of its own.
        setMaxLength(std::numeric_limits<int>::max());
        connect(this, &QLineEdit::textChanged, this, [&owner] {
            if (owner.OnChange) owner.OnChange(&owner);
        });
    }
    QWidget* Widget() override { return this; }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // Focus that comes by the keyboard, at activation of the window or back from a message
        // box selects the whole text, so typing replaces it. A mouse press places the cursor
        // instead, and a closing popup menu (the field's own context menu) gives back the focus
        // it borrowed.
        const Qt::FocusReason reason = event->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason) selectAll();
    }
};

QAccessibleInterface* FieldFactory(const QString&, QObject* object) {
    auto* edit = dynamic_cast<EditWidget*>(object);
    return edit ? qt::FieldAccessible(edit) : nullptr;
}

class StaticTextWidget final : public QLabel, public NativeWidget {
public:
    explicit StaticTextWidget(QWidget* parent) : QLabel(parent) {
        setFocusPolicy(Qt::NoFocus);
        // Not transparent: the caption paints its whole rectangle in the window's colour, over
        // whatever lies beneath it.
        setAutoFillBackground(true);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    QWidget* Widget() override { return this; }
};

class ImageWidget final : public QWidget, public NativeWidget {
public:
    ImageWidget(QWidget* parent, TImage& owner) : QWidget(parent), owner_(owner) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    QWidget* Widget() override { return this; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner_.HasCanvas()) return;
        QPainter painter(this);
        TCanvas& canvas = owner_.Canvas();
        painter.drawImage(0, 0, CanvasImage(canvas));
        canvas.MarkShown();
    }

    void mousePressEvent(QMouseEvent* event) override {
        TMouseButton button;
        switch (event->button()) {
        case Qt::LeftButton:
            button = mbLeft;
            break;
        case Qt::RightButton:
            button = mbRight;
            break;
        case Qt::MiddleButton:
            button = mbMiddle;
            break;
        default:
            return;
        }
        TShiftState shift = 0;
        const auto mods = event->modifiers();
        if (mods & Qt::ShiftModifier) shift |= ssShift;
        if (mods & Qt::AltModifier) shift |= ssAlt;
        if (mods & Qt::ControlModifier) shift |= ssCtrl;
        const auto buttons = event->buttons();
        if (buttons & Qt::LeftButton) shift |= ssLeft;
        if (buttons & Qt::RightButton) shift |= ssRight;
        if (buttons & Qt::MiddleButton) shift |= ssMiddle;
        // Positions in the image's own pixels. Qt sends every press to the image while any button
        // is held after a first press here; a press outside counts only while the left button is
        // held since a press on the image, and then its position lies outside the surface.
        // On a scaled screen a position falls between the image's pixels; it belongs to the pixel
        // whose square contains it, so it is cut down, never rounded. Qt hands a widget its
        // position already rounded, but the press's place in the window keeps its fraction; the
        // two differ by the image's whole-pixel offset in the window.
        const QPointF scene = event->scenePosition();
        const QPointF at = scene - QPointF(scene.toPoint() - event->position().toPoint());
        const QPoint p(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
        const bool onImage = rect().contains(p);
        if (button == mbLeft) leftPressedHere_ = onImage;
        if (!onImage && !(leftPressedHere_ && (buttons & Qt::LeftButton))) {
            event->ignore();
            return;
        }
        if (owner_.OnMouseDown) owner_.OnMouseDown(&owner_, button, shift, p.x(), p.y());
    }

private:
    TImage& owner_;
    // Whether the left button's latest press was on the image.
    bool leftPressedHere_ = false;
};

constexpr int kGridLineWidth = 1;

class GridModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return QString::fromStdString(Text(index.column(), index.row()));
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

    void Resize(int newCols, int newRows) {
        beginResetModel();
        cols = newCols;
        rows = newRows;
        columns.assign(static_cast<size_t>(cols), {});
        endResetModel();
    }

    // Most cells of a large grid are never written, and a column is written whole when it is
    // written at all, so a column's texts are made at its first write: an empty grid holds none.
    const std::string& Text(int col, int row) const {
        static const std::string none;
        const std::vector<std::string>& column = columns[static_cast<size_t>(col)];
        return column.empty() ? none : column[static_cast<size_t>(row)];
    }
    std::string& TextToWrite(int col, int row) {
        std::vector<std::string>& column = columns[static_cast<size_t>(col)];
        if (column.empty()) column.resize(static_cast<size_t>(rows));
        return column[static_cast<size_t>(row)];
    }
    bool IsFixed(const QModelIndex& index) const { return index.column() < fixedCols || index.row() < fixedRows; }

    int cols = 0;
    int rows = 0;
    int fixedCols = 1;
    int fixedRows = 1;
    std::vector<std::vector<std::string>> columns;
    std::vector<std::string> columnNames;
};

// The grid's texts live in its model; the view reads them when it paints.
class GridWidget final : public QTableView, public NativeWidget {
public:
    explicit GridWidget(QWidget* parent) : QTableView(parent) {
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
        Configure(TStringGrid::Settings{});
    }
    ~GridWidget() override { setModel(nullptr); }
    QWidget* Widget() override { return this; }

    void Configure(const TStringGrid::Settings& s) {
        model_.fixedCols = s.fixedCols;
        model_.fixedRows = s.fixedRows;
        model_.columnNames = s.columnNames;
        model_.Resize(s.colCount, s.rowCount);
        columnRepaintRequested_.assign(static_cast<size_t>(s.colCount), 0);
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

    const GridModel& Model() const { return model_; }

    bool ValidCell(int col, int row) const { return col >= 0 && row >= 0 && col < model_.cols && row < model_.rows; }

    void SetCell(int col, int row, std::string_view text) {
        model_.TextToWrite(col, row).assign(text);
        // The view reads the texts when it paints, so one request per column covers every write
        // until then: a handler writing a whole column asks once instead of ten thousand times,
        // and only that column is painted again.
        char& requested = columnRepaintRequested_[static_cast<size_t>(col)];
        if (!requested) {
            requested = 1;
            viewport()->update(columnViewportPosition(col), 0, columnWidth(col), viewport()->height());
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // A paint that covers less than the requested columns leaves the rest pending in the
        // window system, so forgetting the requests here can only cost a request more.
        std::fill(columnRepaintRequested_.begin(), columnRepaintRequested_.end(), 0);
        QTableView::paintEvent(event);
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
    GridModel model_;
    // Per column: a repaint has been asked for since the last paint.
    std::vector<char> columnRepaintRequested_;
};

template <class W>
W& WidgetOf(const TControl& control) {
    return static_cast<W&>(control.Native());
}

}  // namespace

// ---- The controls' face -----------------------------------------------------------------------

int TControl::Left() const { return qt::Widget(this)->x(); }
int TControl::Top() const { return qt::Widget(this)->y(); }
int TControl::Width() const { return qt::Widget(this)->width(); }
int TControl::Height() const { return qt::Widget(this)->height(); }
void TControl::SetBounds(int left, int top, int width, int height) {
    qt::Widget(this)->setGeometry(left, top, width, height);
}

TButton::TButton(NativeParent& parent) : TControl(std::make_unique<ButtonWidget>(parent.Widget(), *this)) {}
std::string TButton::Caption() const { return WidgetOf<ButtonWidget>(*this).text().toStdString(); }
void TButton::SetCaption(std::string_view caption) { WidgetOf<ButtonWidget>(*this).setText(ToQString(caption)); }

TEdit::TEdit(NativeParent& parent) : TControl(std::make_unique<EditWidget>(parent.Widget(), *this)) {}
std::string TEdit::Text() const { return WidgetOf<EditWidget>(*this).text().toStdString(); }
void TEdit::SetText(std::string_view text) {
    auto& edit = WidgetOf<EditWidget>(*this);
    edit.setText(ToQString(text));
    // A written value is shown from its first character, its sign included, however long it is.
    edit.setCursorPosition(0);
    qt::AnnounceResult(&edit, edit.text());
}

TStaticText::TStaticText(NativeParent& parent) : TControl(std::make_unique<StaticTextWidget>(parent.Widget())) {}
std::string TStaticText::Caption() const { return WidgetOf<StaticTextWidget>(*this).text().toStdString(); }
void TStaticText::SetCaption(std::string_view caption) {
    auto& label = WidgetOf<StaticTextWidget>(*this);
    label.setText(ToQString(caption));
    // The control sizes itself to its caption, keeping its top-left corner.
    label.resize(label.sizeHint());
}

TImage::TImage(NativeParent& parent) : TControl(std::make_unique<ImageWidget>(parent.Widget(), *this)) {}

TCanvas& TImage::Canvas() {
    if (!canvas_) {
        QWidget* widget = qt::Widget(this);
        canvas_ = std::make_unique<TCanvas>(widget->width(), widget->height());
        canvas_->Font.PixelsPerInch = PixelsPerInch;
        canvas_->SetOnChange([widget] { widget->update(); });
        canvas_->SetOnText([widget](std::string_view text) { qt::AnnounceResult(widget, ToQString(text)); });
        widget->update();
    }
    return *canvas_;
}

void TImage::Repaint() { qt::Widget(this)->repaint(); }

TStringGrid::TStringGrid(NativeParent& parent) : TControl(std::make_unique<GridWidget>(parent.Widget())) {}
void TStringGrid::Configure(const Settings& settings) { WidgetOf<GridWidget>(*this).Configure(settings); }
int TStringGrid::ColCount() const { return WidgetOf<GridWidget>(*this).Model().cols; }
int TStringGrid::RowCount() const { return WidgetOf<GridWidget>(*this).Model().rows; }

const std::string& TStringGrid::Cell(int col, int row) const {
    static const std::string none;
    const auto& grid = WidgetOf<GridWidget>(*this);
    return grid.ValidCell(col, row) ? grid.Model().Text(col, row) : none;
}

void TStringGrid::SetCell(int col, int row, std::string_view text) {
    auto& grid = WidgetOf<GridWidget>(*this);
    // A cell that does not exist is no place to write to.
    if (grid.ValidCell(col, row)) grid.SetCell(col, row, text);
}

// ---- Reaching the widgets ---------------------------------------------------------------------

namespace qt {

QWidget* Widget(const TControl* control) { return static_cast<NativeWidget&>(control->Native()).Widget(); }
QPushButton* Widget(const TButton* button) { return &WidgetOf<ButtonWidget>(*button); }
QLineEdit* Widget(const TEdit* edit) { return &WidgetOf<EditWidget>(*edit); }
QLabel* Widget(const TStaticText* text) { return &WidgetOf<StaticTextWidget>(*text); }
QTableView* Widget(const TStringGrid* grid) { return &WidgetOf<GridWidget>(*grid); }

}  // namespace qt

}  // namespace vcl
