// The controls on Win32: each control's child window, made in its window's client area, and the
// control's face implemented on it. Buttons, fields and captions are the system's own classes,
// subclassed where their keyboard differs; the image is a window class of its own.

#include "platform/controls.h"

#include "platform/win32/bridge.h"

#include <commctrl.h>
#include <windowsx.h>

#include <memory>

namespace vcl {

namespace {

using win32::Widen;

// Child window ids start above the dialog manager's own (IDOK, IDCANCEL ...), so the commands it
// sends for Enter and Escape never name a control.
int NextControlId() {
    static int next = 1000;
    return next++;
}

HWND MakeChild(NativeParent& parent, const wchar_t* cls, DWORD style, DWORD exStyle = 0) {
    return CreateWindowExW(exStyle, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent.Handle(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())), win32::Instance(), nullptr);
}

std::string WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), n + 1)));
    return win32::Narrow(text);
}

bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// A control whose system window class is subclassed: its messages reach Message first.
class Subclassed : public NativeHandle {
public:
    // The subclass goes before the base destroys the window: the messages its destruction sends
    // must not reach Message once the derived control is gone.
    ~Subclassed() override {
        if (Handle()) RemoveWindowSubclass(Handle(), &Procedure, 0);
    }

protected:
    void Subclass(HWND hwnd) {
        Attach(hwnd);
        SetWindowSubclass(hwnd, &Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    virtual LRESULT Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
        if (message == WM_NCDESTROY) {
            RemoveWindowSubclass(hwnd, &Procedure, 0);
            return DefSubclassProc(hwnd, message, wParam, lParam);
        }
        return reinterpret_cast<Subclassed*>(self)->Message(hwnd, message, wParam, lParam);
    }
};

class ButtonControl final : public Subclassed {
public:
    ButtonControl(NativeParent& parent, TButton& owner) : owner_(owner) {
        Subclass(MakeChild(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON));
    }

    bool ParentMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
        Click();
        result = 0;
        return true;
    }

protected:
    LRESULT Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        // Enter, the main one or the keypad's, presses the button while it has the focus, as the
        // space bar does; the dialog manager would otherwise take it for the window's default button.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (message == WM_GETDLGCODE && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTMESSAGE;
        if (message == WM_KEYDOWN && wParam == VK_RETURN) {
            if (!KeyHeld(VK_SHIFT) && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU)) Click();
            return 0;
        }
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }

private:
    void Click() {
        if (owner_.OnClick) owner_.OnClick(&owner_);
    }
    TButton& owner_;
};

class EditControl final : public Subclassed {
public:
    EditControl(NativeParent& parent, TEdit& owner) : owner_(owner) {
        Subclass(MakeChild(parent, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE));
        // A field has no length limit of its own.
        SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
    }

    bool ParentMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != WM_COMMAND || HIWORD(wParam) != EN_CHANGE) return false;
        if (owner_.OnChange) owner_.OnChange(&owner_);
        result = 0;
        return true;
    }

protected:
    LRESULT Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            // A mouse press places the cursor where it is; the focus it brings selects nothing.
            mousePress_ = true;
            const LRESULT r = DefSubclassProc(hwnd, message, wParam, lParam);
            mousePress_ = false;
            return r;
        }
        case WM_SETFOCUS: {
            // Focus that comes by the keyboard, at activation of the window or back from a
            // message box selects the whole text, so typing replaces it.
            const LRESULT r = DefSubclassProc(hwnd, message, wParam, lParam);
            if (!mousePress_) SendMessageW(hwnd, EM_SETSEL, 0, -1);
            return r;
        }
        case WM_KEYDOWN:
            // Ctrl+A selects the whole text, which the system's field does not do everywhere.
            if (wParam == 'A' && KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU)) {
                SendMessageW(hwnd, EM_SETSEL, 0, -1);
                return 0;
            }
            break;
        case WM_CHAR:
            // The control character Ctrl+A types is no text.
            if (wParam == 1) return 0;
            break;
        default:
            break;
        }
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }

private:
    TEdit& owner_;
    bool mousePress_ = false;
};

class StaticControl final : public NativeHandle {
public:
    explicit StaticControl(NativeParent& parent) { Attach(MakeChild(parent, L"STATIC", SS_LEFT | SS_NOPREFIX)); }

    // The control's size for its caption in its font, keeping its top-left corner.
    void FitToText() {
        const std::wstring text = Widen(WindowText(Handle()));
        HDC dc = GetDC(Handle());
        const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
        const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        RECT r{0, 0, 0, 0};
        if (text.empty()) {
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            r.bottom = tm.tmHeight;
        } else {
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                      DT_CALCRECT | DT_NOPREFIX | DT_LEFT | DT_EXPANDTABS);
        }
        if (old) SelectObject(dc, old);
        ReleaseDC(Handle(), dc);
        SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

constexpr wchar_t kImageClass[] = L"VclImage";

class ImageControl final : public NativeHandle {
public:
    ImageControl(NativeParent& parent, TImage& owner) : owner_(owner) {
        static const bool registered = win32::RegisterChildClass(kImageClass, &Procedure);
        (void)registered;
        Attach(MakeChild(parent, kImageClass, 0));
    }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<ImageControl*>(FromHandle(hwnd));
        if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
        switch (message) {
        case WM_ERASEBKGND: {
            // Where no surface is shown yet, the window's colour shows through.
            if (self->owner_.HasCanvas()) return 1;
            const auto dc = reinterpret_cast<HDC>(wParam);
            const auto brush = reinterpret_cast<HBRUSH>(
                SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC, wParam, reinterpret_cast<LPARAM>(hwnd)));
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(dc, &r, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (self->owner_.HasCanvas()) self->Paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            self->Press(message, wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            self->leftPressedHere_ = false;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    void Paint(HDC dc) {
        TCanvas& canvas = owner_.Canvas();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = canvas.Width();
        // Top-down rows, as the surface holds them; 0xFFRRGGBB words are the DIB's blue, green,
        // red bytes.
        info.bmiHeader.biHeight = -canvas.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(canvas.Width()), static_cast<DWORD>(canvas.Height()), 0, 0, 0,
                          static_cast<UINT>(canvas.Height()), canvas.Bits(), &info, DIB_RGB_COLORS);
        canvas.MarkShown();
    }

    void Press(UINT message, WPARAM wParam, LPARAM lParam) {
        const TMouseButton button = message == WM_LBUTTONDOWN ? mbLeft : message == WM_RBUTTONDOWN ? mbRight : mbMiddle;
        TShiftState shift = 0;
        if (wParam & MK_SHIFT) shift |= ssShift;
        if (KeyHeld(VK_MENU)) shift |= ssAlt;
        if (wParam & MK_CONTROL) shift |= ssCtrl;
        if (wParam & MK_LBUTTON) shift |= ssLeft;
        if (wParam & MK_RBUTTON) shift |= ssRight;
        if (wParam & MK_MBUTTON) shift |= ssMiddle;
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        RECT r;
        GetClientRect(Handle(), &r);
        const bool onImage = x >= 0 && y >= 0 && x < r.right && y < r.bottom;
        // Presses from outside reach the image only while the left button, pressed on it, is
        // held: the capture lasts from that press to the button's release.
        if (button == mbLeft && onImage) {
            SetCapture(Handle());
            leftPressedHere_ = true;
        }
        if (!onImage && !(leftPressedHere_ && (wParam & MK_LBUTTON))) return;
        if (owner_.OnMouseDown) owner_.OnMouseDown(&owner_, button, shift, x, y);
    }

    TImage& owner_;
    bool leftPressedHere_ = false;
};

template <class C>
C& NativeOf(const TControl& control) {
    return static_cast<C&>(control.Native());
}

RECT BoundsInParent(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

// ---- The controls' face -----------------------------------------------------------------------

int TControl::Left() const { return BoundsInParent(win32::Handle(this)).left; }
int TControl::Top() const { return BoundsInParent(win32::Handle(this)).top; }
int TControl::Width() const {
    const RECT r = BoundsInParent(win32::Handle(this));
    return r.right - r.left;
}
int TControl::Height() const {
    const RECT r = BoundsInParent(win32::Handle(this));
    return r.bottom - r.top;
}
void TControl::SetBounds(int left, int top, int width, int height) {
    SetWindowPos(win32::Handle(this), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

TButton::TButton(NativeParent& parent) : TControl(std::make_unique<ButtonControl>(parent, *this)) {}
std::string TButton::Caption() const { return WindowText(win32::Handle(this)); }
void TButton::SetCaption(std::string_view caption) { SetWindowTextW(win32::Handle(this), Widen(caption).c_str()); }

TEdit::TEdit(NativeParent& parent) : TControl(std::make_unique<EditControl>(parent, *this)) {}
std::string TEdit::Text() const { return WindowText(win32::Handle(this)); }
void TEdit::SetText(std::string_view text) {
    const HWND hwnd = win32::Handle(this);
    SetWindowTextW(hwnd, Widen(text).c_str());
    // A written value is shown from its first character, its sign included, however long it is.
    SendMessageW(hwnd, EM_SETSEL, 0, 0);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

TStaticText::TStaticText(NativeParent& parent) : TControl(std::make_unique<StaticControl>(parent)) {}
std::string TStaticText::Caption() const { return WindowText(win32::Handle(this)); }
void TStaticText::SetCaption(std::string_view caption) {
    SetWindowTextW(win32::Handle(this), Widen(caption).c_str());
    NativeOf<StaticControl>(*this).FitToText();
}

TImage::TImage(NativeParent& parent) : TControl(std::make_unique<ImageControl>(parent, *this)) {}

TCanvas& TImage::Canvas() {
    if (!canvas_) {
        const HWND hwnd = win32::Handle(this);
        RECT r;
        GetClientRect(hwnd, &r);
        canvas_ = std::make_unique<TCanvas>(r.right, r.bottom);
        canvas_->Font.PixelsPerInch = PixelsPerInch;
        canvas_->SetOnChange([hwnd] { InvalidateRect(hwnd, nullptr, FALSE); });
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return *canvas_;
}

void TImage::Repaint() {
    const HWND hwnd = win32::Handle(this);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

}  // namespace vcl
