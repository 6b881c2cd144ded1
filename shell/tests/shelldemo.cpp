// A program made of a test table: "Exit" ends it by the exit action, and "Close" closes its
// window the way the close box does, so tests can watch a real process end. Unlike the real
// programs it takes one argument: the name of the button to press once the loop runs.

#include "platform/qt/widgets.h"
#include "shell/main_routine.h"
#include "shell/qt/window.h"

#include <QTimer>

namespace {

std::string ButtonToPress;

class TDemo : public shell::TForm {
public:
    TDemo() {
        Field("Button1", Button1);
        Publish("Finish", &TDemo::Finish);
        Publish("CloseWindow", &TDemo::CloseWindow);
        // The button is pressed once the loop runs, the window shown.
        if (!ButtonToPress.empty()) {
            QTimer::singleShot(0, [this] {
                if (auto* b = dynamic_cast<vcl::TButton*>(FindControl(ButtonToPress))) vcl::qt::Widget(b)->click();
            });
        }
    }
    static const shell::LayoutTable& Layout() {
        using shell::Kind;
        // clang-format off
        static const shell::LayoutTable table = {
            {"Demo", Kind::TForm, 10, 10, 200, 100, "Demo", {.visible = true}, {}},
            {"Button1", Kind::TButton, 8, 8, 60, 25, "Exit", {.tabOrder = 0}, {{"OnClick", "Finish"}}},
            {"Button2", Kind::TButton, 80, 8, 60, 25, "Close", {.tabOrder = 1}, {{"OnClick", "CloseWindow"}}},
        };
        // clang-format on
        return table;
    }

    vcl::TButton* Button1 = nullptr;

    void Finish(vcl::TObject*) { shell::Application.Terminate(); }
    void CloseWindow(vcl::TObject*) { shell::qt::Widget(this)->close(); }
};

TDemo* Demo = nullptr;

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) ButtonToPress = argv[1];
    return shell::RunProgram(argc, argv, Demo);
}
