#include "shell/form.h"

#include "shell/application.h"
#include "shell/scaling.h"

#include <algorithm>
#include <variant>

namespace shell {

using namespace vcl;

TForm::TForm() : window_(Backend().MakeWindow(*this)) {}

TForm::~TForm() {
    // The controls go before the window they stand in.
    controls_.clear();
    if (Application.MainForm() == this) Application.Reset();
}

int TForm::ClientWidth() const { return window_->ClientSize().cx; }
int TForm::ClientHeight() const { return window_->ClientSize().cy; }
void TForm::Show() { window_->Show(); }
bool TForm::Visible() const { return window_->Visible(); }

void TForm::Build(const LayoutTable& layout, ScreenMetrics metrics) {
    CheckTable(layout, face_);
    const Row& window = layout.front();

    // The font follows the screen's pixels per inch; where its text then measures other than the
    // stored height, every control's edges are scaled by that ratio.
    pixelsPerInch_ = FollowedPixelsPerInch(metrics.pixelsPerInch, window_->ScreenPixelsPerInch());
    caption_ = window.text;
    int measured = window_->Prepare(window, pixelsPerInch_);
    if (metrics.textHeight > 0) measured = metrics.textHeight;
    int contentRight = 0;
    int contentBottom = 0;
    for (size_t i = 1; i < layout.size(); ++i) {
        const Row& row = layout[i];
        TControl& control = CreateControl(row);
        const Bounds b =
            ScaleBounds({row.left, row.top, row.width, row.height}, measured, window.properties.textHeight);
        control.SetBounds(b.left, b.top, b.width, b.height);
        if (row.kind == Kind::TStaticText || row.kind == Kind::TLabel) {
            // Captions size themselves to their text, keeping their top-left corner.
            static_cast<TStaticText&>(control).SetCaption(row.text);
        }
        contentRight = std::max(contentRight, control.Left() + control.Width());
        contentBottom = std::max(contentBottom, control.Top() + control.Height());
        for (const Binding& binding : row.events) Bind(control, binding);
    }
    window_->SetContentSize(contentRight, contentBottom);

    // Every control gets a name a screen reader can announce: the table's name where it gives
    // one, else for an edit field the caption beside it.
    for (size_t i = 1; i < layout.size(); ++i) {
        const Row& row = layout[i];
        TControl& control = *FindControl(row.control);
        if (!row.properties.name.empty()) {
            window_->SetAccessibleName(control, row.properties.name);
        } else if (row.kind == Kind::TEdit) {
            const Row* caption = CaptionBeside(layout, row);
            window_->SetLabel(static_cast<TStaticText&>(*FindControl(caption->control)), control);
        }
    }
    for (const ClassFace::FieldSlot& field : face_.Fields()) field.assign(FindControl(field.name));

    window_->SetTabChain(TabStops());
    // Outer position and size as stored; the client area is what the frame leaves of it.
    window_->Place(window.left, window.top, window.width, window.height);

    for (const Binding& binding : window.events) {
        const TNotifyEvent handler = std::get<TNotifyEvent>(face_.HandlerFor(window.control, binding));
        Application.Guard([&] { handler(this); });
    }
    if (window.properties.visible) window_->Show();
}

TControl& TForm::CreateControl(const Row& row) {
    NativeParent& parent = window_->Client();
    std::unique_ptr<TControl> control;
    switch (row.kind) {
    case Kind::TButton: {
        auto b = std::make_unique<TButton>(parent);
        b->SetCaption(row.text);
        control = std::move(b);
        break;
    }
    case Kind::TEdit: {
        auto e = std::make_unique<TEdit>(parent);
        // The stored text is set before any handler is attached, so it calls none.
        e->SetText(row.text);
        control = std::move(e);
        break;
    }
    case Kind::TStaticText:
        control = std::make_unique<TStaticText>(parent);
        break;
    case Kind::TLabel:
        control = std::make_unique<TLabel>(parent);
        break;
    case Kind::TImage: {
        auto image = std::make_unique<TImage>(parent);
        // Text on the surface follows the same screen resolution as the window's text.
        image->PixelsPerInch = pixelsPerInch_;
        control = std::move(image);
        break;
    }
    case Kind::TStringGrid: {
        auto g = std::make_unique<TStringGrid>(parent);
        if (row.properties.grid) g->Configure(*row.properties.grid);
        control = std::move(g);
        break;
    }
    case Kind::TForm:
        break;
    }
    control->Name = std::string(row.control);
    control->TabOrder = row.properties.tabOrder;
    window_->Adopt(*control);
    controls_.push_back(std::move(control));
    return *controls_.back();
}

void TForm::Bind(TControl& control, const Binding& binding) {
    const ClassFace::Handler& handler = face_.HandlerFor(control.Name, binding);
    // Every handler runs through the application's guard: an exception never leaves it. The table
    // has been checked, so the event fits its control and the handler.
    if (binding.event == "OnMouseDown") {
        static_cast<TImage&>(control).OnMouseDown = [h = std::get<TMouseEvent>(handler)](
                                                        TObject* s, TMouseButton b, TShiftState sh, int32_t x,
                                                        int32_t y) { Application.Guard([&] { h(s, b, sh, x, y); }); };
        return;
    }
    TNotifyEvent guarded = [h = std::get<TNotifyEvent>(handler)](TObject* s) { Application.Guard([&] { h(s); }); };
    if (binding.event == "OnClick")
        static_cast<TButton&>(control).OnClick = std::move(guarded);
    else
        static_cast<TEdit&>(control).OnChange = std::move(guarded);
}

TControl* TForm::FindControl(std::string_view name) const {
    for (const auto& c : controls_) {
        if (c->Name == name) return c.get();
    }
    return nullptr;
}

std::vector<TControl*> TForm::TabStops() const {
    std::vector<TabPlace> places;
    for (const auto& c : controls_) places.push_back({c->TabStop(), c->TabOrder});
    std::vector<TControl*> stops;
    for (size_t i : TabSequence(places)) stops.push_back(controls_[i].get());
    return stops;
}

}  // namespace shell
