#pragma once
// The application object: creates the main window, runs the message loop, ends the program,
// and reports an error that escapes a handler. The loop and the report box are the toolkit's
// (shell/backend.h); the rest is the same on every toolkit.

#include "shell/form.h"
#include "shell/report.h"

#include <exception>
#include <functional>
#include <string>

namespace shell {

class TApplication {
public:
    // Creates a window of class F from F's layout table, setting window as soon as it exists.
    // The first window created is the main window.
    template <class F>
    void CreateForm(F*& window, ScreenMetrics metrics = {}) {
        auto* form = new F();
        window = form;
        if (!mainForm_) mainForm_ = form;
        form->Build(F::Layout(), metrics);
    }

    // Shows the main window and takes messages until the program is told to end. Returns true
    // once the loop has ended, false where the loop is the toolkit's host's, which goes on after
    // Run has returned (NativeToolkit::Run).
    bool Run();
    // Asks the message loop to end; returns at once.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Runs a handler; an exception that leaves it is reported and goes no further.
    void Guard(const std::function<void()>& handler);
    void HandleException(const std::exception& error);
    // Shows the report of a message that may quote a text between the bytes given.
    void ShowException(const std::string& message, size_t quoteBegin = 0, size_t quoteEnd = 0);

    std::string Title() const;
    TForm* MainForm() const { return mainForm_; }

    // Forgets the main window, for a program (or test) that destroys it and starts over.
    void Reset();

private:
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication Application;

}  // namespace shell
