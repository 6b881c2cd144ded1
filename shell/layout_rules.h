#pragma once
// What a layout table must hold to fit its window class, and the rules every toolkit builds a
// window by: which caption names a field, and which controls Tab visits in which order. Nothing
// here needs a window toolkit.

#include "platform/controls.h"
#include "shell/layout.h"

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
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

// Whether a field declared as C* can hold the control a row of this kind makes.
template <class C>
bool FieldAccepts(Kind kind) {
    switch (kind) {
    case Kind::TButton:
        return std::is_base_of_v<C, vcl::TButton>;
    case Kind::TEdit:
        return std::is_base_of_v<C, vcl::TEdit>;
    case Kind::TStaticText:
        return std::is_base_of_v<C, vcl::TStaticText>;
    case Kind::TLabel:
        return std::is_base_of_v<C, vcl::TLabel>;
    case Kind::TImage:
        return std::is_base_of_v<C, vcl::TImage>;
    case Kind::TStringGrid:
        return std::is_base_of_v<C, vcl::TStringGrid>;
    case Kind::TForm:
        break;
    }
    return false;
}

// What a window class declares: its fields, by name, and the handlers it publishes.
class ClassFace {
public:
    using Handler = std::variant<vcl::TNotifyEvent, vcl::TMouseEvent>;
    struct FieldSlot {
        std::string name;
        bool (*accepts)(Kind);
        std::function<void(vcl::TControl*)> assign;
    };

    template <class C>
    void Field(std::string name, C*& slot) {
        fields_.push_back(
            {std::move(name), &FieldAccepts<C>, [&slot](vcl::TControl* c) { slot = dynamic_cast<C*>(c); }});
    }

    template <class F>
    void Publish(std::string name, F* object, void (F::*method)(vcl::TObject*)) {
        handlers_[std::move(name)] =
            vcl::TNotifyEvent([object, method](vcl::TObject* sender) { (object->*method)(sender); });
    }

    template <class F>
    void Publish(std::string name, F* object,
                 void (F::*method)(vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int32_t, int32_t)) {
        handlers_[std::move(name)] =
            vcl::TMouseEvent([object, method](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int32_t x,
                                              int32_t y) { (object->*method)(s, b, sh, x, y); });
    }

    const std::vector<FieldSlot>& Fields() const { return fields_; }
    // The handler of that name; throws LayoutError, naming the control and event that bind it,
    // where the class publishes none.
    const Handler& HandlerFor(std::string_view control, const Binding& binding) const;

private:
    std::vector<FieldSlot> fields_;
    std::map<std::string, Handler, std::less<>> handlers_;
};

// Throws LayoutError, with a message that names the fault, at the first thing in the table that
// does not fit the class; a table that passes builds without one.
void CheckTable(const LayoutTable& layout, const ClassFace& face);

// The caption that names an edit field: a static text or label ending at most 24 pixels left of
// the field, its middle within the field's height; the nearest one, or none.
const Row* CaptionBeside(const LayoutTable& layout, const Row& field);

// Whether Tab stops on a control of this kind: a button, an edit field or a grid.
bool IsTabStop(Kind kind);

// One control as Tab sees it.
struct TabPlace {
    bool tabStop;
    int tabOrder;
};
// The places Tab visits, as indices into places, in tab order: the tab stops with a tab order of
// 0 or more, by their order, equal orders as they are given.
std::vector<size_t> TabSequence(const std::vector<TabPlace>& places);

}  // namespace shell
