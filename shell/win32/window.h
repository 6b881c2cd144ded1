#pragma once
// The Win32 side of a window: the top-level window a form is shown in, for the Win32 backend and
// the tests that drive real windows.

#include "shell/form.h"

#include "platform/win32/bridge.h"

#include <memory>

namespace shell::win32 {

// A new top-level window for the form, hidden.
std::unique_ptr<NativeWindow> MakeWindow(TForm& form);
// The form's top-level window, which holds its controls.
HWND Handle(const TForm* form);
// The program's start: the system's accessibility (the DPI awareness is the manifest's). Done once,
// before the first window.
void StartOnce();
// Takes one message and dispatches it as the message loop does, the dialog manager's keys (Tab,
// Shift+Tab, the arrows) first; false where it was the quit message.
bool Dispatch(const MSG& msg);

}  // namespace shell::win32
