// What only the system's own calls see of the Win32 window of a form: its class, its outer
// rectangle and the frame, the field's first visible character, the scroll range, a life without
// an access violation, the loop's end, the report box's text and a program started as the system
// starts it. The cases every backend shares are in shell/tests/window_test.cpp.

#include "packaging/framed_icons.h"
#include "platform/rtl.h"
#include "platform/win32/bridge.h"
#include "shell/application.h"
#include "shell/win32/report_box.h"
#include "shell/win32/window.h"
#include "testsupport/driver.h"
#include "testsupport/test_form.h"
#include "testsupport/win32/input.h"

#include <oleacc.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <string>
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

TEST_F(Win32Window, AValueTheProgramWritesIntoTheFocusedFieldIsShownFromItsStart) {
    ASSERT_EQ(GetFocus(), Handle(form->Edit1));
    form->Edit1->SetText(std::string(200, '9') + "1");
    EXPECT_EQ(SendMessageW(Handle(form->Edit1), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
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
