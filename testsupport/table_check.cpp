/*
 * Checks a built window against the layout table that describes it, stopping at the first mismatch
 * with a message that names the control. The first row is the window and each later one a control;
 * the loop over them also gathers the tab stops, which are then walked with real Tab presses.
 * Everything the controls cannot tell themselves is asked through the Driver. The window must be
 * active and its focus untouched when the check starts, since the first stop is expected to have
 * it.
 */
#include "testsupport/driver.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

bool OfKind(vcl::TControl* control, shell::Kind kind) {
    switch (kind) {
    case shell::Kind::TButton:
        return dynamic_cast<vcl::TButton*>(control) != nullptr;
    case shell::Kind::TEdit:
        return dynamic_cast<vcl::TEdit*>(control) != nullptr;
    case shell::Kind::TStaticText:
        // A label can pass the cast to TStaticText as well, so it is ruled out here; otherwise a
        // label built for a static text row would go unnoticed.
        return dynamic_cast<vcl::TStaticText*>(control) != nullptr && dynamic_cast<vcl::TLabel*>(control) == nullptr;
    case shell::Kind::TLabel:
        return dynamic_cast<vcl::TLabel*>(control) != nullptr;
    case shell::Kind::TImage:
        return dynamic_cast<vcl::TImage*>(control) != nullptr;
    case shell::Kind::TStringGrid:
        return dynamic_cast<vcl::TStringGrid*>(control) != nullptr;
    // Only the table's first row may be a window, and that one is never looked up as a control, so
    // a window row further down fails.
    case shell::Kind::TForm:
        return false;
    }
    return false;
}

// Kinds without a text, such as images and grids, give an empty string, so their rows must leave
// the text empty to pass.
std::string TextOf(vcl::TControl* control) {
    if (auto* b = dynamic_cast<vcl::TButton*>(control)) return b->Caption();
    if (auto* e = dynamic_cast<vcl::TEdit*>(control)) return e->Text();
    if (auto* s = dynamic_cast<vcl::TStaticText*>(control)) return s->Caption();
    return "";
}

}  // namespace

::testing::AssertionResult BuiltAsTableSays(Driver& ui, shell::TForm& form, const shell::LayoutTable& layout) {
    auto fail = [] { return ::testing::AssertionFailure(); };
    // The emptiness test comes first because front() on an empty table is undefined. It also keeps
    // layout.size() - 1 below from wrapping around.
    if (layout.empty() || layout.front().kind != shell::Kind::TForm) return fail() << "the table has no window row";
    const shell::Row& window = layout.front();
    if (form.Caption() != window.text)
        return fail() << "caption \"" << form.Caption() << "\", not \"" << window.text << "\"";
    const Area outer = ui.Outer(form);
    if (outer.width != window.width || outer.height != window.height) {
        return fail() << "outer size " << outer.width << "x" << outer.height << ", not " << window.width << "x"
                      << window.height;
    }

    // Every control the window's client area shows is a row's.
    const int built = ui.ControlsShown(form);
    // The loop below finds only controls that have a row, so an extra one shows up in this count
    // alone: a table of four rows allows three controls.
    if (built != static_cast<int>(layout.size()) - 1)
        return fail() << built << " controls built for " << layout.size() - 1 << " rows";

    std::vector<std::pair<int, vcl::TControl*>> stops;
    for (size_t i = 1; i < layout.size(); ++i) {
        const shell::Row& row = layout[i];
        const std::string name(row.control);
        vcl::TControl* c = form.FindControl(row.control);
        if (!c) return fail() << "no control " << name;
        if (!OfKind(c, row.kind)) return fail() << name << " is not of its row's kind";
        // These two kinds are excused from the width and height comparison, but their position
        // must still match.
        const bool sizesItself = row.kind == shell::Kind::TStaticText || row.kind == shell::Kind::TLabel;
        if (c->Left() != row.left || c->Top() != row.top ||
            (!sizesItself && (c->Width() != row.width || c->Height() != row.height))) {
            return fail() << name << " at " << c->Left() << "," << c->Top() << " size " << c->Width() << "x"
                          << c->Height() << ", not " << row.left << "," << row.top << " size " << row.width << "x"
                          << row.height;
        }
        if (TextOf(c) != row.text)
            return fail() << name << " shows \"" << TextOf(c) << "\", not \"" << row.text << "\"";
        if (c->TabOrder != row.properties.tabOrder)
            return fail() << name << " has tab order " << c->TabOrder << ", not " << row.properties.tabOrder;
        // Skipped where the row gives no name or the driver cannot tell what a reader hears, so an
        // unset name is not checked.
        if (!row.properties.name.empty() && ui.TellsReaders()) {
            const std::string heard = ui.Announce(*c).name;
            if (heard != row.properties.name)
                return fail() << name << " is announced as \"" << heard << "\", not \"" << row.properties.name << "\"";
        }
        if (auto* grid = dynamic_cast<vcl::TStringGrid*>(c); grid && row.properties.grid) {
            const vcl::TStringGrid::Settings& shape = *row.properties.grid;
            if (grid->ColCount() != shape.colCount || grid->RowCount() != shape.rowCount)
                return fail() << name << " has " << grid->ColCount() << " columns and " << grid->RowCount() << " rows";
            // ColumnNames stands last so that short-circuiting keeps it from being called on a
            // driver that cannot announce tables.
            if (!shape.columnNames.empty() && ui.TellsReaders() && ui.TellsRole(Role::Table) &&
                ui.ColumnNames(*grid) != shape.columnNames)
                return fail() << name << "'s columns are not announced by the names its row gives";
        }
        // A negative tab order, or a control that is no tab stop, keeps it out of the walk; its
        // order was still compared above.
        if (c->TabStop() && row.properties.tabOrder >= 0) stops.push_back({row.properties.tabOrder, c});
    }

    // The first stop by tab order has the focus as the window opens; Tab from each stop reaches
    // the next by tab order, and from the last the first.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Must come before the walk, which moves the focus itself and would hide where it was at the
    // start.
    if (!stops.empty() && !ui.HasFocus(*stops.front().second))
        return fail() << stops.front().second->Name << ", the first tab stop, has no focus";
    // The modulo closes the ring: with three stops, the last has i = 2 and (2 + 1) % 3 = 0, the
    // first. A single stop has no other to go to, so it is not walked.
    for (size_t i = 0; stops.size() > 1 && i < stops.size(); ++i) {
        vcl::TControl* from = stops[i].second;
        vcl::TControl* to = stops[(i + 1) % stops.size()].second;
        // The focus is set afresh for each step, so every Tab is tested from a known start rather
        // than from where the last one ended.
        ui.Focus(*from);
        ui.Press(Key::Tab);
        if (!ui.HasFocus(*to)) {
            // Stays "nothing" also when the focus is on a widget that is not among the stops.
            std::string reached = "nothing";
            for (const auto& [order, stop] : stops)
                if (ui.HasFocus(*stop)) reached = stop->Name;
            return fail() << "Tab from " << from->Name << " goes to " << reached << ", not " << to->Name;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
