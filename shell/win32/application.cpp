// The toolkit on Win32: the start, the windows, the message loop with the dialog manager's
// keyboard and the end of it, and the report box.

#include "shell/application.h"
#include "shell/backend.h"
#include "platform/win32/bridge.h"
#include "shell/win32/report_box.h"
#include "shell/win32/window.h"

namespace shell {

namespace win32 {

bool Dispatch(const MSG& msg) {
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

namespace {

class Win32Toolkit final : public NativeToolkit {
public:
    bool Start(const char*) override {
        StartOnce();
        return true;
    }

    std::unique_ptr<NativeWindow> MakeWindow(TForm& form) override { return win32::MakeWindow(form); }

    bool Run() override {
        MSG msg;
        // A Quit before the loop has posted its quit message already.
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
        return true;
    }

    // The loop ends when it reaches this message, after the handler that asked has returned.
    void Quit() override { PostQuitMessage(0); }

    void ShowReport(const TForm* owner, const std::string& title, const ReportParts& report) override {
        if (GetCapture()) ReleaseCapture();
        const HWND window = owner ? Handle(owner) : nullptr;
        // The owner takes no input while the box is shown, and has its focus back when it closes.
        MessageBoxW(window, ReportBoxText(report).c_str(), vcl::win32::Widen(title).c_str(),
                    MB_OK | MB_ICONSTOP | (window ? 0 : MB_TASKMODAL));
    }

    std::string ProgramPath() const override {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (n < path.size()) {
                path.resize(n);
                break;
            }
            path.resize(path.size() * 2);
        }
        return vcl::win32::Narrow(path);
    }

    void End(int) override {}
};

}  // namespace

}  // namespace win32

NativeToolkit& Backend() {
    static win32::Win32Toolkit toolkit;
    return toolkit;
}

}  // namespace shell
