// The controls on Win32: each control's child window, made in its window's client area. Buttons,
// fields and captions are the system's own classes, subclassed where their keyboard differs; the
// image is a window class of its own.

#include "platform/win32/bridge.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <memory>

namespace vcl::win32 {

namespace {

// Child window ids start above the dialog manager's own (IDOK, IDCANCEL ...), so the commands it
// sends for Enter and Escape never name a control.
int NextControlId() {
    static int next = 1000;
    return next++;
}

HWND MakeChild(HWND parent, const wchar_t* cls, DWORD style, DWORD exStyle = 0) {
    return CreateWindowExW(exStyle, cls, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())), Instance(), nullptr);
}

std::string WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), n + 1)));
    return Narrow(text);
}

bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Windows' screen readers (Narrator, NVDA) read a live region's new value when the program says it
// has changed, wherever the focus is: a control the program writes a result into becomes a polite
// one at its first result, and each result is told. MinGW's headers lack UI Automation's live
// setting property, which the system's accessibility takes as an annotation of the control.
constexpr GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;

// Tells the result the control now holds, where its window is shown; `live` says whether the
// control is a live region yet.
void TellResult(HWND hwnd, bool& live) {
    if (!IsWindowVisible(hwnd)) return;
    IAccPropServices* services = nullptr;
    if (!live && SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                            reinterpret_cast<void**>(&services)))) {
        VARIANT polite{};
        polite.vt = VT_I4;
        polite.lVal = kPolite;
        services->SetHwndProp(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite);
        services->Release();
    }
    live = true;
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

// A control whose system window class is subclassed: its messages reach Message first. The
// window's procedure is replaced by our own, which finds its control in the thread's table of
// controls; the common controls' subclassing would look its data up in a window property, a
// request to the window server (under Wine a round trip to its process) twice for every message.
template <class F>
class Subclassed : public ChildControl<F> {
public:
    // The system's procedure is back before the base destroys the window: the messages its
    // destruction sends must not reach Message once the derived control is gone.
    ~Subclassed() override {
        if (this->Handle() && previous_)
            SetWindowLongPtrW(this->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    }

protected:
    void Subclass(HWND hwnd) {
        this->Attach(hwnd);
        if (hwnd)
            previous_ = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }
    virtual LRESULT Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    // The system's own handling of a message.
    LRESULT DefSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return CallWindowProcW(previous_, hwnd, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<Subclassed*>(NativeHandle::FromHandle(hwnd));
        if (!self || !self->previous_) {
            const auto system = reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC));
            return CallWindowProcW(system, hwnd, message, wParam, lParam);
        }
        return self->Message(hwnd, message, wParam, lParam);
    }

    WNDPROC previous_ = nullptr;
};

class ButtonControl final : public Subclassed<NativeButton> {
public:
    ButtonControl(HWND parent, TButton& owner) : owner_(owner) {
        Subclass(MakeChild(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON));
    }

    void SetCaption(std::string_view caption) override { SetWindowTextW(Handle(), Widen(caption).c_str()); }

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
    void Click() { owner_.Click(); }
    TButton& owner_;
};

class EditControl final : public Subclassed<NativeEdit> {
public:
    EditControl(HWND parent, TEdit& owner) : owner_(owner) {
        Subclass(MakeChild(parent, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE));
        // A field has no length limit of its own.
        SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
    }

    std::string Text() const override { return WindowText(Handle()); }
    void SetText(std::string_view text) override {
        SetWindowTextW(Handle(), Widen(text).c_str());
        // A written value is shown from its first character, its sign included, however long it is.
        SendMessageW(Handle(), EM_SETSEL, 0, 0);
        SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
        TellResult(Handle(), live_);
    }

    bool ParentMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != WM_COMMAND || HIWORD(wParam) != EN_CHANGE) return false;
        owner_.Changed();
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
    bool live_ = false;  // a live region yet
    bool mousePress_ = false;
};

class StaticControl final : public ChildControl<NativeStaticText> {
public:
    explicit StaticControl(HWND parent) { Attach(MakeChild(parent, L"STATIC", SS_LEFT | SS_NOPREFIX)); }

    void SetCaption(std::string_view caption) override {
        SetWindowTextW(Handle(), Widen(caption).c_str());
        FitToText();
    }

private:
    // The control's size for its caption in its font, keeping its top-left corner.
    void FitToText() {
        const std::wstring text = Widen(WindowText(Handle()));
        // A memory DC of the screen measures as the window's own would, without asking the
        // window server for the window's visible region first.
        HDC dc = CreateCompatibleDC(nullptr);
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
        DeleteDC(dc);
        SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

constexpr wchar_t kImageClass[] = L"VclImage";

class ImageControl final : public ChildControl<NativeImage> {
public:
    ImageControl(HWND parent, TImage& owner) : owner_(owner) {
        static const bool registered = RegisterChildClass(kImageClass, &Procedure);
        (void)registered;
        Attach(MakeChild(parent, kImageClass, 0));
    }

    void Invalidate() override { InvalidateRect(Handle(), nullptr, FALSE); }
    void Repaint() override {
        InvalidateRect(Handle(), nullptr, FALSE);
        UpdateWindow(Handle());
    }
    // The text is the image's name, which its window text gives the system's accessibility; the
    // image never shows its window text.
    void TextDrawn(std::string_view text) override {
        SetWindowTextW(Handle(), Widen(text).c_str());
        TellResult(Handle(), live_);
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
            self->owner_.MouseReleased();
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
        const TShiftState shift = ShiftStateOf({.shift = (wParam & MK_SHIFT) != 0,
                                                .alt = KeyHeld(VK_MENU),
                                                .ctrl = (wParam & MK_CONTROL) != 0,
                                                .left = (wParam & MK_LBUTTON) != 0,
                                                .right = (wParam & MK_RBUTTON) != 0,
                                                .middle = (wParam & MK_MBUTTON) != 0});
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        RECT r;
        GetClientRect(Handle(), &r);
        // Presses from outside reach the window only while it holds the mouse: the capture lasts
        // from a press of the left button on it to that button's release.
        if (button == mbLeft && x >= 0 && y >= 0 && x < r.right && y < r.bottom) SetCapture(Handle());
        owner_.MousePressed(button, shift, x, y);
    }

    TImage& owner_;
    bool live_ = false;  // a live region yet
};

}  // namespace

std::unique_ptr<NativeButton> WindowParent::MakeButton(TButton& owner) {
    return std::make_unique<ButtonControl>(hwnd_, owner);
}
std::unique_ptr<NativeEdit> WindowParent::MakeEdit(TEdit& owner) { return std::make_unique<EditControl>(hwnd_, owner); }
std::unique_ptr<NativeStaticText> WindowParent::MakeStaticText(TStaticText&) {
    return std::make_unique<StaticControl>(hwnd_);
}
std::unique_ptr<NativeImage> WindowParent::MakeImage(TImage& owner) {
    return std::make_unique<ImageControl>(hwnd_, owner);
}
std::unique_ptr<NativeGrid> WindowParent::MakeGrid(TStringGrid& owner) { return MakeGridWindow(hwnd_, owner); }

}  // namespace vcl::win32
