#pragma once
// A window given as data: one row for the window, then one row per control in the order the
// window creates them.

#include "platform/canvas.h"
#include "platform/controls.h"

#include <optional>
#include <string_view>
#include <vector>

namespace shell {

enum class Kind { TForm, TButton, TEdit, TStaticText, TLabel, TImage, TStringGrid };

struct Binding {
    std::string_view event;    // "OnClick", "OnChange", "OnMouseDown", "OnCreate"
    std::string_view handler;  // the name of a method the window class publishes
};

// What a row sets beyond its position, size and text; every member has the value a row that
// names nothing gets.
struct Properties {
    int tabOrder = -1;
    vcl::TColor color = vcl::clBtnFace;
    bool visible = false;
    // The window's font: height in pixels (negative: without internal leading) and name.
    int fontHeight = -11;
    std::string_view fontName = "MS Sans Serif";
    int pixelsPerInch = 96;
    int textHeight = 13;
    // A grid's shape; a grid whose row sets none keeps the grid's own defaults.
    std::optional<vcl::TStringGrid::Settings> grid;
    // The name a screen reader gives the control where no caption stands beside it. An edit field
    // without one is named by the static text or label just to its left on the same line.
    std::string_view name;
};

struct Row {
    std::string_view control;  // the window object, or the control and its field's name
    Kind kind;
    int left;
    int top;
    int width;
    int height;
    std::string_view text;  // "" where the control shows no text
    Properties properties;
    std::vector<Binding> events;
};

// The first row is the window; the rest are its controls.
using LayoutTable = std::vector<Row>;

}  // namespace shell
