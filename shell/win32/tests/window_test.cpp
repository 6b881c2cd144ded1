// The Win32 window of a form driven by real input (SendInput) and read back from the system: its
// place, its keyboard, its names for a screen reader, its report box and its image.

#include "packaging/framed_icons.h"
#include "platform/rtl.h"
#include "platform/win32/bridge.h"
#include "shell/application.h"
#include "shell/report.h"
#include "shell/win32/report_box.h"
#include "shell/win32/window.h"
#include "testsupport/test_form.h"

#include <oleacc.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace shell;
using namespace vcl;
namespace ui = vcl::win32;
namespace shellui = shell::win32;

namespace {

using testsupport::TTestForm;

// Takes messages until the condition holds; false where it does not within the time given.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The quit message is left for the loop that ends by it.
            if (!shellui::Dispatch(msg)) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
        }
        if (condition()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 50)),
                                  QS_ALLINPUT);
    }
}

void Send(std::vector<INPUT> inputs) {
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

INPUT Key(WORD vk, bool up, bool extended = false) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}

// Presses and releases a key, holding the modifiers given, and takes the messages that follow.
void Tap(WORD vk, std::vector<WORD> held = {}, bool extended = false) {
    std::vector<INPUT> in;
    for (WORD m : held) in.push_back(Key(m, false));
    in.push_back(Key(vk, false, extended));
    in.push_back(Key(vk, true, extended));
    for (auto m = held.rbegin(); m != held.rend(); ++m) in.push_back(Key(*m, true));
    Send(in);
    // The system queues the input before SendInput returns; it is taken once none is left.
    WaitFor([] {
        MSG msg;
        return !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT);
    });
}

void Type(const std::string& digits) {
    for (char c : digits) Tap(static_cast<WORD>(c));
}

// Presses (and releases, where up is set) a mouse button at a point of the screen.
void Mouse(POINT at, DWORD down, DWORD up) {
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    move.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    std::vector<INPUT> in{move};
    INPUT press{};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = down;
    if (down) in.push_back(press);
    press.mi.dwFlags = up;
    if (up) in.push_back(press);
    Send(in);
}

POINT OnScreen(const TControl* control, int x, int y) {
    POINT p{x, y};
    ClientToScreen(ui::Handle(control), &p);
    return p;
}

std::wstring Text(HWND hwnd) {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

DWORD Selection(const TEdit* edit) {
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(ui::Handle(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return MAKELONG(from, to);
}

bool AllSelected(const TEdit* edit) {
    const DWORD sel = Selection(edit);
    return LOWORD(sel) == 0 && HIWORD(sel) == GetWindowTextLengthW(ui::Handle(edit));
}

// What a message box of this process showed, closed by its OK button.
struct SeenBox {
    std::wstring title;
    std::wstring text;
    bool stopIcon;
    int buttons;
};

std::optional<SeenBox> CatchMessageBox(const std::function<void()>& action) {
    const DWORD thread = GetCurrentThreadId();
    std::optional<SeenBox> seen;
    std::atomic<bool> done = false;
    std::thread watcher([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < end) {
            HWND box = nullptr;
            EnumThreadWindows(
                thread,
                [](HWND hwnd, LPARAM found) {
                    wchar_t cls[32] = {};
                    GetClassNameW(hwnd, cls, 32);
                    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(hwnd)) return TRUE;
                    *reinterpret_cast<HWND*>(found) = hwnd;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&box));
            if (!box) {
                std::this_thread::yield();
                continue;
            }
            SeenBox s{Text(box), Text(GetDlgItem(box, 0xFFFF)), false, 0};
            for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                wchar_t cls[32] = {};
                GetClassNameW(child, cls, 32);
                if (std::wstring(cls) == L"Button" || std::wstring(cls) == L"BUTTON") ++s.buttons;
                const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                if (icon && icon == LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND))) s.stopIcon = true;
            }
            seen = s;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return;
        }
    });
    action();
    done = true;
    watcher.join();
    return seen;
}

class Win32Window : public ::testing::Test {
protected:
    void SetUp() override {
        Application.CreateForm(form);
        form->Show();
        hwnd = shellui::Handle(form);
        SetForegroundWindow(hwnd);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == hwnd && GetFocus() == Handle(form->Edit1); }));
    }
    void TearDown() override { delete form; }

    static HWND Handle(const TControl* control) { return ui::Handle(control); }

    TTestForm* form = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(Win32Window, TakesItsStoredOuterRectangleAndIsOfItsOwnClassAndTitle) {
    RECT outer;
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(outer.right - outer.left, 300);
    EXPECT_EQ(outer.bottom - outer.top, 220);
    // The client area is what the frame leaves.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    EXPECT_EQ(form->ClientWidth(), 300 - (frame.right - frame.left));
    EXPECT_EQ(form->ClientHeight(), 220 - (frame.bottom - frame.top));
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    EXPECT_STREQ(cls, L"TTestForm");
    EXPECT_EQ(Text(hwnd), L"Zkou\u0161ka oken");
    // The window's font, "MS Sans Serif" whatever the system's code page, measures 13 pixels at 96
    // pixels per inch, so the controls stand where the table puts them.
    EXPECT_EQ(form->Edit1->Left(), 40);
    EXPECT_EQ(form->Edit1->Top(), 60);
    EXPECT_EQ(form->Button1->Width(), 73);
}

TEST_F(Win32Window, TabFollowsTabOrderAndPassesOverStaticText) {
    for (const TControl* next : {static_cast<TControl*>(form->Button1), static_cast<TControl*>(form->Button3),
                                 static_cast<TControl*>(form->Button2), static_cast<TControl*>(form->Edit2),
                                 static_cast<TControl*>(form->Edit1)}) {
        Tap(VK_TAB);
        EXPECT_EQ(GetFocus(), Handle(next)) << next->Name;
    }
    EXPECT_TRUE(AllSelected(form->Edit1)) << "focus by Tab selects the whole text";
    Tap(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(GetFocus(), Handle(form->Edit2));
}

TEST_F(Win32Window, EnterAndKeypadEnterPressOnlyTheFocusedButton) {
    Tap(VK_RETURN);
    Tap(VK_ESCAPE);
    EXPECT_EQ(form->presses, 0) << "no button is the window's default or cancel button";
    SetFocus(Handle(form->Button1));
    struct Case {
        std::vector<WORD> held;
        bool keypad;
        int presses;
    };
    const Case cases[] = {{{}, false, 1}, {{}, true, 1}, {{VK_CONTROL}, true, 0}, {{VK_SHIFT}, false, 0}};
    for (const Case& c : cases) {
        const int before = form->presses;
        Tap(VK_RETURN, c.held, c.keypad);
        EXPECT_EQ(form->presses - before, c.presses) << "keypad " << c.keypad << ", modifiers " << c.held.size();
    }
    Tap(VK_SPACE);
    EXPECT_EQ(form->presses, 3);
    Tap(VK_ESCAPE);
    EXPECT_EQ(form->presses, 3);
}

TEST_F(Win32Window, AFieldFocusedOtherThanByAPressSelectsItsTextAndCtrlASelectsAll) {
    // At activation: typing replaces the text.
    ASSERT_TRUE(AllSelected(form->Edit1));
    Type("7");
    EXPECT_EQ(form->Edit1->Text(), "7");
    EXPECT_EQ(form->changes, 1);

    // A press puts the cursor where it lands and selects nothing; Ctrl+A then selects all.
    SetFocus(Handle(form->Button1));
    Mouse(OnScreen(form->Edit1, form->Edit1->Width() - 6, form->Edit1->Height() / 2), MOUSEEVENTF_LEFTDOWN,
          MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitFor([&] { return GetFocus() == Handle(form->Edit1); }));
    Type("8");
    EXPECT_EQ(form->Edit1->Text(), "78");
    Tap('A', {VK_CONTROL});
    EXPECT_TRUE(AllSelected(form->Edit1));
    EXPECT_EQ(form->Edit1->Text(), "78") << "Ctrl+A types nothing";

    // Back from the report box of a failing handler, the field has the focus and its whole text
    // selected.
    SetFocus(Handle(form->Button2));
    const auto seen = CatchMessageBox([&] { Tap(VK_SPACE); });
    ASSERT_TRUE(seen.has_value());
    SetFocus(Handle(form->Edit1));
    ASSERT_TRUE(WaitFor([&] { return GetActiveWindow() == hwnd; }));
    // A value the program writes is shown from its start.
    form->Edit1->SetText(std::string(200, '9') + "1");
    EXPECT_EQ(SendMessageW(Handle(form->Edit1), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(Win32Window, ActivatedAgainTheWindowGivesTheFocusBackToTheControlThatHadIt) {
    SetFocus(Handle(form->Button2));
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 400, 200, 100,
                                       nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other; }));
    SetForegroundWindow(hwnd);
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == hwnd && GetFocus() == Handle(form->Button2); }));
    DestroyWindow(other);
}

TEST_F(Win32Window, AnEscapedErrorIsReportedInAStopBoxAndTheProgramGoesOn) {
    SetFocus(Handle(form->Edit1));
    const auto seen = CatchMessageBox([&] {
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle(form->Button2)), BN_CLICKED),
                     reinterpret_cast<LPARAM>(Handle(form->Button2)));
    });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, L"Invalid floating point operation.");
    EXPECT_EQ(seen->title, ui::Widen(Application.Title()));
    EXPECT_TRUE(seen->stopIcon);
    EXPECT_EQ(seen->buttons, 1);
    EXPECT_EQ(form->Edit1->Text(), "before") << "what the handler changed before failing remains";
    // The window has its focus back where it was, the field's text selected.
    ASSERT_TRUE(WaitFor([&] { return GetFocus() == Handle(form->Edit1); }));
    EXPECT_TRUE(AllSelected(form->Edit1));
    Tap(VK_TAB);
    Tap(VK_SPACE);
    EXPECT_EQ(form->presses, 1);
}

// A handler's error of ours is reported with its quote set apart, so that the sentence reads left
// to right around a right-to-left quote; any other error by its own text.
TEST_F(Win32Window, AnErrorOfOursIsReportedWithItsQuoteSetApartAndAnyOtherByItsText) {
    const std::string hebrew = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";
    std::string outside;
    try {
        (void)std::string("abc").at(7);
    } catch (const std::out_of_range& e) {
        outside = e.what();
    }
    struct Case {
        std::function<void()> handler;
        std::wstring shown;
    };
    const Case cases[] = {
        {[&] { (void)rtl::StrToInt(hebrew); },
         L"\u200e'\u2068" + ui::Widen(hebrew) + L"\u2069' is not a valid integer value."},
        {[&] { form->FailOutsideOurs(form->Button3); }, ui::Widen(ReportText(outside))},
    };
    for (const Case& c : cases) {
        const auto seen = CatchMessageBox([&] { Application.Guard(c.handler); });
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->text, c.shown);
        EXPECT_TRUE(seen->stopIcon);
    }
}

// The name a screen reader announces for a control, through the system's own proxies.
std::wstring AccessibleName(HWND hwnd) {
    IAccessible* accessible = nullptr;
    if (AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&accessible)) != S_OK)
        return L"(no accessible object)";
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = accessible->get_accName(self, &name) == S_OK && name ? name : L"(no name)";
    SysFreeString(name);
    accessible->Release();
    return result;
}

TEST_F(Win32Window, EachFieldIsAnnouncedByItsCaptionOrByItsOwnName) {
    EXPECT_EQ(AccessibleName(Handle(form->Edit1)), L"a=");
    EXPECT_EQ(AccessibleName(Handle(form->Edit2)), L"\u010Das v ms");
}

TEST_F(Win32Window, TheImageShowsItsSurfaceAndTakesPressesOutsideOnlyWhileTheLeftButtonHeldOnItIsDown) {
    TCanvas& canvas = form->Image1->Canvas();
    canvas.Pen.Color = RGB(255, 0, 0);
    canvas.Brush.Color = RGB(0, 0, 255);
    canvas.Rectangle(10, 10, 30, 20);
    form->Image1->Repaint();
    HDC dc = GetDC(Handle(form->Image1));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
    ReleaseDC(Handle(form->Image1), dc);

    const POINT inside = OnScreen(form->Image1, 12, 7);
    const POINT outside = OnScreen(form->Image1, 150, 7);
    const auto pressesSeen = [&](size_t n) { return WaitFor([&] { return form->downs.size() >= n; }); };
    Mouse(outside, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    Mouse(inside, MOUSEEVENTF_LEFTDOWN, 0);
    ASSERT_TRUE(pressesSeen(1));
    Mouse(outside, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(pressesSeen(2));
    Mouse(outside, MOUSEEVENTF_LEFTUP, 0);
    INPUT shift = Key(VK_SHIFT, false);
    Send({shift});
    Mouse(inside, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    shift.ki.dwFlags |= KEYEVENTF_KEYUP;
    Send({shift});
    ASSERT_TRUE(pressesSeen(3));
    // After the release, a press outside is not the image's.
    Mouse(outside, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    Mouse(inside, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(pressesSeen(4));
    ASSERT_EQ(form->downs.size(), 4u) << "a press outside reached the image";
    const auto& d = form->downs;
    EXPECT_EQ(d[0].button, mbLeft);
    EXPECT_EQ(d[0].shift, ssLeft);
    EXPECT_EQ(d[0].x, 12);
    EXPECT_EQ(d[0].y, 7);
    EXPECT_EQ(d[1].button, mbRight);
    EXPECT_EQ(d[1].shift, ssLeft | ssRight);
    EXPECT_EQ(d[1].x, 150);
    EXPECT_EQ(d[2].button, mbMiddle);
    EXPECT_EQ(d[2].shift, ssShift | ssMiddle);
    EXPECT_EQ(d[3].button, mbRight);
}

TEST(Win32Scaling, ALargerWindowFontScalesTheControlsAndTheWindowScrolls) {
    TTestForm* form = nullptr;
    Application.CreateForm(form, ScreenMetrics{96, 26});
    EXPECT_EQ(form->Edit1->Left(), 80);
    EXPECT_EQ(form->Edit1->Top(), 120);
    const HWND hwnd = shellui::Handle(form);
    RECT outer;
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.right - outer.left, 300) << "the window keeps its stored size";
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE};
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &si));
    EXPECT_GT(si.nMax + 1, static_cast<int>(si.nPage)) << "the controls below the window can be scrolled to";
    delete form;
}

// Access violations raised in this process, wherever they are caught: Wine swallows one raised in
// a window procedure called back from the system, so the window's life would hide it.
std::atomic<int> accessViolations = 0;

LONG CALLBACK CountAccessViolation(EXCEPTION_POINTERS* e) {
    if (e->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) ++accessViolations;
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(Win32Lifetime, AWindowAndItsControlsAreMadeShownAndDestroyedWithoutAnAccessViolation) {
    void* const handler = AddVectoredExceptionHandler(1, &CountAccessViolation);
    ASSERT_NE(handler, nullptr);
    accessViolations = 0;
    TTestForm* form = nullptr;
    Application.CreateForm(form);
    form->Show();
    const HWND hwnd = shellui::Handle(form);
    SetForegroundWindow(hwnd);
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == hwnd && GetFocus() == ui::Handle(form->Edit1); }));
    delete form;
    EXPECT_FALSE(IsWindow(hwnd));
    RemoveVectoredExceptionHandler(handler);
    EXPECT_EQ(accessViolations, 0);
}

TEST(Win32Loop, ClosingTheMainWindowEndsTheLoop) {
    TTestForm* form = nullptr;
    Application.CreateForm(form);
    // The close box's request, as the system sends it.
    PostMessageW(shellui::Handle(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(WaitFor([] { return Application.Terminated(); }));
    // The quit message is waiting, so the loop ends at once.
    Application.Run();
    EXPECT_TRUE(IsWindow(shellui::Handle(form))) << "the window goes with the form, after the loop";
    delete form;
}

// A long quote is cut in its middle between whole characters, in the message box's font.
TEST(Win32Report, ShortensALongQuoteBetweenWholeCharactersAndSetsAForeignDirectionApart) {
    struct Case {
        const char* what;
        std::string unit;  // one character, repeated to make the quote
        std::wstring wide;
        int repeats;
    };
    const Case cases[] = {
        {"digits", "7", L"7", 100000},
        {"a letter beyond the first plane", "\xf0\x9d\x90\x80", L"\xD835\xDC00", 5000},
        {"a letter with a combining accent", "e\xcc\x81", L"e\u0301", 5000},
    };
    const std::string after = "' is not a valid integer value";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string quote;
        for (int i = 0; i < c.repeats; ++i) quote += c.unit;
        const std::wstring shown = shellui::ReportBoxText("'" + quote + after, 1, 1 + quote.size());
        const std::wstring tail = ui::Widen(after) + L".";
        ASSERT_TRUE(shown.starts_with(L"'") && shown.ends_with(tail));
        const std::wstring kept = shown.substr(1, shown.size() - 1 - tail.size());
        const size_t ellipsis = kept.find(L'\u2026');
        ASSERT_NE(ellipsis, std::wstring::npos);
        EXPECT_EQ(kept.find(L'\u2026', ellipsis + 1), std::wstring::npos) << "one ellipsis";
        const std::wstring head = kept.substr(0, ellipsis);
        const std::wstring end = kept.substr(ellipsis + 1);
        EXPECT_GT(head.size(), 4 * c.wide.size()) << "as much as fits is kept";
        EXPECT_EQ(head.size(), end.size());
        for (const std::wstring& part : {head, end}) {
            ASSERT_EQ(part.size() % c.wide.size(), 0u) << "a character cut in two";
            for (size_t i = 0; i < part.size(); i += c.wide.size()) ASSERT_EQ(part.substr(i, c.wide.size()), c.wide);
        }
    }
    // A right-to-left quote stands apart, so the sentence reads left to right; a message without a
    // quote is the report's text.
    const std::string hebrew = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";
    EXPECT_EQ(shellui::ReportBoxText("'" + hebrew + after, 1, 1 + hebrew.size()),
              L"\u200e'\u2068" + ui::Widen(hebrew) + L"\u2069" + ui::Widen(after) + L".");
    EXPECT_EQ(shellui::ReportBoxText("Floating point overflow", 0, 0), L"Floating point overflow.");
}

#ifdef GCDLCM_PATH
std::wstring GcdlcmPath() {
    std::wstring path = ui::Widen(GCDLCM_PATH);
    if (path.starts_with(L"/")) path = L"Z:" + path;  // the cross-build's path, as Wine sees it
    return path;
}

// What Windows reads of a program before it starts it and what Explorer shows of it: its manifest
// (the themed common controls, awareness of the system's resolution, Windows 10 and 11 known, no
// elevation) and its version information, the program's menu name as its description.
TEST(Win32Process, CarriesItsManifestAndItsVersionInformation) {
    const std::wstring path = GcdlcmPath();
    const HMODULE file =
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(file, nullptr);
    const HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr) << "no manifest";
    const std::string manifest(static_cast<const char*>(LockResource(LoadResource(file, found))),
                               SizeofResource(file, found));
    FreeLibrary(file);
    for (const char* wanted :
         {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
          "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">system</dpiAwareness>",
          "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>", "level=\"asInvoker\""}) {
        EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted;
    }

    DWORD ignored = 0;
    std::vector<char> info(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(info.empty()) << "no version information";
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    const auto value = [&](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\000004B0\\") + name;
        if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
            return std::string();
        return ui::Narrow(text);
    };
    EXPECT_EQ(value(L"ProductName"), "Recursion suite");
    EXPECT_EQ(value(L"ProductVersion"), SUITE_VERSION);
    EXPECT_EQ(value(L"FileDescription"), GCDLCM_MENU_NAME);
    EXPECT_EQ(value(L"OriginalFilename"), "gcdlcm.exe");
    EXPECT_NE(value(L"LegalCopyright").find("the recursion suite developers"), std::string::npos);
    EXPECT_NE(value(L"LegalCopyright").find("MIT"), std::string::npos);
}

// Windows shows each program's icon at each size it asks for (16 and 24 in title bars and lists,
// 32 and 48 on the desktop and in Explorer, 256 in large views) as the icon's code drew it for that
// size, not shrunk or stretched from another.
TEST(Win32Process, ShowsItsIconAtEachSizeAsDrawnForThatSize) {
    int programs = 0;
    icons::DrawEach({16, 24, 32, 48, 256}, [&](const char* name, const std::vector<TCanvas>& drawn) {
        SCOPED_TRACE(name);
        ++programs;
        std::wstring path = ui::Widen(std::string(PROGRAMS_FOLDER "/") + name + "/" + name + ".exe");
        if (path.starts_with(L"/")) path = L"Z:" + path;
        const HMODULE file =
            LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(file, nullptr);
        for (const TCanvas& want : drawn) {
            const int size = want.Width();
            const auto icon = static_cast<HICON>(LoadImageW(file, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
            ASSERT_NE(icon, nullptr) << size;
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAPINFO format{};
            format.bmiHeader = {sizeof format.bmiHeader, size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            std::vector<uint32_t> shown(static_cast<size_t>(size * size));
            const HDC screen = GetDC(nullptr);
            EXPECT_EQ(
                GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(size), shown.data(), &format, DIB_RGB_COLORS),
                size);
            ReleaseDC(nullptr, screen);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
            int differing = 0;
            for (size_t i = 0; i < shown.size(); ++i) differing += ((shown[i] ^ want.Bits()[i]) & 0xFFFFFFu) != 0;
            EXPECT_EQ(differing, 0) << "of the " << size << " x " << size << " icon's pixels";
        }
        FreeLibrary(file);
    });
    EXPECT_EQ(programs, 6);
}

// Where a process has loaded the library of this name from, in lower case; empty where it has not.
std::wstring LoadedFrom(HANDLE process, std::wstring name) {
    HMODULE modules[256];
    DWORD bytes = 0;
    if (!EnumProcessModules(process, modules, sizeof modules, &bytes)) return L"";
    for (DWORD i = 0; i < std::min<DWORD>(bytes / sizeof(HMODULE), 256); ++i) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameExW(process, modules[i], path, MAX_PATH);
        std::wstring lower = path;
        CharLowerW(lower.data());
        if (lower.ends_with(L"\\" + name)) return lower;
    }
    return L"";
}

// A program started as the system starts it: with the show command it was given, and ended with
// exit code 0 by a close request and by its exit button.
TEST(Win32Process, ShowsTheStartsShowCommandAndEndsWithExitCodeZero) {
    const std::wstring path = GcdlcmPath();
    const auto start = [&](WORD show) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = show;
        PROCESS_INFORMATION pi{};
        std::wstring command = L"\"" + path + L"\"";
        EXPECT_TRUE(
            CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        CloseHandle(pi.hThread);
        return pi;
    };
    const auto windowOf = [](DWORD process) {
        struct Search {
            DWORD process;
            HWND found;
        } search{process, nullptr};
        EnumWindows(
            [](HWND hwnd, LPARAM p) {
                auto* s = reinterpret_cast<Search*>(p);
                DWORD owner = 0;
                GetWindowThreadProcessId(hwnd, &owner);
                wchar_t cls[32] = {};
                GetClassNameW(hwnd, cls, 32);
                if (owner != s->process || std::wstring(cls) != L"TForm1" || !IsWindowVisible(hwnd)) return TRUE;
                s->found = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    };
    const auto exitCode = [](const PROCESS_INFORMATION& pi) {
        DWORD code = 1234;
        const bool ended = WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
        return ended ? code : 1234;
    };

    const PROCESS_INFORMATION maximised = start(SW_SHOWMAXIMIZED);
    HWND window = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (window = windowOf(maximised.dwProcessId)) != nullptr; }, std::chrono::seconds(30)));
    WINDOWPLACEMENT wp{sizeof wp};
    GetWindowPlacement(window, &wp);
    EXPECT_TRUE(IsZoomed(window)) << wp.showCmd << " style " << std::hex << GetWindowLongW(window, GWL_STYLE);
    // Its controls are the themed ones of Common Controls 6, which its manifest asks for: the
    // system loads that library from its side-by-side store instead of the system folder's.
    EXPECT_NE(LoadedFrom(maximised.hProcess, L"comctl32.dll").find(L"common-controls_6595b64144ccf1df_6."),
              std::wstring::npos)
        << ui::Narrow(LoadedFrom(maximised.hProcess, L"comctl32.dll"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exitCode(maximised), 0u);

    const PROCESS_INFORMATION plain = start(SW_SHOWNORMAL);
    ASSERT_TRUE(WaitFor([&] { return (window = windowOf(plain.dwProcessId)) != nullptr; }, std::chrono::seconds(30)));
    EXPECT_FALSE(IsZoomed(window));
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 200);
    EXPECT_EQ(outer.top, 117);
    EXPECT_EQ(outer.right - outer.left, 210);
    EXPECT_EQ(outer.bottom - outer.top, 153);
    // The exit button, "Konec".
    const HWND exit = FindWindowExW(window, nullptr, L"Button", L"Konec");
    ASSERT_NE(exit, nullptr);
    PostMessageW(exit, BM_CLICK, 0, 0);
    EXPECT_EQ(exitCode(plain), 0u);
}
#endif

}  // namespace

namespace {

// What a screen reader's WinEvent hook sees of a live region's change, read through
// AccessibleObjectFromEvent as the event comes: which window, and the name and value it reads.
struct LiveChange {
    HWND hwnd;
    LONG object;
    LONG child;
    std::wstring name;
    std::wstring value;
};
std::vector<LiveChange>* liveChanges = nullptr;

void CALLBACK OnLiveRegionChanged(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (event != EVENT_OBJECT_LIVEREGIONCHANGED || !liveChanges) return;
    LiveChange change{hwnd, object, child, L"(no accessible object)", L""};
    IAccessible* accessible = nullptr;
    VARIANT self{};
    if (AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), &accessible, &self) ==
        S_OK) {
        BSTR name = nullptr;
        BSTR value = nullptr;
        change.name = accessible->get_accName(self, &name) == S_OK && name ? name : L"(no name)";
        change.value = accessible->get_accValue(self, &value) == S_OK && value ? value : L"(no value)";
        SysFreeString(name);
        SysFreeString(value);
        accessible->Release();
    }
    liveChanges->push_back(change);
}

}  // namespace

// Each result the program writes, into a field or as a text on a picture, is told to Windows'
// screen readers as the change of a live region, once, with the value it then holds; what the
// user types, and a field written while its window is hidden, tell nothing.
TEST_F(Win32Window, EachResultWrittenIsToldAsALiveRegionChangeWithItsNewValue) {
    std::vector<LiveChange> changes;
    liveChanges = &changes;
    // In the context of this process, so that the hook reads the value as the event comes.
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, GetModuleHandleW(nullptr),
                        &OnLiveRegionChanged, GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
    ASSERT_NE(hook, nullptr);
    Type("5");  // into Edit1, which has the focus
    form->Edit2->SetText("42");
    form->Edit2->SetText("43");
    // GDI's TextOut macro names its narrow or wide function; the surface's own is meant.
#undef TextOut
    form->Image1->Canvas().TextOut(2, 2, "1234");
    ShowWindow(hwnd, SW_HIDE);
    form->Edit2->SetText("44");
    ShowWindow(hwnd, SW_SHOW);
    WaitFor([&] { return changes.size() >= 3; }, std::chrono::seconds(5));
    UnhookWinEvent(hook);
    liveChanges = nullptr;
    const HWND field = Handle(form->Edit2), image = Handle(form->Image1);
    ASSERT_EQ(changes.size(), 3u);
    const std::vector<std::pair<HWND, std::wstring>> want = {{field, L"42"}, {field, L"43"}, {image, L"1234"}};
    for (size_t i = 0; i < want.size(); ++i) {
        const LiveChange& c = changes[i];
        EXPECT_EQ(c.hwnd, want[i].first) << i;
        EXPECT_EQ(c.object, OBJID_CLIENT) << i;
        EXPECT_EQ(c.child, CHILDID_SELF) << i;
        const bool isField = c.hwnd == field;
        EXPECT_EQ(isField ? c.value : c.name, want[i].second) << i;
        if (isField) {
            EXPECT_EQ(c.name, L"\u010Das v ms") << i;
        }
        std::printf("live region change %zu: %s window, name \"%s\", value \"%s\"\n", i, isField ? "Edit2" : "Image1",
                    ui::Narrow(c.name).c_str(), ui::Narrow(c.value).c_str());
    }
}
