#pragma once
// What a window toolkit's backend does for the shell: every duty is a pure virtual member of a
// class below, each named once with its contract, and the shell finds the backend by one function,
// Backend(). A backend lives in shell/<toolkit>/ in the namespace shell::<toolkit>; the window
// built from its table (form.h), the application object (application.h) and the program's body
// (main_routine.h) are portable and reach the toolkit only through these classes. The platform
// layer's duties are in platform/backend.h; docs/backends.md has the table of both.
//
// What the backend calls back: closing the main window calls Application.Terminate, and the
// controls call back as platform/backend.h says.

#include "platform/backend.h"
#include "shell/layout.h"
#include "shell/report.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TControl;
class TStaticText;
}  // namespace vcl

namespace shell {

class TForm;

// The toolkit's window behind a form: what building a window from its table asks of the toolkit.
// It is made hidden and destroyed with its form, after the form's controls.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    // The screen's pixels per inch as the toolkit reports them; 0 where it reports none.
    virtual int ScreenPixelsPerInch() const = 0;
    // Takes the window row's name, caption and colour, and its font, whose height follows the
    // pixels per inch given. Returns the height the font's text measures there.
    virtual int Prepare(const Row& window, int pixelsPerInch) = 0;
    // Where the controls are made.
    virtual vcl::NativeParent& Client() = 0;
    // Gives a new control the window's font and its name, and shows it.
    virtual void Adopt(vcl::TControl& control) = 0;
    // The client area's content reaches this far right and down; beyond the window it scrolls.
    virtual void SetContentSize(int right, int bottom) = 0;
    // The name a screen reader announces for the control.
    virtual void SetAccessibleName(vcl::TControl& control, std::string_view name) = 0;
    // The caption is announced as the field's label and names it.
    virtual void SetLabel(vcl::TStaticText& caption, vcl::TControl& field) = 0;
    // Tab and Shift+Tab follow these controls; the first of them takes the focus, and the focus
    // comes back to the control that had it when the window is activated again.
    virtual void SetTabChain(const std::vector<vcl::TControl*>& stops) = 0;
    // The outer position and size, frame included, as the table stores them.
    virtual void Place(int left, int top, int width, int height) = 0;
    // The client area's width and height: the window's inside without frame and caption.
    virtual vcl::TSize ClientSize() const = 0;
    // Shows the window where it is hidden; the first time as the program was started (maximised,
    // say) where the system tells that.
    virtual void Show() = 0;
    virtual bool Visible() const = 0;
};

// The window toolkit: its start and end, its windows, its loop and its message box.
class NativeToolkit {
public:
    virtual ~NativeToolkit() = default;

    // Starts the toolkit on the program's display, with the program's path (or nullptr) as its
    // only argument: the command line is not read. Where it cannot start it writes one line
    // saying why to stderr and returns false; the program then ends with exit code 1.
    virtual bool Start(const char* programPath) = 0;
    // A new window for the form, hidden.
    virtual std::unique_ptr<NativeWindow> MakeWindow(TForm& form) = 0;
    // Takes the toolkit's events until Quit's request is reached, also where Quit was called
    // before Run. Returns true once the loop has ended. A toolkit whose loop is its host's own (a
    // browser's, which calls the program for each event and never blocks) returns false at once:
    // the program then lives on, its windows with it, after the caller has returned.
    virtual bool Run() = 0;
    // Asks the loop to end once the handler that asked has returned; returns at once.
    virtual void Quit() = 0;
    // Shows the report in a box with the stop icon and an OK button, titled as given, owned by the
    // main window where there is one, and returns once the user has closed it. The box shows
    // ReportShown of the parts in its font, the quote at most MaxQuoteWidth of the screen. A control's hold on the
    // mouse ends first, so that the box gets the mouse.
    virtual void ShowReport(const TForm* owner, const std::string& title, const ReportParts& report) = 0;
    // The program file's path, from which the default title is made.
    virtual std::string ProgramPath() const = 0;
    // The program's windows are gone, and it ends with the code given: the toolkit ends here. One
    // whose own teardown can hang ends the process.
    virtual void End(int code) = 0;
};

// The backend's toolkit, for as long as the program runs.
NativeToolkit& Backend();

}  // namespace shell
