#pragma once
// The main window: built from its layout table, owning its controls, calling the handlers its
// class publishes. A window class derives from TForm, declares its controls as fields and its
// handlers as methods, and names both in its constructor:
//
//     TForm1::TForm1() {
//         Field("EditA", EditA);
//         Publish("Button1Click", &TForm1::Button1Click);
//     }

#include "platform/controls.h"
#include "shell/layout.h"

#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace shell {

// A table that does not fit its window class: its first row is no window, two rows share a name,
// a field of the class has no row of its kind, a binding names a handler the class does not
// publish or an event its control does not have, or an edit field has no name.
class LayoutError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Where a program's own icon lies among its resources.
inline constexpr const char* kProgramIconPath = ":/program/icon.png";

// What the screen offers, as the window measures it when it is built.
struct ScreenMetrics {
    int pixelsPerInch = 0;  // 0: ask the screen
    int textHeight = 0;     // 0: measure the window's font
};

class TForm : public QWidget, public vcl::TObject {
public:
    TForm();
    ~TForm() override;

    // Builds the window and its controls from the table, resolves every field and binding, and
    // runs OnCreate. Throws LayoutError for a table that does not fit the class.
    void Build(const LayoutTable& layout, ScreenMetrics metrics = {});

    std::string Caption() const { return windowTitle().toStdString(); }
    // The width and height of the client area: the window's inside without frame and caption.
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }

    vcl::TControl* FindControl(std::string_view name) const;
    // The controls that Tab visits, in tab order.
    std::vector<vcl::TControl*> TabStops() const;
    QScrollArea* Scroller() const { return scroll_; }

protected:
    template <class C>
    void Field(std::string name, C*& slot) {
        fields_.push_back({std::move(name), [&slot](vcl::TControl* c) {
                               slot = dynamic_cast<C*>(c);
                               return slot != nullptr;
                           }});
    }

    template <class F>
    void Publish(std::string name, void (F::*method)(vcl::TObject*)) {
        handlers_[std::move(name)] =
            vcl::TNotifyEvent([this, method](vcl::TObject* sender) { (static_cast<F*>(this)->*method)(sender); });
    }

    template <class F>
    void Publish(std::string name,
                 void (F::*method)(vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int32_t, int32_t)) {
        handlers_[std::move(name)] =
            vcl::TMouseEvent([this, method](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int32_t x,
                                            int32_t y) { (static_cast<F*>(this)->*method)(s, b, sh, x, y); });
    }

    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    using Handler = std::variant<vcl::TNotifyEvent, vcl::TMouseEvent>;
    struct FieldSlot {
        std::string name;
        std::function<bool(vcl::TControl*)> assign;
    };

    vcl::TControl* CreateControl(const Row& row, const QFont& font);
    void Bind(vcl::TControl* control, const Binding& binding);
    // Gives every control a name a screen reader can announce: the table's name where it gives
    // one, else for an edit field the caption beside it. Throws LayoutError for a nameless field.
    void NameControls(const LayoutTable& layout);
    const Handler& HandlerNamed(std::string_view control, const Binding& binding) const;
    class FrameWatch;
    // Gives the client area what the stored outer size leaves inside the frame, once it is known.
    void FitOuterSize();

    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    std::vector<vcl::TControl*> controls_;
    std::vector<FieldSlot> fields_;
    std::map<std::string, Handler, std::less<>> handlers_;
    int pixelsPerInch_ = 96;
    int outerWidth_ = 0;
    int outerHeight_ = 0;
    bool framed_ = false;
    std::unique_ptr<FrameWatch> frameWatch_;
};

}  // namespace shell
