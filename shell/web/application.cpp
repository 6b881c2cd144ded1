// The toolkit in the browser: the page's own event loop, the end of the program, and the report
// box (a modal dialog of the page, window.js).
//
// A handler runs to its end before the browser takes in any other input: each input event of the
// page calls into the program, which returns only when its handler has ended, and the browser
// holds every event that comes meanwhile until then. No handler waits for the page (there is no
// Asyncify, which would let the page run, and take input, inside a waiting handler), so nothing
// can enter the program while one runs.

#include "platform/web/dom.h"
#include "shell/backend.h"
#include "shell/web/report_box.h"
#include "shell/web/window.h"

#include <emscripten/emscripten.h>

#include <string>

// clang-format off
EM_JS(int, suite_screen_width, (), { return Suite.screenWidth(); });
EM_JS(void, suite_show_report, (const char* title, int titleLength, const char16_t* text, int length), {
    Suite.showReport(Suite.utf8(title, titleLength), Suite.utf16(text, length));
});
EM_JS(void, suite_end, (), { Suite.end(); });
// clang-format on

namespace shell {

namespace web {

namespace {

class WebToolkit final : public NativeToolkit {
public:
    // The page is the program's display; its name is its script's (window.js).
    bool Start(const char* programPath) override {
        path_ = programPath ? programPath : "";
        return true;
    }

    std::unique_ptr<NativeWindow> MakeWindow(TForm& form) override { return web::MakeWindow(form); }

    // The page's loop is the browser's: main returns to it, and the program lives on in the page,
    // called for each event, until the page is left.
    bool Run() override { return false; }

    // The program ends once the handler that asked has returned (window.js): its window goes, and
    // the page says so.
    void Quit() override { suite_end(); }

    // The box is modal: until its OK button closes it nothing else on the page takes input, and
    // the focus then goes back where it was. It cannot wait for the user, as no handler waits for
    // the page; it returns at once, and the handler that failed has ended anyway.
    void ShowReport(const TForm*, const std::string& title, const ReportParts& report) override {
        vcl::web::ReleasePointer();
        const std::u16string text = ReportBoxText(report, MaxQuoteWidth(suite_screen_width()));
        suite_show_report(title.data(), static_cast<int>(title.size()), text.data(), static_cast<int>(text.size()));
    }

    std::string ProgramPath() const override { return path_; }

    // Reached only where the window could not be made; the page stays as it is.
    void End(int) override {}

private:
    std::string path_;
};

}  // namespace

}  // namespace web

NativeToolkit& Backend() {
    static web::WebToolkit toolkit;
    return toolkit;
}

}  // namespace shell
