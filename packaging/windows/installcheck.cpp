// What the installer test asks of Windows itself, run under Wine by scripts/test-installer.sh:
//   installcheck link SHORTCUT   prints the shortcut's target, then its icon's file and index,
//                                then how many icons that file holds, one per line
//   installcheck run PROGRAM     starts the program, waits for its first shown top-level window,
//                                asks the window to close (WM_CLOSE, as the title bar's close button
//                                does) and ends with the program's exit code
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
    } else {
        const UINT icons = ExtractIconExW(icon, -1, nullptr, nullptr, 0);
        std::printf("%s\n%s,%d\n%u\n", Utf8(target).c_str(), Utf8(icon).c_str(), index, icons);
        rc = 0;
    }
    if (file) file->Release();
    if (link) link->Release();
    CoUninitialize();
    return rc;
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

int Run(const wchar_t* program) {
    std::wstring command = L"\"" + std::wstring(program) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        std::printf("cannot start %s (error %lu)\n", Utf8(program).c_str(), GetLastError());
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
        std::printf("%s showed no window\n", Utf8(program).c_str());
        TerminateProcess(info.hProcess, 2);
    } else {
        PostMessageW(search.window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(info.hProcess, kTimeoutMs) != WAIT_OBJECT_0) {
            std::printf("%s did not end on a close request\n", Utf8(program).c_str());
            TerminateProcess(info.hProcess, 2);
        } else {
            GetExitCodeProcess(info.hProcess, &code);
            std::printf("%s ended with exit code %lu\n", Utf8(program).c_str(), code);
        }
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"link") return Link(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"run") return Run(argv[2]);
    std::printf("usage: installcheck link SHORTCUT | run PROGRAM\n");
    return 2;
}
