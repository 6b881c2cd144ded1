#pragma once
// The body of every program: create the main window from its table, run the loop, exit with 0.

#include "shell/application.h"
#include "shell/startup.h"

#include <cstdio>

namespace shell {

template <class F>
int RunProgram(int argc, char** argv, F*& window) {
    // The command line is not read: the toolkit is given the program's name alone.
    const auto app = OpenDisplay(argc > 0 ? argv[0] : nullptr);
    if (!app) return 1;
    try {
        Application.CreateForm(window);
    } catch (const LayoutError& error) {
        // A table that does not fit its window class is a build fault, not a user's error.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    Application.Run();
    delete window;
    window = nullptr;
    return 0;
}

}  // namespace shell
