#pragma once
// The body of every program: create the main window from its table, run the loop, exit with 0.

#include "shell/application.h"

#include <QApplication>

#include <cstdio>

namespace shell {

template <class F>
int RunProgram(int argc, char** argv, F*& window) {
    QApplication app(argc, argv);
    Application.Initialize();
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
