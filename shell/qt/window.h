#pragma once
// The Qt side of a window: the widget a form is shown in, for the Qt backend and the tests that
// drive real widgets.

#include "shell/form.h"

#include <QScrollArea>
#include <QWidget>

#include <memory>

namespace shell::qt {

// A new window's widget for the form, hidden.
std::unique_ptr<NativeWindow> MakeWindow(TForm& form);

// The window's widget.
QWidget* Widget(const TForm* form);
// The client area, which scrolls when it is smaller than the controls need.
QScrollArea* Scroller(const TForm* form);

}  // namespace shell::qt
