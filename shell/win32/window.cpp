// The Win32 window behind a form: a top-level window of a class named after the form's class, at
// its stored outer rectangle, holding the controls in its client area, which scrolls where they
// do not fit; the controls' font, the tab order, names for a screen reader, and the focus given
// back to the control that had it when the window is activated again.

#include "shell/win32/window.h"

#include "platform/win32/bridge.h"
#include "shell/application.h"

#include <commctrl.h>
#include <cxxabi.h>
#include <initguid.h>
#include <oleacc.h>

#include <algorithm>
#include <initializer_list>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

namespace shell::win32 {

using namespace vcl;
using vcl::win32::NativeHandle;
using vcl::win32::Widen;
using vcl::win32::WindowParent;

namespace {

// The window class's name: the form's class without its namespace, as in "TForm1".
std::wstring ClassNameOf(const TForm& form) {
    const char* mangled = typeid(form).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    const size_t colon = name.rfind("::");
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return Widen(name);
}

// A colour of the table as Windows paints it: a system colour from the running system's scheme.
COLORREF ToColorRef(TColor color) {
    if ((color & 0xFF000000u) != 0) return GetSysColor(static_cast<int>(color & 0xFFu));
    return RGB(GetRValue(color), GetGValue(color), GetBValue(color));
}

// How the first window shows: maximised where the program was started maximised, minimised where
// it was started minimised (without activation), else as its table gives.
int StartShowCommand() {
    STARTUPINFOW start{};
    start.cb = sizeof start;
    GetStartupInfoW(&start);
    if (!(start.dwFlags & STARTF_USESHOWWINDOW)) return SW_SHOWNORMAL;
    switch (start.wShowWindow) {
    case SW_SHOWMAXIMIZED:
        return SW_SHOWMAXIMIZED;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        return SW_SHOWMINNOACTIVE;
    default:
        return SW_SHOWNORMAL;
    }
}

class Win32Window final : public NativeWindow {
public:
    explicit Win32Window(TForm& form) : form_(form), client_(nullptr) {}

    ~Win32Window() override {
        if (hwnd_) {
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            DestroyWindow(hwnd_);
        }
        if (font_) DeleteObject(font_);
        if (brush_) DeleteObject(brush_);
    }

    HWND Handle() const { return hwnd_; }

    int ScreenPixelsPerInch() const override {
        HDC screen = CreateCompatibleDC(nullptr);  // the screen's, without a request for its region
        const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        DeleteDC(screen);
        return pixelsPerInch;
    }

    int Prepare(const Row& window, int pixelsPerInch) override {
        Create(window);
        color_ = ToColorRef(window.properties.color);
        brush_ = CreateSolidBrush(color_);

        // The font's height follows the screen's pixels per inch. Its character set is the one
        // that holds the Czech letters where the font has it; where the system has the font only
        // in its own code page (as Wine loads its raster fonts), the font named is kept, at its
        // real height, and letters outside that code page show as the code page has them.
        const int height = FontHeightAt(window.properties.fontHeight, window.properties.pixelsPerInch, pixelsPerInch);
        const std::wstring name = Widen(window.properties.fontName);
        // Measured on a memory DC of the screen: the window's own DC would first ask the window
        // server for the window's visible region.
        HDC dc = CreateCompatibleDC(nullptr);
        TEXTMETRICW tm{};
        for (const BYTE charset : {BYTE{EASTEUROPE_CHARSET}, BYTE{DEFAULT_CHARSET}}) {
            if (font_) DeleteObject(font_);
            font_ = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.c_str());
            const HGDIOBJ old = SelectObject(dc, font_);
            wchar_t face[LF_FACESIZE] = {};
            GetTextFaceW(dc, LF_FACESIZE, face);
            GetTextMetricsW(dc, &tm);
            SelectObject(dc, old);
            if (lstrcmpiW(face, name.c_str()) == 0) break;
        }
        DeleteDC(dc);
        return tm.tmHeight;
    }

    NativeParent& Client() override { return client_; }

    void Adopt(TControl& control) override {
        const HWND hwnd = vcl::win32::Handle(&control);
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        // A control made later lies over the ones before it where they overlap, as a caption
        // placed on an image does; each draws only where no control above it lies. While the
        // window is built the order is only noted, and SetTabChain places it with the tab order.
        adopted_.push_back(hwnd);
        made_.push_back(hwnd);
        if (ordered_) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    void SetContentSize(int right, int bottom) override {
        contentWidth_ = right;
        contentHeight_ = bottom;
        UpdateScrollBars();
    }

    void SetAccessibleName(TControl& control, std::string_view name) override {
        const std::wstring text = Widen(name);
        if (dynamic_cast<TEdit*>(&control)) {
            // The system names a field by the static text just before it in the z-order: a
            // hidden one holds the field's own name.
            const HWND label = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                               hwnd_, nullptr, vcl::win32::Instance(), nullptr);
            labels_[&control] = label;
            made_.push_back(label);
            return;
        }
        // Elsewhere the name is given to the system's accessibility as the control's own.
        IAccPropServices* services = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void**>(&services))))
            return;
        services->SetHwndPropStr(vcl::win32::Handle(&control), static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                 PROPID_ACC_NAME, text.c_str());
        services->Release();
    }

    void SetLabel(TStaticText& caption, TControl& field) override { labels_[&field] = vcl::win32::Handle(&caption); }

    void SetTabChain(const std::vector<TControl*>& stops) override {
        // The z-order from the top: the controls, each made later above the ones before it; then
        // the tab stops at the bottom in their order, since Tab follows the z-order of the tab
        // stops. A screen reader names a field by the caption just before it in the z-order, so
        // each field's caption is placed right before it.
        std::vector<HWND> order(adopted_.rbegin(), adopted_.rend());
        const auto toBottom = [&order](HWND hwnd) {
            order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
            order.push_back(hwnd);
        };
        for (TControl* stop : stops) {
            if (const auto label = labels_.find(stop); label != labels_.end()) toBottom(label->second);
            toBottom(vcl::win32::Handle(stop));
        }
        // The remaining fields with a caption, which Tab does not visit, keep theirs before them too.
        for (const auto& [field, caption] : labels_) {
            if (std::find(stops.begin(), stops.end(), field) != stops.end()) continue;
            order.erase(std::remove(order.begin(), order.end(), caption), order.end());
            order.insert(std::find(order.begin(), order.end(), vcl::win32::Handle(field)), caption);
        }
        Arrange(order);
        ordered_ = true;
        if (!stops.empty()) {
            firstStop_ = vcl::win32::Handle(stops.front());
            focus_ = firstStop_;
            SetFocus(firstStop_);
        }
    }

    void Place(int left, int top, int width, int height) override {
        // Windows places the frame as asked: the client area is what the frame leaves of it. The
        // window is made at its stored place, so the first placing is mostly done already.
        RECT r;
        GetWindowRect(hwnd_, &r);
        if (r.left == left && r.top == top && r.right - r.left == width && r.bottom - r.top == height) return;
        SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    TSize ClientSize() const override {
        RECT r;
        GetClientRect(hwnd_, &r);
        return {r.right, r.bottom};
    }
    void Show() override {
        if (IsWindowVisible(hwnd_)) return;
        ShowWindow(hwnd_, shown_ ? SW_SHOW : StartShowCommand());
        shown_ = true;
        UpdateWindow(hwnd_);
    }
    bool Visible() const override { return IsWindowVisible(hwnd_) != FALSE; }

private:
    // Made when the form is built, once its class is complete and so has its own name.
    void Create(const Row& window) {
        StartOnce();
        className_ = ClassNameOf(form_);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (!GetClassInfoExW(vcl::win32::Instance(), className_.c_str(), &wc)) {
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = &Procedure;
            wc.hInstance = vcl::win32::Instance();
            wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            // The program's icon, from its resources, where it has one.
            wc.hIcon = static_cast<HICON>(
                LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
            wc.hIconSm =
                static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
            wc.lpszClassName = className_.c_str();
            RegisterClassExW(&wc);
        }
        // Made hidden, with its caption, at the stored place that Place gives it again; the frame
        // is the sizeable one with a title bar, system menu, minimise and maximise boxes. Each
        // later change would be one more request to the window server.
        hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, className_.c_str(), Widen(window.text).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, window.left, window.top, window.width,
                                window.height, nullptr, nullptr, vcl::win32::Instance(), this);
        client_ = WindowParent(hwnd_);
    }

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            static_cast<Win32Window*>(create->lpCreateParams)->hwnd_ = hwnd;
        }
        auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
        LRESULT result = 0;
        if (NativeHandle::DispatchToChild(message, wParam, lParam, result)) return result;
        return self->Message(message, wParam, lParam);
    }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_COMMAND:
            // The dialog manager's commands for Enter and Escape (IDOK, IDCANCEL) name no control:
            // no button is the window's default or cancel button.
            return 0;
        case WM_CTLCOLORSTATIC: {
            // Captions are not transparent: they paint their rectangle in the window's colour.
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, color_);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(brush_);
        }
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(hwnd_, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, brush_ ? brush_ : GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                // The control that has the focus takes it back when the window is active again.
                const HWND focus = GetFocus();
                if (focus && IsChild(hwnd_, focus)) focus_ = focus;
            } else if (!HIWORD(wParam)) {
                RestoreFocus();
            }
            return 0;
        case WM_SETFOCUS:
            RestoreFocus();
            return 0;
        case WM_SIZE:
            UpdateScrollBars();
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
            return 0;
        case WM_CLOSE:
            // Closing the main window ends the program through the exit action; the window itself
            // goes with the form.
            if (Application.MainForm() == &form_) Application.Terminate();
            return 0;
        default:
            break;
        }
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }

    void RestoreFocus() {
        HWND target = focus_ && IsWindow(focus_) && IsChild(hwnd_, focus_) ? focus_ : firstStop_;
        if (target && IsWindowEnabled(target)) SetFocus(target);
    }

    // Gives the child windows the z-order `order` (from the top). Each move is a round trip to the
    // window server (under Wine to its process, as long again as a window's start on a loaded
    // machine), so only the windows out of place move: the system puts each child window it
    // makes at the bottom, so they lie in the order made, and the longest run of them already in
    // the right order among themselves stays where it is. Where the system has them otherwise,
    // every window is placed.
    void Arrange(const std::vector<HWND>& order) {
        std::map<HWND, size_t> place;
        for (size_t i = 0; i < order.size(); ++i) place[order[i]] = i;
        std::vector<size_t> made;  // each made window's place in `order`, in the order made
        for (const HWND hwnd : made_) {
            if (const auto p = place.find(hwnd); p != place.end()) made.push_back(p->second);
        }
        std::vector<bool> stays(order.size(), false);
        const bool asMade = !made_.empty() && GetWindow(hwnd_, GW_CHILD) == made_.front() &&
                            GetWindow(made_.front(), GW_HWNDLAST) == made_.back();
        if (asMade) {
            for (const size_t p : LongestRising(made)) stays[p] = true;
        }
        for (size_t i = 0; i < order.size(); ++i) {
            if (stays[i]) continue;
            SetWindowPos(order[i], i == 0 ? HWND_TOP : order[i - 1], 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }

    // The longest rising subsequence of `values` (patience sorting), as the values it holds.
    static std::vector<size_t> LongestRising(const std::vector<size_t>& values) {
        std::vector<size_t> tails;  // tails[k]: index in values of the smallest end of a run of k + 1
        std::vector<size_t> before(values.size(), values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const auto k = std::lower_bound(tails.begin(), tails.end(), values[i],
                                            [&values](size_t t, size_t v) { return values[t] < v; }) -
                           tails.begin();
            if (k > 0) before[i] = tails[static_cast<size_t>(k) - 1];
            if (static_cast<size_t>(k) == tails.size())
                tails.push_back(i);
            else
                tails[static_cast<size_t>(k)] = i;
        }
        std::vector<size_t> run;
        for (size_t i = tails.empty() ? values.size() : tails.back(); i < values.size(); i = before[i])
            run.push_back(values[i]);
        return run;
    }

    // Scroll bars appear where the client area is smaller than the controls need.
    void UpdateScrollBars() {
        if (!hwnd_) return;
        for (int pass = 0; pass < 2; ++pass) {  // one bar's appearance can make the other needed
            RECT r;
            GetClientRect(hwnd_, &r);
            SetRange(SB_HORZ, contentWidth_, r.right);
            SetRange(SB_VERT, contentHeight_, r.bottom);
        }
    }

    void SetRange(int bar, int content, int page) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        si.nMax = std::max(0, content - 1);
        si.nPage = static_cast<UINT>(std::max(0, page));
        SetScrollInfo(hwnd_, bar, &si, TRUE);
        ScrollTo(bar, GetScrollPos(hwnd_, bar));
    }

    void Scroll(int bar, int request) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(hwnd_, bar, &si);
        int pos = si.nPos;
        switch (request) {
        case SB_LINEUP:
            pos -= 16;
            break;
        case SB_LINEDOWN:
            pos += 16;
            break;
        case SB_PAGEUP:
            pos -= static_cast<int>(si.nPage);
            break;
        case SB_PAGEDOWN:
            pos += static_cast<int>(si.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            pos = si.nTrackPos;
            break;
        case SB_TOP:
            pos = si.nMin;
            break;
        case SB_BOTTOM:
            pos = si.nMax;
            break;
        default:
            return;
        }
        SetScrollPos(hwnd_, bar, pos, TRUE);
        ScrollTo(bar, GetScrollPos(hwnd_, bar));
    }

    // Moves the controls so the client area shows the content from that position on.
    void ScrollTo(int bar, int pos) {
        int& current = bar == SB_HORZ ? scrollX_ : scrollY_;
        const int delta = current - pos;
        if (delta == 0) return;
        current = pos;
        ScrollWindowEx(hwnd_, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr, nullptr,
                       nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    }

    TForm& form_;
    std::wstring className_;
    HWND hwnd_ = nullptr;
    WindowParent client_;
    HFONT font_ = nullptr;
    HBRUSH brush_ = nullptr;
    COLORREF color_ = 0;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    int scrollX_ = 0;
    int scrollY_ = 0;
    bool shown_ = false;
    HWND firstStop_ = nullptr;
    HWND focus_ = nullptr;
    // What names each field for a screen reader: its caption, or a hidden text holding its name.
    std::map<TControl*, HWND> labels_;
    // The controls' windows in the order adopted, and every child window in the order made.
    std::vector<HWND> adopted_;
    std::vector<HWND> made_;
    bool ordered_ = false;  // the z-order placed, so a control adopted later goes on top at once
};

}  // namespace

std::unique_ptr<NativeWindow> MakeWindow(TForm& form) { return std::make_unique<Win32Window>(form); }

HWND Handle(const TForm* form) { return static_cast<Win32Window&>(form->Native()).Handle(); }

void StartOnce() {
    static const bool started = [] {
        // The window measures its own text in the screen's real pixels: the program's manifest
        // makes it aware of the system's resolution before any window exists
        // (packaging/windows/program.manifest.in).
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        return true;
    }();
    (void)started;
}

}  // namespace shell::win32
