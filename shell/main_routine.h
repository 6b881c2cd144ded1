#pragma once
// The body of every program: start the window toolkit, create the main window from its table, run
// the loop, exit with 0.

#include "shell/application.h"

#include <cstdio>
#include <memory>

namespace shell {

// The window toolkit, running on the program's display for as long as this is held.
class Toolkit {
public:
    virtual ~Toolkit() = default;
    // Called once the program's windows are gone, with the code it ends with. A toolkit whose own
    // teardown can hang ends the process here; the others return and are destroyed as usual.
    virtual void Ending(int code) { (void)code; }
};

// Starts the toolkit with the program's name as its only argument (shell/qt/display.h tells how
// the display is chosen). Where it cannot be started it writes one line saying so to stderr and
// returns nothing; the caller ends with exit code 1.
std::unique_ptr<Toolkit> StartToolkit(const char* programPath);

template <class F>
int RunProgram(int argc, char** argv, F*& window) {
    // The command line is not read: the toolkit is given the program's name alone.
    const auto toolkit = StartToolkit(argc > 0 ? argv[0] : nullptr);
    if (!toolkit) return 1;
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
    toolkit->Ending(0);
    return 0;
}

}  // namespace shell
