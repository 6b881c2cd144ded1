#pragma once
// The main window: built from its layout table, owning its controls, calling the handlers its
// class publishes. A window class derives from TForm, declares its controls as fields and its
// handlers as methods, and names both in its constructor:
//
//     TForm1::TForm1() {
//         Field("EditA", EditA);
//         Publish("Button1Click", &TForm1::Button1Click);
//     }
//
// The window itself, as the toolkit shows it, is the backend's (shell/backend.h).

#include "platform/controls.h"
#include "shell/backend.h"
#include "shell/layout.h"
#include "shell/layout_rules.h"

#include <memory>
#include <string>
#include <vector>

namespace shell {

// What the screen offers, as the window measures it when it is built.
struct ScreenMetrics {
    int pixelsPerInch = 0;  // 0: ask the screen
    int textHeight = 0;     // 0: measure the window's font
};

class TForm : public vcl::TObject {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Builds the window and its controls from the table, resolves every field and binding, and
    // runs OnCreate. Throws LayoutError for a table that does not fit the class.
    void Build(const LayoutTable& layout, ScreenMetrics metrics = {});

    std::string Caption() const { return caption_; }
    // The width and height of the client area: the window's inside without frame and caption.
    int ClientWidth() const;
    int ClientHeight() const;

    // Shows the window, where it is not shown yet.
    void Show();
    bool Visible() const;

    vcl::TControl* FindControl(std::string_view name) const;
    // The controls that Tab visits, in tab order.
    std::vector<vcl::TControl*> TabStops() const;

    // The toolkit's window, for the backend and its tests.
    NativeWindow& Native() const { return *window_; }

protected:
    template <class C>
    void Field(std::string name, C*& slot) {
        face_.Field(std::move(name), slot);
    }

    template <class F>
    void Publish(std::string name, void (F::*method)(vcl::TObject*)) {
        face_.Publish(std::move(name), static_cast<F*>(this), method);
    }

    template <class F>
    void Publish(std::string name,
                 void (F::*method)(vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int32_t, int32_t)) {
        face_.Publish(std::move(name), static_cast<F*>(this), method);
    }

private:
    vcl::TControl& CreateControl(const Row& row);
    void Bind(vcl::TControl& control, const Binding& binding);

    ClassFace face_;
    std::string caption_;
    // The screen's pixels per inch that the window's font and its surfaces' fonts follow.
    int pixelsPerInch_ = 96;
    // Declared first, so it is destroyed after the controls in it.
    std::unique_ptr<NativeWindow> window_;
    std::vector<std::unique_ptr<vcl::TControl>> controls_;
};

}  // namespace shell
