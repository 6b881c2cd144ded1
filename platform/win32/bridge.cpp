// The child windows behind the controls, and the text conversions between UTF-8 and UTF-16.

#include "platform/win32/bridge.h"

#include <unordered_map>

namespace vcl::win32 {

std::wstring Widen(std::string_view text) {
    // A length of zero makes the system call fail, so empty text returns before it.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // This first call only measures, and the second fills a string of that size. With the length
    // passed explicitly, no terminator is needed or counted: the two bytes of "č" give n = 1.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The last two arguments must stay null, since the call fails for CP_UTF8 if either is set.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), n, nullptr, nullptr);
    return narrow;
}

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

bool RegisterChildClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    // Registering a name the module already has fails too, so a class is registered once and not
    // per control.
    return RegisterClassExW(&wc) != 0;
}

HWND Handle(const TControl* control) { return dynamic_cast<NativeHandle&>(control->Native()).Handle(); }

namespace {

// What leads from a child window to its control. A window property would do the same, but each
// reading of one asks the window server (under Wine a round trip to its process), and the parent
// looks the control up for every message about a child, as each caption's colour while painting.
// A window's messages come on the thread that made it, so each thread keeps its own.
std::unordered_map<HWND, NativeHandle*>& Controls() {
    thread_local std::unordered_map<HWND, NativeHandle*> controls;
    return controls;
}

// The child window a message to the parent is about, where it names one.
HWND ChildOf(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_VSCROLL:
    case WM_HSCROLL:
        // Null for a menu command or the window's own scroll bar, which FromHandle turns into no
        // control.
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM:
        return lParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    default:
        (void)wParam;
        return nullptr;
    }
}

}  // namespace

NativeHandle::~NativeHandle() {
    if (hwnd_) {
        Controls().erase(hwnd_);
        DestroyWindow(hwnd_);
    }
}

bool NativeHandle::ParentMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void NativeHandle::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    if (hwnd_) Controls()[hwnd_] = this;
}

NativeHandle* NativeHandle::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    const auto found = Controls().find(hwnd);
    return found != Controls().end() ? found->second : nullptr;
}

bool NativeHandle::DispatchToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    NativeHandle* control = FromHandle(ChildOf(message, wParam, lParam));
    return control && control->ParentMessage(message, wParam, lParam, result);
}

}  // namespace vcl::win32
