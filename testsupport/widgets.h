#pragma once
// The Qt widget behind a control or a window, for tests and benchmarks that drive them with Qt's
// own input and read them with Qt's own calls.

#include "platform/controls.h"
#include "platform/qt/widgets.h"
#include "shell/form.h"
#include "shell/qt/window.h"

namespace testsupport {

inline QWidget* Q(const vcl::TControl* control) { return vcl::qt::Widget(control); }
inline QPushButton* Q(const vcl::TButton* button) { return vcl::qt::Widget(button); }
inline QLineEdit* Q(const vcl::TEdit* edit) { return vcl::qt::Widget(edit); }
inline QLabel* Q(const vcl::TStaticText* text) { return vcl::qt::Widget(text); }
inline QTableView* Q(const vcl::TStringGrid* grid) { return vcl::qt::Widget(grid); }
inline QWidget* Q(const shell::TForm* form) { return shell::qt::Widget(form); }

}  // namespace testsupport
