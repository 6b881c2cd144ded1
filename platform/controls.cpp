// The controls' face, the same on every toolkit: what each control keeps itself and what it asks
// of its toolkit's part.

#include "platform/controls.h"

#include <algorithm>
#include <utility>

namespace vcl {

namespace {

template <class N>
N& NativeOf(const TControl& control) {
    return static_cast<N&>(control.Native());
}

}  // namespace

TShiftState ShiftStateOf(const THeld& held) {
    return (held.shift ? ssShift : 0u) | (held.alt ? ssAlt : 0u) | (held.ctrl ? ssCtrl : 0u) |
           (held.left ? ssLeft : 0u) | (held.right ? ssRight : 0u) | (held.middle ? ssMiddle : 0u);
}

TButton::TButton(NativeParent& parent) : TControl(parent.MakeButton(*this)) {}

void TButton::SetCaption(std::string_view caption) {
    caption_.assign(caption);
    NativeOf<NativeButton>(*this).SetCaption(caption);
}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

TEdit::TEdit(NativeParent& parent) : TControl(parent.MakeEdit(*this)) {}
std::string TEdit::Text() const { return NativeOf<NativeEdit>(*this).Text(); }
void TEdit::SetText(std::string_view text) { NativeOf<NativeEdit>(*this).SetText(text); }

void TEdit::Changed() {
    if (OnChange) OnChange(this);
}

TStaticText::TStaticText(NativeParent& parent) : TControl(parent.MakeStaticText(*this)) {}

void TStaticText::SetCaption(std::string_view caption) {
    caption_.assign(caption);
    NativeOf<NativeStaticText>(*this).SetCaption(caption);
}

TImage::TImage(NativeParent& parent) : TControl(parent.MakeImage(*this)) {}

TCanvas& TImage::Canvas() {
    if (!canvas_) {
        NativeImage& image = NativeOf<NativeImage>(*this);
        canvas_ = std::make_unique<TCanvas>(Width(), Height());
        canvas_->Font.PixelsPerInch = PixelsPerInch;
        canvas_->SetOnChange([&image] { image.Invalidate(); });
        canvas_->SetOnText([&image](std::string_view text) { image.TextDrawn(text); });
        image.Invalidate();
    }
    return *canvas_;
}

void TImage::Repaint() { NativeOf<NativeImage>(*this).Repaint(); }

bool TImage::MousePressed(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    const bool onImage = x >= 0 && y >= 0 && x < Width() && y < Height();
    if (button == mbLeft) leftPressedHere_ = onImage;
    if (!onImage && !(leftPressedHere_ && (shift & ssLeft))) return false;
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
    return true;
}

TStringGrid::TStringGrid(NativeParent& parent) : TControl(parent.MakeGrid(*this)) { Configure(Settings{}); }

void TStringGrid::Configure(const Settings& settings) {
    cols_ = std::max(settings.colCount, 0);
    rows_ = std::max(settings.rowCount, 0);
    columns_.assign(static_cast<size_t>(cols_), {});
    columnRepaintRequested_.assign(static_cast<size_t>(cols_), 0);
    NativeOf<NativeGrid>(*this).Configure(settings);
}

// Most cells of a large grid are never written, and a column is written whole when it is written
// at all, so a column's texts are made at its first write: an empty grid holds none.
const std::string& TStringGrid::Cell(int col, int row) const {
    static const std::string none;
    if (!Valid(col, row)) return none;
    const std::vector<std::string>& column = columns_[static_cast<size_t>(col)];
    return column.empty() ? none : column[static_cast<size_t>(row)];
}

void TStringGrid::SetCell(int col, int row, std::string_view text) {
    if (!Valid(col, row)) return;
    std::vector<std::string>& column = columns_[static_cast<size_t>(col)];
    if (column.empty()) column.resize(static_cast<size_t>(rows_));
    column[static_cast<size_t>(row)].assign(text);
    // The toolkit reads the texts when it paints, so one request per column covers every write
    // until then: a handler writing a whole column asks once instead of ten thousand times, and
    // only that column is painted again.
    char& requested = columnRepaintRequested_[static_cast<size_t>(col)];
    if (!requested && NativeOf<NativeGrid>(*this).InvalidateColumn(col, row)) requested = 1;
}

std::string TStringGrid::RangeText(int left, int top, int right, int bottom) const {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, cols_ - 1);
    bottom = std::min(bottom, rows_ - 1);
    std::string text;
    for (int row = top; row <= bottom; ++row) {
        if (row > top) text += '\n';
        for (int col = left; col <= right; ++col) {
            if (col > left) text += '\t';
            text += Cell(col, row);
        }
    }
    return text;
}

// A paint that covers less than the requested columns leaves the rest pending in the window
// system, so forgetting the requests here can only cost a request more.
void TStringGrid::Painting() { std::fill(columnRepaintRequested_.begin(), columnRepaintRequested_.end(), 0); }

}  // namespace vcl
