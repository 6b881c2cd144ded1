#pragma once
// The browser's side of the controls (platform/backend.h says what it does): the element of the
// page behind each control, known by its number, and the client area of a window as the parent
// the controls are made in. Only the browser backend includes this.

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/web/dom.h"

#include <memory>
#include <string>

namespace vcl::web {

// An element of the page, and what the page tells it: each event the page sends reaches the
// element it names (the web_* functions of controls.cpp).
class Element {
public:
    Element(DomKind kind, int window);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    int Id() const { return id_; }

    virtual void Clicked() {}
    virtual void Changed() {}
    // Whether the element took the press.
    virtual bool Pressed(TMouseButton, TShiftState, int32_t, int32_t) { return false; }
    virtual void Released() {}
    virtual void Painting() {}
    // The text of a cell, and of a range of cells as Ctrl+C copies it, for a grid.
    virtual const std::string* Cell(int, int) const { return nullptr; }
    virtual std::string RangeText(int, int, int, int) const { return {}; }

    // The element with the number given, or nullptr once it is gone.
    static Element* Find(int id);

protected:
    TBounds bounds_;

private:
    int id_;
};

// A control's toolkit part: the duties of its kind (Base) on an element of the page.
template <class Base>
class Placed : public Base, public Element {
public:
    using Element::Element;
    TBounds Bounds() const override { return bounds_; }
    void SetBounds(const TBounds& b) override {
        bounds_ = b;
        SetElementBounds(Id(), b.left, b.top, b.width, b.height);
    }
};

// The element behind a control.
int ElementOf(const TControl* control);

// Where controls are made: the client area of the window with the number given.
class WebParent final : public NativeParent {
public:
    explicit WebParent(int window) : window_(window) {}
    std::unique_ptr<NativeButton> MakeButton(TButton& owner) override;
    std::unique_ptr<NativeEdit> MakeEdit(TEdit& owner) override;
    std::unique_ptr<NativeStaticText> MakeStaticText(TStaticText& owner) override;
    std::unique_ptr<NativeImage> MakeImage(TImage& owner) override;
    std::unique_ptr<NativeGrid> MakeGrid(TStringGrid& owner) override;

private:
    int window_;
};

}  // namespace vcl::web
