#pragma once
// The body of every program: start the window toolkit, create the main window from its table, run
// the loop, exit with 0.

#include "shell/application.h"

#include <cstdio>

namespace shell {

template <class F>
int RunProgram(int argc, char** argv, F*& window) {
    NativeToolkit& toolkit = Backend();
    // The command line is not read: the toolkit is given the program's name alone.
    if (!toolkit.Start(argc > 0 ? argv[0] : nullptr)) return 1;
    try {
        Application.CreateForm(window);
    } catch (const LayoutError& error) {
        // A table that does not fit its window class is a build fault, not a user's error. Put,
        // not printed: five of the six programs format nothing else, and their browser modules
        // are 4 KiB smaller without printf.
        std::fputs(error.what(), stderr);
        std::fputc('\n', stderr);
        toolkit.End(1);
        return 1;
    }
    // Where the loop is the host's, the window lives on after this returns.
    if (!Application.Run()) return 0;
    delete window;
    window = nullptr;
    toolkit.End(0);
    return 0;
}

}  // namespace shell
