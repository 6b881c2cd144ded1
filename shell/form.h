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
// The window itself, as the toolkit shows it, is the backend's (shell/qt/ for Qt).

#include "platform/controls.h"
#include "shell/layout.h"
#include "shell/layout_rules.h"

#include <memory>
#include <string>
#include <vector>

namespace shell {

// Where a program's own icon lies among its resources.
inline constexpr const char* kProgramIconPath = ":/program/icon.png";

// What the screen offers, as the window measures it when it is built.
struct ScreenMetrics {
    int pixelsPerInch = 0;  // 0: ask the screen
    int textHeight = 0;     // 0: measure the window's font
};

class TForm;

// The toolkit's window behind a form: what building a window from its table asks of the toolkit.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    // Takes the window row's caption, colour and font and returns the height the font's text
    // measures (metrics.textHeight where that is given).
    virtual int Prepare(const Row& window, ScreenMetrics metrics) = 0;
    // The screen's pixels per inch that the window's font follows.
    virtual int PixelsPerInch() const = 0;
    // Where the controls are made.
    virtual vcl::NativeParent& Client() = 0;
    // Gives a new control the window's font and its name, and shows it.
    virtual void Adopt(vcl::TControl& control) = 0;
    // The client area's content reaches this far right and down; beyond the window it scrolls.
    virtual void SetContentSize(int right, int bottom) = 0;
    // The name a screen reader announces for the control.
    virtual void SetAccessibleName(vcl::TControl& control, std::string_view name) = 0;
    // The caption is announced as the field's label and names it.
    virtual void SetLabel(vcl::TStaticText& caption, vcl::TControl& field) = 0;
    // Tab and Shift+Tab follow these controls; the first of them takes the focus.
    virtual void SetTabChain(const std::vector<vcl::TControl*>& stops) = 0;
    // The outer position and size, frame included.
    virtual void Place(int left, int top, int width, int height) = 0;

    virtual std::string Caption() const = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual void Show() = 0;
    virtual bool Visible() const = 0;
};

// Made by the backend, for the form given.
std::unique_ptr<NativeWindow> MakeNativeWindow(TForm& form);

class TForm : public vcl::TObject {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Builds the window and its controls from the table, resolves every field and binding, and
    // runs OnCreate. Throws LayoutError for a table that does not fit the class.
    void Build(const LayoutTable& layout, ScreenMetrics metrics = {});

    std::string Caption() const;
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
    // Declared first, so it is destroyed after the controls in it.
    std::unique_ptr<NativeWindow> window_;
    std::vector<std::unique_ptr<vcl::TControl>> controls_;
};

}  // namespace shell
