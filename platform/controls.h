#pragma once
// The controls of the windows, with the small face the handlers use: captions and texts as UTF-8
// strings, and events as plain function objects. Each control holds its window toolkit's part
// (platform/backend.h says what a backend does for it) and keeps here what is the same on every
// toolkit. The window that owns the controls (shell/form.h) places them and binds their events.

#include "platform/backend.h"
#include "platform/canvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

// The keys and mouse buttons held at an event, as the toolkit reports them.
struct THeld {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool left = false;
    bool right = false;
    bool middle = false;
};
// The shift state a handler receives for them.
TShiftState ShiftStateOf(const THeld& held);

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;

// What every control has: a name, a place in its window's client area, a tab order.
class TControl : public TObject {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    std::string Name;
    int TabOrder = -1;

    int Left() const { return native_->Bounds().left; }
    int Top() const { return native_->Bounds().top; }
    int Width() const { return native_->Bounds().width; }
    int Height() const { return native_->Bounds().height; }
    void SetBounds(int left, int top, int width, int height) { native_->SetBounds({left, top, width, height}); }
    // Whether Tab stops on the control.
    virtual bool TabStop() const { return true; }

    // The toolkit's part, for the backend and its tests.
    NativeControl& Native() const { return *native_; }

protected:
    explicit TControl(std::unique_ptr<NativeControl> native) : native_(std::move(native)) {}

private:
    std::unique_ptr<NativeControl> native_;
};

class TButton : public TControl {
public:
    explicit TButton(NativeParent& parent);

    std::string Caption() const { return caption_; }
    void SetCaption(std::string_view caption);

    TNotifyEvent OnClick;
    // The button is pressed: calls OnClick where one is bound.
    void Click();

private:
    std::string caption_;
};

class TEdit : public TControl {
public:
    explicit TEdit(NativeParent& parent);

    std::string Text() const;
    // Sets the text, shown from its first character; like any other change, it calls OnChange
    // where one is bound. Written while the window is shown, the text is a result the program
    // gives, and a screen reader is told it without the focus moving.
    void SetText(std::string_view text);

    TNotifyEvent OnChange;
    // The text has changed: calls OnChange where one is bound.
    void Changed();
};

// A caption that sizes itself to its text. Tab passes over a static text; a label takes no focus.
class TStaticText : public TControl {
public:
    explicit TStaticText(NativeParent& parent);
    bool TabStop() const override { return false; }

    std::string Caption() const { return caption_; }
    void SetCaption(std::string_view caption);

private:
    std::string caption_;
};

class TLabel : public TStaticText {
public:
    using TStaticText::TStaticText;
};

// Shows its drawing surface unscaled at its top-left corner. The surface is made at the first
// use of Canvas(), white, at the control's size at that moment; until then the control paints
// nothing and the window's colour shows through. A text drawn on the surface of a shown window
// is told to a screen reader, as a field's result is.
class TImage : public TControl {
public:
    explicit TImage(NativeParent& parent);
    bool TabStop() const override { return false; }

    TCanvas& Canvas();
    bool HasCanvas() const { return canvas_ != nullptr; }
    // The screen's pixels per inch, which the surface's font takes when the surface is made; the
    // window sets it to the value its own font follows.
    int PixelsPerInch = 96;
    // Draws the whole current surface on screen before it returns.
    void Repaint();

    TMouseEvent OnMouseDown;
    // A press the toolkit hands the image, at a position in the surface's pixels (cut down, never
    // rounded, where the screen is scaled), with the keys and buttons held. A press outside the
    // image reaches OnMouseDown only while the left button, pressed on the image, is held; then
    // its position lies outside the surface. Returns whether it reached OnMouseDown.
    bool MousePressed(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    // The hold of the left button pressed on the image has ended, also where another window took
    // the mouse.
    void MouseReleased() { leftPressedHere_ = false; }

private:
    std::unique_ptr<TCanvas> canvas_;
    // Whether the left button's latest press was on the image.
    bool leftPressedHere_ = false;
};

// The shape of a grid.
struct TGridSettings {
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

// A grid of texts: column 0 fixed (button face, not selectable), no header row, cells that can
// be selected but not edited. The texts are held here by column, not in the toolkit, which reads
// them when it paints; a column has none until its first write.
class TStringGrid : public TControl {
public:
    using Settings = TGridSettings;

    explicit TStringGrid(NativeParent& parent);

    void Configure(const Settings& settings);
    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }

    // The text of a cell; empty for a cell that does not exist.
    const std::string& Cell(int col, int row) const;
    // The cell holds exactly the new text and shows it when the grid is next painted. A cell that
    // does not exist is no place to write to.
    void SetCell(int col, int row, std::string_view text);
    // The toolkit paints the grid: a later write asks for its column to be painted again.
    void Painting();
    // The texts of the cells from (left, top) to (right, bottom), both corners included, as Ctrl+C
    // copies a selected range: the cells of a row separated by tabs, the rows by newlines. Corners
    // in either order; cells outside the grid are left out.
    std::string RangeText(int left, int top, int right, int bottom) const;

private:
    bool Valid(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }

    int cols_ = 0;
    int rows_ = 0;
    std::vector<std::vector<std::string>> columns_;
    // Per column: a paint has been asked for since the last one.
    std::vector<char> columnRepaintRequested_;
};

}  // namespace vcl
