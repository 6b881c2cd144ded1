#pragma once
// The Win32 side of the controls: the child window behind each control, the client area a
// window's controls are made in, and the one pair of conversions between the program's UTF-8 texts
// and Windows' UTF-16. Only the Win32 backend and the tests that drive real windows include this.

#include "platform/controls.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

namespace vcl::win32 {

// UTF-8 to UTF-16; a byte that starts no valid UTF-8 sequence becomes U+FFFD.
std::wstring Widen(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view text);

// The toolkit's part of a control on Windows: its child window, which lives as long as this.
//
// What Windows tells the parent about a child (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR..., WM_DRAWITEM,
// WM_VSCROLL and WM_HSCROLL from a control) the window holding the controls hands to that child's
// ParentMessage. The window gives each control it adopts its font with WM_SETFONT; a control of a
// window class of its own keeps it and answers WM_GETFONT.
class NativeHandle {
public:
    NativeHandle() = default;
    NativeHandle(const NativeHandle&) = delete;
    NativeHandle& operator=(const NativeHandle&) = delete;
    virtual ~NativeHandle();

    HWND Handle() const { return hwnd_; }

    // A message the parent received about this control. Returns true, with the message's result
    // set, where the control handled it; false lets the parent's default handling run.
    virtual bool ParentMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The control behind a window made by Attach, or nullptr.
    static NativeHandle* FromHandle(HWND hwnd);
    // Hands a message the parent received to the control it is about, where it is about one of
    // ours; true, with the result set, where that control handled it.
    static bool DispatchToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    // Takes the new child window as this control's: FromHandle finds it, and it is destroyed
    // with this object.
    void Attach(HWND hwnd);

private:
    HWND hwnd_ = nullptr;
};

// A control's child window with the face F of its control: its place read and set on the window.
template <class F>
class ChildControl : public F, public NativeHandle {
public:
    TBounds Bounds() const override {
        RECT r;
        GetWindowRect(Handle(), &r);
        MapWindowPoints(HWND_DESKTOP, GetParent(Handle()), reinterpret_cast<POINT*>(&r), 2);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    void SetBounds(const TBounds& b) override {
        SetWindowPos(Handle(), nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

// Where controls are made: the client window that holds a window's controls.
class WindowParent final : public NativeParent {
public:
    explicit WindowParent(HWND hwnd) : hwnd_(hwnd) {}
    HWND Handle() const { return hwnd_; }

    std::unique_ptr<NativeButton> MakeButton(TButton& owner) override;
    std::unique_ptr<NativeEdit> MakeEdit(TEdit& owner) override;
    std::unique_ptr<NativeStaticText> MakeStaticText(TStaticText& owner) override;
    std::unique_ptr<NativeImage> MakeImage(TImage& owner) override;
    std::unique_ptr<NativeGrid> MakeGrid(TStringGrid& owner) override;

private:
    HWND hwnd_;
};

// The grid's window, made in the parent window (grid.cpp).
std::unique_ptr<NativeGrid> MakeGridWindow(HWND parent, TStringGrid& owner);

// The program's module, whose window classes the controls register.
HINSTANCE Instance();
// Registers a window class of the program's module for a control's child window: the arrow
// cursor, no background brush (procedure erases it), every message to procedure. False where
// the system refused it.
bool RegisterChildClass(const wchar_t* name, WNDPROC procedure);
// The child window behind a control.
HWND Handle(const TControl* control);

}  // namespace vcl::win32
