// What only the system's own calls see of the Win32 window of a form: its class, its outer
// rectangle and the frame, the field's first visible character, the report box's owner, the font
// and the scroll bars at another resolution, a life without an access violation, the loop's end,
// the report box's text and a program started as the system starts it, its resources included. The cases every backend
// shares are in shell/tests/window_test.cpp.

#include "packaging/framed_icons.h"
#include "platform/rtl.h"
#include "platform/win32/bridge.h"
#include "shell/application.h"
#include "shell/scaling.h"
#include "shell/win32/report_box.h"
#include "shell/win32/window.h"
#include "testsupport/driver.h"
#include "testsupport/test_form.h"
#include "testsupport/win32/input.h"

#include <oleacc.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace shell;
using namespace vcl;
namespace ui = vcl::win32;
namespace shellui = shell::win32;
using testsupport::win32::WaitFor;

namespace {

using testsupport::TTestForm;

std::wstring Text(HWND hwnd) {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

// Presses (and releases, where up is set) a mouse button at a point of the screen, as a user's
// mouse does (SendInput), from any thread.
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
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

POINT OnScreen(const TControl* control, int x, int y) {
    POINT p{x, y};
    // The point is relative to the control's own window, not to the form's.
    ClientToScreen(ui::Handle(control), &p);
    return p;
}

// The message box a thread shows, or none.
HWND ShownMessageBox(DWORD thread) {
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
    return box;
}

class Win32Window : public testsupport::DrivenWindow<TTestForm> {
protected:
    void SetUp() override {
        DrivenWindow::SetUp();
        hwnd = shellui::Handle(form);
    }

    static HWND Handle(const TControl* control) { return ui::Handle(control); }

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
    // Growing an empty rectangle yields the frame alone: its left and top go negative, and its
    // width is both borders together. Borders of 8 make it 16 wide, which leaves 284 for the
    // client area.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    EXPECT_EQ(form->ClientWidth(), 300 - (frame.right - frame.left));
    EXPECT_EQ(form->ClientHeight(), 220 - (frame.bottom - frame.top));
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    // The window class carries the name of the form's C++ class.
    EXPECT_STREQ(cls, L"TTestForm");
    EXPECT_EQ(Text(hwnd), L"Zkou\u0161ka oken");
    // The window's font, "MS Sans Serif" whatever the system's code page, measures 13 pixels at 96
    // pixels per inch, so the controls stand where the table puts them.
    EXPECT_EQ(form->Edit1->Left(), 40);
    EXPECT_EQ(form->Edit1->Top(), 60);
    EXPECT_EQ(form->Button1->Width(), 73);
}

TEST_F(Win32Window, AValueTheProgramWritesIntoTheFocusedFieldIsShownFromItsStart) {
    ASSERT_EQ(GetFocus(), Handle(form->Edit1));
    form->Edit1->SetText(std::string(200, '9') + "1");
    EXPECT_EQ(SendMessageW(Handle(form->Edit1), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// While the report is shown the window takes no input, as a user meets it: with the box moved
// aside, a click on the window's button presses nothing, and the box closes by its own button.
TEST_F(Win32Window, WhileTheReportIsShownAClickOnTheWindowPressesNothing) {
    const DWORD thread = GetCurrentThreadId();
    std::atomic<HWND> owner = nullptr;
    std::atomic<bool> clicked = false;
    std::thread user([&] {
        HWND box = nullptr;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!(box = ShownMessageBox(thread)) && std::chrono::steady_clock::now() < end) std::this_thread::yield();
        if (!box) return;
        owner = GetWindow(box, GW_OWNER);
        SetWindowPos(box, nullptr, 700, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Mouse(OnScreen(form->Button1, 20, 10), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        // The box's own button, after the click on the window in the same queue of input.
        RECT ok;
        GetWindowRect(GetDlgItem(box, IDOK), &ok);
        Mouse(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        clicked = true;
    });
    Application.Guard([&] { form->Fail(form->Button2); });
    user.join();
    ASSERT_TRUE(clicked) << "no report box was shown";
    EXPECT_EQ(owner.load(), hwnd) << "the box is not the window's own";
    EXPECT_EQ(form->presses, 0) << "the window took a click while its report was shown";
    // Afterwards the window takes clicks again.
    Mouse(OnScreen(form->Button1, 20, 10), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(WaitFor([&] { return form->presses == 1; }));
}

TEST(Win32Scaling, ALargerWindowFontScalesTheControlsAndTheWindowScrolls) {
    TTestForm* form = nullptr;
    // 26 is twice the 13 for which the table is written, so places double: 40 becomes 80 and 60
    // becomes 120.
    Application.CreateForm(form, ScreenMetrics{96, 26});
    EXPECT_EQ(form->Edit1->Left(), 80);
    EXPECT_EQ(form->Edit1->Top(), 120);
    const HWND hwnd = shellui::Handle(form);
    RECT outer;
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.right - outer.left, 300) << "the window keeps its stored size";
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE};
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &si));
    // nMax is the last position and belongs to the range, hence the 1. A page as large as the
    // range would leave nothing to scroll.
    EXPECT_GT(si.nMax + 1, static_cast<int>(si.nPage)) << "the controls below the window can be scrolled to";
    delete form;
}

// The height the window's font gives its text, as the window's controls have it.
int MeasuredTextHeight(const TControl* control) {
    const HWND hwnd = ui::Handle(control);
    HDC dc = GetDC(hwnd);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return tm.tmHeight;
}

LONG FontHeight(const TControl* control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(ui::Handle(control), WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

// On a screen of twice the usual resolution the window's font is the table's at twice the
// height, its text measures what that font gives, the controls grow by exactly that over the
// stored 13 pixels, and the image writes its text at that resolution too.
TEST(Win32Scaling, AtTwiceTheResolutionTheFontDoublesAndTheControlsGrowByItsMeasuredHeight) {
    TTestForm* usual = nullptr;
    Application.CreateForm(usual, ScreenMetrics{96, 0});
    std::unique_ptr<TTestForm> usualOwned(usual);
    const LONG usualHeight = FontHeight(usual->Edit1);
    const Bounds stored{usual->Edit1->Left(), usual->Edit1->Top(), usual->Edit1->Width(), usual->Edit1->Height()};
    const TSize usualText = usual->Image1->Canvas().TextExtent("0123456789");
    ASSERT_EQ(MeasuredTextHeight(usual->Edit1), 13) << "the table's own size at 96 pixels per inch";
    usualOwned.reset();

    TTestForm* form = nullptr;
    Application.CreateForm(form, ScreenMetrics{192, 0});
    const std::unique_ptr<TTestForm> owned(form);
    EXPECT_EQ(FontHeight(form->Edit1), 2 * usualHeight);
    const int measured = MeasuredTextHeight(form->Edit1);
    EXPECT_GT(measured, 13);
    const Bounds want = ScaleBounds(stored, measured, 13);
    EXPECT_EQ(form->Edit1->Left(), want.left);
    EXPECT_EQ(form->Edit1->Top(), want.top);
    EXPECT_EQ(form->Edit1->Width(), want.width);
    std::printf("at 192 pixels per inch the window's text measures %d pixels\n", measured);

    // The surface's text, in points, is as large as on any surface of that resolution.
    TCanvas reference(1, 1);
    reference.Font.PixelsPerInch = 192;
    const TSize text = form->Image1->Canvas().TextExtent("0123456789");
    EXPECT_EQ(text.cy, reference.TextExtent("0123456789").cy);
    EXPECT_GT(text.cy, usualText.cy);
}

// Where the controls do not fit, the window's scroll bar brings the lower ones up: by its down
// arrow, and by a click on the bar below its thumb, each moving the controls by what it scrolled;
// its up arrow takes them back down.
TEST(Win32Scaling, TheScrollBarsArrowAndBarBringTheLowerControlsUp) {
    TTestForm* form = nullptr;
    Application.CreateForm(form, ScreenMetrics{96, 26});
    const std::unique_ptr<TTestForm> owned(form);
    form->Show();
    const HWND hwnd = shellui::Handle(form);
    SetForegroundWindow(hwnd);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == hwnd; }));
    const int top = form->Edit1->Top();
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(hwnd, static_cast<LONG>(OBJID_VSCROLL), &bar));
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const auto position = [&] { return GetScrollPos(hwnd, SB_VERT); };
    ASSERT_EQ(position(), 0);
    struct Click {
        const char* where;
        int y;
        bool down;  // whether it scrolls down
    };
    // The down arrow, one line; then the bar just above that arrow, below the thumb, which after
    // one line stands near the top; then the up arrow, one line back.
    const Click clicks[] = {{"the down arrow", static_cast<int>(bar.rcScrollBar.bottom) - arrow / 2, true},
                            {"the bar below its thumb", static_cast<int>(bar.rcScrollBar.bottom) - arrow - 4, true},
                            {"the up arrow", static_cast<int>(bar.rcScrollBar.top) + arrow / 2, false}};
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.where);
        const int before = position();
        Mouse(POINT{x, click.y}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(WaitFor([&] { return click.down ? position() > before : position() < before; }))
            << "it did not scroll " << (click.down ? "down" : "up") << " from " << before;
        EXPECT_TRUE(WaitFor([&] { return form->Edit1->Top() == top - position(); }))
            << "the controls moved by " << top - form->Edit1->Top() << " for a scroll of " << position();
    }
}

// Access violations raised in this process, wherever they are caught: Wine swallows one raised in
// a window procedure called back from the system, so the window's life would hide it.
std::atomic<int> accessViolations = 0;

LONG CALLBACK CountAccessViolation(EXCEPTION_POINTERS* e) {
    if (e->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) ++accessViolations;
    // Only counts: the search goes on, so the exception is handled as it would be without this
    // function.
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(Win32Lifetime, AWindowAndItsControlsAreMadeShownAndDestroyedWithoutAnAccessViolation) {
    // The 1 puts this handler ahead of the others, so it sees a violation even where a later one
    // swallows it.
    void* const handler = AddVectoredExceptionHandler(1, &CountAccessViolation);
    ASSERT_NE(handler, nullptr);
    // The counter is global to the process, so it starts afresh for this test.
    accessViolations = 0;
    TTestForm* form = nullptr;
    Application.CreateForm(form);
    form->Show();
    const HWND hwnd = shellui::Handle(form);
    SetForegroundWindow(hwnd);
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == hwnd && GetFocus() == ui::Handle(form->Edit1); }));
    delete form;
    // Confirms that deleting the form destroyed its window, so destruction is part of what was
    // watched.
    EXPECT_FALSE(IsWindow(hwnd));
    RemoveVectoredExceptionHandler(handler);
    EXPECT_EQ(accessViolations, 0);
}

TEST(Win32Loop, ClosingTheMainWindowEndsTheLoop) {
    TTestForm* form = nullptr;
    Application.CreateForm(form);
    // The close box's request, as the system sends it.
    PostMessageW(shellui::Handle(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    // Handling the request sets the flag and posts the quit message. WaitFor may meet that
    // message, and posts it again; had it been lost, Run below would wait without end.
    ASSERT_TRUE(WaitFor([] { return Application.Terminated(); }));
    // The quit message is waiting, so the loop ends at once.
    Application.Run();
    // Closing ends the loop but leaves the window in existence until the form is deleted.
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

// A shortened quote takes all the room a third of the screen gives it, measured in the message
// box's own font (the one the box shows it in): one more character at each end would not fit.
TEST(Win32Report, AShortenedQuoteFillsItsRoomInTheMessageBoxsFont) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    const auto width = [&](const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    const int room = std::clamp(GetSystemMetrics(SM_CXSCREEN) / 3, 100, 400);
    for (const char letter : {'W', 'i', '7'}) {
        SCOPED_TRACE(letter);
        const std::string quote(100000, letter);
        const std::wstring shown =
            shellui::ReportBoxText("'" + quote + "' is not a valid integer value", 1, 1 + quote.size());
        const std::wstring kept = shown.substr(1, shown.find(L"' is") - 1);
        const size_t n = kept.find(L'\u2026');
        ASSERT_NE(n, std::wstring::npos);
        const wchar_t wide = static_cast<wchar_t>(letter);
        EXPECT_LE(width(kept), room);
        EXPECT_GT(width(std::wstring(n + 1, wide) + L"\u2026" + std::wstring(n + 1, wide)), room)
            << n << " of each end kept";
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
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

    // Each show command a shortcut can give ("Run: Normal window", "Maximized", "Minimized"), the
    // last minimised without taking the activation from the window that has it.
    struct Shown {
        WORD show;
        bool maximised;
        bool minimised;
    };
    const Shown commands[] = {{SW_SHOWMINNOACTIVE, false, true}, {SW_SHOWNORMAL, false, false}};
    for (const Shown& c : commands) {
        SCOPED_TRACE(c.show);
        const HWND active = GetForegroundWindow();
        const PROCESS_INFORMATION started = start(c.show);
        HWND shown = nullptr;
        ASSERT_TRUE(
            WaitFor([&] { return (shown = windowOf(started.dwProcessId)) != nullptr; }, std::chrono::seconds(30)));
        EXPECT_EQ(IsZoomed(shown) != FALSE, c.maximised);
        EXPECT_EQ(IsIconic(shown) != FALSE, c.minimised);
        if (c.minimised) {
            EXPECT_EQ(GetForegroundWindow(), active) << "the minimised window took the activation";
        }
        PostMessageW(shown, WM_CLOSE, 0, 0);
        EXPECT_EQ(exitCode(started), 0u);
    }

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
    ui.Type("5");  // into Edit1, which has the focus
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
