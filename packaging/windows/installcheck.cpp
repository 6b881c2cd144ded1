// What the installer test asks of Windows itself, run under Wine by scripts/test-installer.sh:
//   installcheck link SHORTCUT   prints the shortcut's target, then its icon's file and index (the
//                                target's first icon where the shortcut names none, as the shell
//                                shows it), how many icons that file holds, and the show command
//                                the shortcut starts its program with, one per line
//   installcheck icons FILE      prints how many icons FILE holds
//   installcheck exec COMMAND    runs the command line as it is (Wine would quote each argument
//                                of its own), waits for it, and ends with its exit code
//   installcheck run SHORTCUT [GO_FILE]
//                                starts the shortcut as the Start menu does (its target, arguments
//                                and working folder, with its show command), waits for the program's
//                                first shown top-level window, says whether it is shown normally,
//                                waits for GO_FILE to exist where one is named (so that a test can
//                                act while the program runs), asks the window to close (WM_CLOSE,
//                                as the title bar's close button does) and ends with the program's
//                                exit code; 3 where the window was shown other than normally
// Waits are for conditions, each with a timeout that only fails the check.

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kTimeoutMs = 60000;

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

// The show command a shortcut file keeps, from its header (the shell link format: a 0x4C-byte
// header whose ShowCommand is the 32-bit value at 0x3C); -1 where the file is no shortcut. Read from
// the file, since Wine's IShellLink gives back every show command as SW_SHOWNORMAL.
int ShowCommand(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    unsigned char header[0x4C] = {};
    DWORD read = 0;
    const bool whole = ReadFile(file, header, sizeof header, &read, nullptr) && read == sizeof header;
    CloseHandle(file);
    if (!whole || header[0] != 0x4C || header[1] || header[2] || header[3]) return -1;
    return header[0x3C] | header[0x3D] << 8 | header[0x3E] << 16 | header[0x3F] << 24;
}

int Link(const wchar_t* path) {
    // What could not be done is printed in the targets' place, for the check to show.
    auto failed = [](const char* step, HRESULT result) {
        std::printf("%s failed (0x%08lx)\n", step, static_cast<unsigned long>(result));
        return 2;
    };
    HRESULT result = CoInitialize(nullptr);
    if (FAILED(result)) return failed("CoInitialize", result);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    int rc = 2;
    wchar_t target[MAX_PATH] = {};
    wchar_t icon[MAX_PATH] = {};
    int index = -1;
    int show = 0;
    if (FAILED(result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                         reinterpret_cast<void**>(&link)))) {
        rc = failed("creating a shell link", result);
    } else if (FAILED(result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        rc = failed("asking for its file interface", result);
    } else if (FAILED(result = file->Load(path, STGM_READ))) {
        rc = failed("loading the shortcut", result);
    } else if (FAILED(result = link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH))) {
        rc = failed("reading its target", result);
    } else if (FAILED(result = link->GetIconLocation(icon, MAX_PATH, &index))) {
        rc = failed("reading its icon", result);
    } else if ((show = ShowCommand(path)) < 0) {
        rc = failed("reading its show command", E_FAIL);
    } else {
        if (!icon[0]) {
            lstrcpynW(icon, target, MAX_PATH);
            index = 0;
        }
        const UINT icons = ExtractIconExW(icon, -1, nullptr, nullptr, 0);
        std::printf("%s\n%s,%d\n%u\n%d\n", Utf8(target).c_str(), Utf8(icon).c_str(), index, icons, show);
        rc = 0;
    }
    if (file) file->Release();
    if (link) link->Release();
    CoUninitialize();
    return rc;
}

int Icons(const wchar_t* path) {
    std::printf("%u\n", ExtractIconExW(path, -1, nullptr, nullptr, 0));
    return 0;
}

int Exec(const wchar_t* command) {
    std::wstring line = command;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        std::printf("cannot run %s (error %lu)\n", Utf8(command).c_str(), GetLastError());
        return 2;
    }
    DWORD code = 2;
    if (WaitForSingleObject(info.hProcess, kTimeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
}

struct Search {
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindShown(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
    search->window = window;
    return FALSE;
}

// The shortcut as the shell starts it: its target with its arguments, in its working folder, with
// its show command. (Wine's shell opens a shortcut without handing back the program's process.)
bool StartShortcut(const wchar_t* shortcut, PROCESS_INFORMATION* info) {
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    wchar_t target[MAX_PATH] = {};
    wchar_t arguments[1024] = {};
    wchar_t folder[MAX_PATH] = {};
    int show = SW_SHOWNORMAL;
    bool started = false;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(shortcut, STGM_READ)) && SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
        SUCCEEDED(link->GetArguments(arguments, 1024)) && SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH)) &&
        (show = ShowCommand(shortcut)) >= 0) {
        std::wstring command = L"\"" + std::wstring(target) + L"\"";
        if (arguments[0]) command += L" " + std::wstring(arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(show);
        started = CreateProcessW(target, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 folder[0] ? folder : nullptr, &startup, info);
        if (started) CloseHandle(info->hThread);
    }
    if (file) file->Release();
    if (link) link->Release();
    return started;
}

int Run(const wchar_t* shortcut, const wchar_t* go_file) {
    const std::string name = Utf8(shortcut);
    if (FAILED(CoInitialize(nullptr))) return 2;
    PROCESS_INFORMATION info{};
    if (!StartShortcut(shortcut, &info)) {
        std::printf("cannot start %s (error %lu)\n", name.c_str(), GetLastError());
        CoUninitialize();
        return 2;
    }
    Search search{info.dwProcessId, nullptr};
    const DWORD start = GetTickCount();
    // The program's main window, once shown; the program must not end before it is.
    while (!search.window && GetTickCount() - start < kTimeoutMs) {
        if (WaitForSingleObject(info.hProcess, 50) == WAIT_OBJECT_0) break;
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
    }
    DWORD code = 2;
    if (!search.window) {
        std::printf("%s showed no window\n", name.c_str());
        TerminateProcess(info.hProcess, 2);
    } else {
        const bool normal = !IsZoomed(search.window) && !IsIconic(search.window);
        std::printf("%s shown %s\n", name.c_str(),
                    IsZoomed(search.window)   ? "maximised"
                    : IsIconic(search.window) ? "minimised"
                                              : "normally");
        std::fflush(stdout);
        if (go_file) {
            while (GetFileAttributesW(go_file) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < kTimeoutMs) {
                if (WaitForSingleObject(info.hProcess, 50) == WAIT_OBJECT_0) break;
            }
        }
        PostMessageW(search.window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(info.hProcess, kTimeoutMs) != WAIT_OBJECT_0) {
            std::printf("%s did not end on a close request\n", name.c_str());
            TerminateProcess(info.hProcess, 2);
        } else {
            GetExitCodeProcess(info.hProcess, &code);
            std::printf("%s ended with exit code %lu\n", name.c_str(), code);
            if (code == 0 && !normal) code = 3;
        }
    }
    CloseHandle(info.hProcess);
    CoUninitialize();
    return static_cast<int>(code);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (argc == 3 && command == L"link") return Link(argv[2]);
    if (argc == 3 && command == L"icons") return Icons(argv[2]);
    if (argc == 3 && command == L"exec") return Exec(argv[2]);
    if ((argc == 3 || argc == 4) && command == L"run") return Run(argv[2], argc == 4 ? argv[3] : nullptr);
    std::printf("usage: installcheck link SHORTCUT | icons FILE | exec COMMAND | run SHORTCUT [GO_FILE]\n");
    return 2;
}
