/*
 * Compares the rows of a layout table with the fields and handlers a ClassFace holds, and works
 * out which caption names a field and which order Tab follows. CheckTable drives the comparison:
 * it looks handlers up through HandlerFor, tests them with EventFits and asks CaptionBeside about
 * edit fields that carry no name. Nothing is kept between calls, and a fault leaves as a
 * LayoutError.
 */
#include "shell/layout_rules.h"

#include <algorithm>
#include <set>

namespace shell {

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool IsCaption(Kind kind) { return kind == Kind::TStaticText || kind == Kind::TLabel; }

// The caption that stands beside a field: a static text or label ending at most this far left of
// the field, its middle within the field's height. The nearest one wins.
constexpr int kCaptionGap = 24;

// Whether the event, bound to a row of this kind, can call the handler.
bool EventFits(Kind kind, std::string_view event, const ClassFace::Handler& handler) {
    // The variant's alternative stands for the method's signature. Mouse events are settled first,
    // because the next line turns away every handler that is not a TNotifyEvent.
    if (event == "OnMouseDown") return kind == Kind::TImage && std::holds_alternative<vcl::TMouseEvent>(handler);
    if (!std::holds_alternative<vcl::TNotifyEvent>(handler)) return false;
    if (event == "OnClick") return kind == Kind::TButton;
    if (event == "OnChange") return kind == Kind::TEdit;
    return false;
}

}  // namespace

const ClassFace::Handler& ClassFace::HandlerFor(std::string_view control, const Binding& binding) const {
    const auto it = handlers_.find(binding.handler);
    if (it == handlers_.end()) {
        throw LayoutError("layout table: " + std::string(control) + "." + std::string(binding.event) + " names " +
                          Quoted(binding.handler) + ", which the window class does not publish");
    }
    // The reference points into the map, so it must not outlive this ClassFace.
    return it->second;
}

void CheckTable(const LayoutTable& layout, const ClassFace& face) {
    if (layout.empty() || layout.front().kind != Kind::TForm) {
        throw LayoutError("layout table: the first row must be the window");
    }
    const Row& window = layout.front();
    const std::string of = "layout table of " + std::string(window.control) + ": ";
    // Holds control names only: a control that shares the window's own name is not reported as a
    // duplicate.
    std::set<std::string_view> names;
    for (size_t i = 1; i < layout.size(); ++i) {
        const Row& row = layout[i];
        if (row.kind == Kind::TForm) throw LayoutError("layout table: only the first row may be a window");
        if (!names.insert(row.control).second)
            throw LayoutError("layout table: two controls named " + Quoted(row.control));
        for (const Binding& binding : row.events) {
            // HandlerFor runs first and throws for an unpublished name, so that fault is reported
            // before an event that does not fit.
            if (!EventFits(row.kind, binding.event, face.HandlerFor(row.control, binding))) {
                throw LayoutError("layout table: " + std::string(row.control) + " has no event " +
                                  Quoted(binding.event) + " that fits " + Quoted(binding.handler));
            }
        }
    }
    for (size_t i = 1; i < layout.size(); ++i) {
        const Row& row = layout[i];
        if (row.kind == Kind::TEdit && row.properties.name.empty() && !CaptionBeside(layout, row))
            throw LayoutError(of + Quoted(row.control) + " has no caption beside it and no name");
    }
    for (const ClassFace::FieldSlot& field : face.Fields()) {
        // The search skips the window's row; begin() + 1 is valid because an empty table was
        // refused above.
        const auto row =
            std::find_if(layout.begin() + 1, layout.end(), [&](const Row& r) { return r.control == field.name; });
        if (row == layout.end()) throw LayoutError(of + "no control " + Quoted(field.name));
        if (!field.accepts(row->kind))
            throw LayoutError(of + "control " + Quoted(field.name) + " is not of the kind its field declares");
    }
    // The window's bindings are checked apart from the controls', since EventFits accepts no event
    // for Kind::TForm.
    for (const Binding& binding : window.events) {
        if (binding.event != "OnCreate") throw LayoutError(of + "a window has no event " + Quoted(binding.event));
        if (!std::holds_alternative<vcl::TNotifyEvent>(face.HandlerFor(window.control, binding)))
            throw LayoutError("handler " + Quoted(binding.handler) + " does not fit OnCreate");
    }
}

const Row* CaptionBeside(const LayoutTable& layout, const Row& field) {
    const Row* best = nullptr;
    for (size_t i = 1; i < layout.size(); ++i) {
        const Row& c = layout[i];
        if (!IsCaption(c.kind) || c.text.empty()) continue;
        const int gap = field.left - (c.left + c.width);
        // A caption with top 12 and height 13 gives 37; a field with top 8 and height 21 reaches
        // from 16 to 58 when doubled, so the two stand on one line.
        const int middle2 = 2 * c.top + c.height;  // twice the middle, to stay in integers
        if (gap < 0 || gap > kCaptionGap || middle2 < 2 * field.top || middle2 > 2 * (field.top + field.height))
            continue;
        // The strict comparison keeps the earlier row when two captions are equally near.
        if (!best || gap < field.left - (best->left + best->width)) best = &c;
    }
    return best;
}

bool IsTabStop(Kind kind) { return kind == Kind::TButton || kind == Kind::TEdit || kind == Kind::TStringGrid; }

std::vector<size_t> TabSequence(const std::vector<TabPlace>& places) {
    std::vector<size_t> stops;
    for (size_t i = 0; i < places.size(); ++i) {
        // A row that sets no tab order has -1 and is left out here.
        if (places[i].tabStop && places[i].tabOrder >= 0) stops.push_back(i);
    }
    // Stability keeps equal orders in the order given: four tab stops with orders 2, -1, 0, 2 give
    // the indices 2, 0, 3.
    std::stable_sort(stops.begin(), stops.end(),
                     [&](size_t a, size_t b) { return places[a].tabOrder < places[b].tabOrder; });
    return stops;
}

}  // namespace shell
