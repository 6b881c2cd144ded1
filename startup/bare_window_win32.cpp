// The anchor of the start-up benchmark under Wine: a bare Win32 window with one button and nothing
// of this project in it, made by CreateWindow and painted in the button face. Given a width and a
// height it takes that outer size, so that it paints as many pixels as the program it is measured
// beside (with --client first, that size of its client area); given a left and a top as well,
// that place. Like the programs it tells Windows that it draws at the screen's own pixels per
// inch. It ends with exit code 0 when it is closed.
//
// The end-to-end cases under Wine use it as Windows' own reference: where Windows puts the client
// area of a window made with a given outer rectangle, and (with --message CAPTION TEXT) how the
// system's message box with the stop sign and one OK button shows a text.

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>

namespace {

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--message") == 0) {
        int count = 0;
        LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
        if (!wide || count != 4) return 1;
        SetProcessDPIAware();
        MessageBoxW(nullptr, wide[3], wide[2], MB_OK | MB_ICONERROR);
        return 0;
    }
    const bool client = argc > 1 && std::strcmp(argv[1], "--client") == 0;
    if (client) {
        --argc;
        ++argv;
    }
    int width = argc >= 3 ? std::atoi(argv[1]) : 320;
    int height = argc >= 3 ? std::atoi(argv[2]) : 240;
    const int left = argc >= 5 ? std::atoi(argv[3]) : 0;
    const int top = argc >= 5 ? std::atoi(argv[4]) : 0;
    SetProcessDPIAware();
    if (client) {
        RECT outer{0, 0, width, height};
        AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
        width = outer.right - outer.left;
        height = outer.bottom - outer.top;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.lpszClassName = L"BareWindow";
    if (!RegisterClassW(&windowClass)) return 1;
    HWND window = CreateWindowW(L"BareWindow", L"bare window", WS_OVERLAPPEDWINDOW, left, top, width, height, nullptr,
                                nullptr, instance, nullptr);
    if (!window) return 1;
    CreateWindowW(L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 16, 16, 73, 33, window, nullptr,
                  instance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
