#pragma once
// The controls of the windows, each a Qt widget with the small face the handlers use: captions
// and texts as UTF-8 strings, and events as plain function objects. The window that
// owns them (shell/form.h) places them and binds their events.

#include "platform/canvas.h"

#include <QAbstractTableModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TObject {
public:
    virtual ~TObject() = default;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;

// What every control has: a name, a place in its window's client area, a tab order.
class TControl : public TObject {
public:
    virtual QWidget* Widget() = 0;
    const QWidget* Widget() const { return const_cast<TControl*>(this)->Widget(); }

    std::string Name;
    int TabOrder = -1;

    int Left() const { return Widget()->x(); }
    int Top() const { return Widget()->y(); }
    int Width() const { return Widget()->width(); }
    int Height() const { return Widget()->height(); }
    void SetBounds(int left, int top, int width, int height) { Widget()->setGeometry(left, top, width, height); }
    // Whether Tab stops on the control.
    virtual bool TabStop() const { return true; }
};

class TButton : public QPushButton, public TControl {
public:
    explicit TButton(QWidget* parent);
    QWidget* Widget() override { return this; }

    std::string Caption() const { return text().toStdString(); }
    void SetCaption(std::string_view caption);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TEdit : public QLineEdit, public TControl {
public:
    explicit TEdit(QWidget* parent);
    QWidget* Widget() override { return this; }

    std::string Text() const { return text().toStdString(); }
    // Sets the text, shown from its first character; like any other change, it calls OnChange
    // where one is bound.
    void SetText(std::string_view text);

    TNotifyEvent OnChange;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A caption that sizes itself to its text. Tab passes over a static text; a label takes no focus.
class TStaticText : public QLabel, public TControl {
public:
    explicit TStaticText(QWidget* parent);
    QWidget* Widget() override { return this; }
    bool TabStop() const override { return false; }

    std::string Caption() const { return text().toStdString(); }
    void SetCaption(std::string_view caption);
};

class TLabel : public TStaticText {
public:
    using TStaticText::TStaticText;
};

// Shows its drawing surface unscaled at its top-left corner. The surface is made at the first
// use of Canvas(), white, at the control's size at that moment; until then the control paints
// nothing and the window's colour shows through.
class TImage : public QWidget, public TControl {
public:
    explicit TImage(QWidget* parent);
    QWidget* Widget() override { return this; }
    bool TabStop() const override { return false; }

    TCanvas& Canvas();
    bool HasCanvas() const { return canvas_ != nullptr; }
    // The screen's pixels per inch, which the surface's font takes when the surface is made; the
    // window sets it to the value its own font follows.
    int PixelsPerInch = 96;
    // Draws the whole current surface on screen before it returns.
    void Repaint();

    TMouseEvent OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<TCanvas> canvas_;
    // Whether the left button's latest press was on the image.
    bool leftPressedHere_ = false;
};

class GridModel;

// A grid of texts: column 0 fixed (button face, not selectable), no header row, cells that can
// be selected but not edited. The texts are held by column, not in widgets; a column has none
// until its first write.
class TStringGrid : public QTableView, public TControl {
public:
    struct Settings {
        int colCount = 5;
        int rowCount = 5;
        int fixedCols = 1;
        int fixedRows = 1;
        int defaultColWidth = 64;
        int defaultRowHeight = 24;
        bool verticalScrollBar = true;
        bool horizontalScrollBar = true;
        // What each column holds, told to a screen reader; no header is shown.
        std::vector<std::string> columnNames;
    };

    explicit TStringGrid(QWidget* parent);
    ~TStringGrid() override;
    QWidget* Widget() override { return this; }

    void Configure(const Settings& settings);
    int ColCount() const;
    int RowCount() const;

    const std::string& Cell(int col, int row) const;
    // The cell holds exactly the new text and shows it when the grid is next painted.
    void SetCell(int col, int row, std::string_view text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool ValidCell(int col, int row) const;
    std::unique_ptr<GridModel> model_;
    // Per column: a repaint has been asked for since the last paint.
    std::vector<char> columnRepaintRequested_;
};

}  // namespace vcl
