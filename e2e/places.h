#pragma once
// Where a program's window puts its controls, read from the window's own layout table, so the
// tests click and read where the program itself places things.

#include "shell/layout.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <stdexcept>
#include <string>
#include <string_view>

namespace e2e {

// The rectangle the table gives a control, in client coordinates.
inline QRect Place(const shell::LayoutTable& layout, std::string_view control) {
    for (size_t i = 1; i < layout.size(); ++i) {
        const shell::Row& row = layout[i];
        if (row.control == control) return QRect(row.left, row.top, row.width, row.height);
    }
    throw std::invalid_argument("no control " + std::string(control) + " in the layout table");
}

// The middle of that rectangle: where a user clicks the control.
inline QPoint Middle(const shell::LayoutTable& layout, std::string_view control) {
    return Place(layout, control).center();
}

// The window's caption, its stored outer size, and its stored outer rectangle on the screen.
inline std::string Caption(const shell::LayoutTable& layout) { return std::string(layout.front().text); }
inline QSize StoredSize(const shell::LayoutTable& layout) { return QSize(layout.front().width, layout.front().height); }
inline QRect StoredRect(const shell::LayoutTable& layout) {
    return QRect(QPoint(layout.front().left, layout.front().top), StoredSize(layout));
}

}  // namespace e2e
