// The controls in the browser: each control's part an element of the page (controls.js). The page
// calls back through the web_* functions at the end, one call per event of the browser's, which
// runs to its end before the browser takes the next: no handler is ever entered while another
// runs, and input made meanwhile waits in the browser's own queue.

#include "platform/web/elements.h"

#include <emscripten/emscripten.h>

#include <vector>

namespace vcl::web {

namespace {

std::vector<Element*>& Elements() {
    static std::vector<Element*> elements;
    return elements;
}

class ButtonElement final : public Placed<NativeButton> {
public:
    ButtonElement(int window, TButton& owner) : Placed(DomKind::Button, window), owner_(owner) {}
    void SetCaption(std::string_view caption) override { SetElementText(Id(), caption); }
    // A click, the space bar, or Enter or the keypad's Enter without a modifier while the button
    // has the focus (controls.js).
    void Clicked() override { owner_.Click(); }

private:
    TButton& owner_;
};

class EditElement final : public Placed<NativeEdit> {
public:
    EditElement(int window, TEdit& owner) : Placed(DomKind::Edit, window), owner_(owner) {}
    std::string Text() const override { return ElementText(Id()); }
    void SetText(std::string_view text) override {
        // A result written again is told again; only a change calls OnChange.
        AnnounceResult(Id(), text);
        if (ElementText(Id()) == text) return;
        // Shown from its first character (controls.js).
        SetElementText(Id(), text);
        owner_.Changed();
    }
    // Every change the user makes.
    void Changed() override { owner_.Changed(); }

private:
    TEdit& owner_;
};

class StaticTextElement final : public Placed<NativeStaticText> {
public:
    explicit StaticTextElement(int window) : Placed(DomKind::StaticText, window) {}
    void SetCaption(std::string_view caption) override {
        SetElementText(Id(), caption);
        const uint32_t size = CaptionSize(Id());
        bounds_.width = static_cast<int>(size & 0xFFFF);
        bounds_.height = static_cast<int>(size >> 16);
    }
};

class ImageElement final : public Placed<NativeImage> {
public:
    ImageElement(int window, TImage& owner) : Placed(DomKind::Image, window), owner_(owner) {}

    void Invalidate() override { RequestPaint(Id()); }
    // Nothing the page draws is seen before the event being handled returns to the browser, so a
    // repaint within a handler is the paint at the browser's next frame. The fill repaints every
    // 1000 pixels; each asks for that one paint, so the fill keeps its speed.
    void Repaint() override { RequestPaint(Id()); }
    void TextDrawn(std::string_view text) override { AnnounceResult(Id(), text); }

    // Every press on the page: the image takes those on it, and while the left button pressed on
    // it is held every other (TImage::MousePressed).
    bool Pressed(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
        return owner_.MousePressed(button, shift, x, y);
    }
    void Released() override { owner_.MouseReleased(); }

    // Shows the surface: its 0xFFRRGGBB words as the RGBA bytes a canvas takes.
    void Painting() override {
        if (!owner_.HasCanvas()) return;
        TCanvas& canvas = owner_.Canvas();
        const size_t n = static_cast<size_t>(canvas.Width()) * static_cast<size_t>(canvas.Height());
        rgba_.resize(n * 4);
        const uint32_t* words = canvas.Bits();
        for (size_t i = 0; i < n; ++i) {
            const uint32_t w = words[i];
            rgba_[i * 4 + 0] = static_cast<uint8_t>(w >> 16);
            rgba_[i * 4 + 1] = static_cast<uint8_t>(w >> 8);
            rgba_[i * 4 + 2] = static_cast<uint8_t>(w);
            rgba_[i * 4 + 3] = 255;
        }
        ShowPixels(Id(), rgba_.data(), canvas.Width(), canvas.Height());
        canvas.MarkShown();
    }

private:
    TImage& owner_;
    std::vector<uint8_t> rgba_;
};

// The grid's texts stay in TStringGrid; the page draws the rows in view, asking for their texts
// (web_grid_cell), at the browser's next frame after a change.
class GridElement final : public Placed<NativeGrid> {
public:
    GridElement(int window, TStringGrid& owner) : Placed(DomKind::Grid, window), owner_(owner) {}

    void Configure(const TGridSettings& s) override {
        std::string names;
        for (size_t i = 0; i < s.columnNames.size(); ++i) names += (i ? "\n" : "") + s.columnNames[i];
        ConfigureGrid(Id(), s.colCount, s.rowCount, s.fixedCols, s.fixedRows, s.defaultColWidth, s.defaultRowHeight,
                      s.verticalScrollBar, s.horizontalScrollBar, names);
    }
    bool InvalidateColumn(int, int row) override {
        if (!RowInView(Id(), row)) return false;
        RequestPaint(Id());
        return true;
    }
    void Painting() override { owner_.Painting(); }
    const std::string* Cell(int col, int row) const override { return &owner_.Cell(col, row); }
    std::string RangeText(int left, int top, int right, int bottom) const override {
        return owner_.RangeText(left, top, right, bottom);
    }

private:
    TStringGrid& owner_;
};

}  // namespace

Element::Element(DomKind kind, int window) : id_(MakeElement(kind, window)) {
    auto& all = Elements();
    if (static_cast<size_t>(id_) >= all.size()) all.resize(static_cast<size_t>(id_) + 1, nullptr);
    all[static_cast<size_t>(id_)] = this;
}

Element::~Element() {
    Elements()[static_cast<size_t>(id_)] = nullptr;
    RemoveElement(id_);
}

Element* Element::Find(int id) {
    const auto& all = Elements();
    return id >= 0 && static_cast<size_t>(id) < all.size() ? all[static_cast<size_t>(id)] : nullptr;
}

int ElementOf(const TControl* control) { return dynamic_cast<const Element&>(control->Native()).Id(); }

std::unique_ptr<NativeButton> WebParent::MakeButton(TButton& owner) {
    return std::make_unique<ButtonElement>(window_, owner);
}
std::unique_ptr<NativeEdit> WebParent::MakeEdit(TEdit& owner) { return std::make_unique<EditElement>(window_, owner); }
std::unique_ptr<NativeStaticText> WebParent::MakeStaticText(TStaticText&) {
    return std::make_unique<StaticTextElement>(window_);
}
std::unique_ptr<NativeImage> WebParent::MakeImage(TImage& owner) {
    return std::make_unique<ImageElement>(window_, owner);
}
std::unique_ptr<NativeGrid> WebParent::MakeGrid(TStringGrid& owner) {
    return std::make_unique<GridElement>(window_, owner);
}

}  // namespace vcl::web

// ---- What the page calls --------------------------------------------------------------------

using vcl::web::Element;

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_click(int id) {
    if (Element* e = Element::Find(id)) e->Clicked();
}

EMSCRIPTEN_KEEPALIVE void web_changed(int id) {
    if (Element* e = Element::Find(id)) e->Changed();
}

// button: 0 left, 1 middle, 2 right, as the page numbers them; held: the keys and buttons held,
// one bit each, in THeld's order. Returns whether the element took the press (1) or not (0).
EMSCRIPTEN_KEEPALIVE int web_mouse_down(int id, int button, unsigned held, int x, int y) {
    const vcl::TMouseButton b = button == 2 ? vcl::mbRight : button == 1 ? vcl::mbMiddle : vcl::mbLeft;
    const vcl::THeld h{(held & 1) != 0, (held & 2) != 0,  (held & 4) != 0,
                       (held & 8) != 0, (held & 16) != 0, (held & 32) != 0};
    Element* e = Element::Find(id);
    return e && e->Pressed(b, vcl::ShiftStateOf(h), x, y) ? 1 : 0;
}

// The left button's hold on the element has ended.
EMSCRIPTEN_KEEPALIVE void web_mouse_released(int id) {
    if (Element* e = Element::Find(id)) e->Released();
}

// The page paints the element now.
EMSCRIPTEN_KEEPALIVE void web_paint(int id) {
    if (Element* e = Element::Find(id)) e->Painting();
}

// The text of a grid's cell, NUL-terminated, valid until the grid is next written.
EMSCRIPTEN_KEEPALIVE const char* web_grid_cell(int id, int col, int row) {
    const Element* e = Element::Find(id);
    const std::string* text = e ? e->Cell(col, row) : nullptr;
    return text ? text->c_str() : "";
}

// The selected range of a grid as Ctrl+C copies it, NUL-terminated, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_grid_range(int id, int left, int top, int right, int bottom) {
    static std::string text;
    const Element* e = Element::Find(id);
    text = e ? e->RangeText(left, top, right, bottom) : std::string();
    return text.c_str();
}

}  // extern "C"
