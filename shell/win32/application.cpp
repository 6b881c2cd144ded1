// The application on Win32: its message loop with the dialog manager's keyboard, the end of the
// loop, the title, the report box, and the start.

#include "shell/application.h"

#include "platform/win32/bridge.h"
#include "shell/main_routine.h"
#include "shell/win32/report_box.h"
#include "shell/win32/window.h"

namespace shell {

using vcl::win32::Narrow;
using vcl::win32::Widen;

std::string TApplication::Title() const {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return TitleFromPath(Narrow(path));
}

void TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    MSG msg;
    // A Terminate before the loop has posted its quit message already.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) win32::Dispatch(msg);
}

bool win32::Dispatch(const MSG& msg) {
    if (msg.message == WM_QUIT) return false;
    // Tab, Shift+Tab and the arrow keys move the focus through the main window's tab stops.
    const TForm* form = Application.MainForm();
    const HWND main = form ? Handle(form) : nullptr;
    if (main && (msg.hwnd == main || IsChild(main, msg.hwnd)) && IsDialogMessageW(main, const_cast<MSG*>(&msg)))
        return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void TApplication::Terminate() {
    terminated_ = true;
    // The loop ends when it reaches this message, after the handler that asked has returned.
    PostQuitMessage(0);
}

void TApplication::ReleaseMouse() {
    if (GetCapture()) ReleaseCapture();
}

void TApplication::ShowException(const std::string& message, size_t quoteBegin, size_t quoteEnd) {
    const HWND owner = mainForm_ ? win32::Handle(mainForm_) : nullptr;
    const std::wstring text = win32::ReportBoxText(message, quoteBegin, quoteEnd);
    // The owner takes no input while the box is shown, and has its focus back when it closes.
    MessageBoxW(owner, text.c_str(), Widen(Title()).c_str(), MB_OK | MB_ICONSTOP | (owner ? 0 : MB_TASKMODAL));
}

namespace {

class Win32Toolkit final : public Toolkit {};

}  // namespace

std::unique_ptr<Toolkit> StartToolkit(const char*) {
    win32::StartOnce();
    return std::make_unique<Win32Toolkit>();
}

}  // namespace shell
