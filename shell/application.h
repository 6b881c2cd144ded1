#pragma once
// The application object: creates the main window, runs the message loop, ends the program,
// and reports an error that escapes a handler.

#include "shell/form.h"

#include <QFontMetrics>
#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace shell {

// The report's text: the message, with a full stop added where its last character comes after
// "." in the character table (a letter, a digit, "?" or ":").
std::string ReportText(const std::string& message);
// What the report box shows: ReportText of the message, whose quoted text (the bytes from
// quoteBegin to quoteEnd; none where both are 0) is cut in its middle to an ellipsis where it is
// wider than maxQuoteWidth pixels of the font given, and set apart from the sentence where it
// has a direction of its own, so the sentence reads left to right whatever script the quote is in.
QString ReportShown(const std::string& message, size_t quoteBegin, size_t quoteEnd, const QFontMetrics& metrics,
                    int maxQuoteWidth);
// The default title: the program file's name without its directory and without everything from
// its first full stop, every letter after the first in lower case.
std::string TitleFromPath(const std::string& path);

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

    // Shows the main window and takes messages until the program is told to end.
    void Run();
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
