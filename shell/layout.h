#pragma once
// A window given as data: one row for the window, then one row per control in the order the
// window creates them, with the columns of the window's design table.

#include "platform/canvas.h"

#include <optional>
#include <string_view>
#include <vector>

namespace shell {

enum class Kind { TForm, TButton, TEdit, TStaticText, TLabel, TImage, TStringGrid };

struct Binding {
    std::string_view event;    // "OnClick", "OnChange", "OnMouseDown", "OnCreate"
    std::string_view handler;  // the name of a method the window class publishes
};

struct GridSettings {
    int colCount = 5;
    int rowCount = 5;
    int fixedRows = 1;
    int defaultColWidth = 64;
    int defaultRowHeight = 24;
    bool verticalScrollBarOnly = false;
    // What each column holds, for a screen reader; the grid shows no header.
    std::vector<std::string_view> columnNames;
};

// The "Other" column: what a row sets beyond the defaults.
struct Other {
    int tabOrder = -1;
    vcl::TColor color = vcl::clBtnFace;
    bool visible = false;
    // The window's font: height in pixels (negative: without internal leading) and name.
    int fontHeight = -11;
    std::string_view fontName = "MS Sans Serif";
    int pixelsPerInch = 96;
    int textHeight = 13;
    std::optional<GridSettings> grid;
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
    Other other;
    std::vector<Binding> events;
};

// The first row is the window; the rest are its controls.
using LayoutTable = std::vector<Row>;

}  // namespace shell
