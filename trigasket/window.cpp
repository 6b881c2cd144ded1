#include "trigasket/window.h"

#include "shell/application.h"
#include "trigasket/core.h"

namespace trigasket {

TControlPanel::TControlPanel() {
    Field("Image1", Image1);
    Field("Button1", Button1);
    Field("Button2", Button2);
    Publish("Sierpinski", &TControlPanel::Sierpinski);
    Publish("Button2Click", &TControlPanel::Button2Click);
}

const shell::LayoutTable& TControlPanel::Layout() {
    using shell::Kind;
    // clang-format off
    static const shell::LayoutTable table = {
        {"ControlPanel", Kind::TForm, 175, 26, 812, 715, "Control Panel ",
         {.color = vcl::clMenu, .visible = true, .fontHeight = -6}, {}},
        {"Image1", Kind::TImage, 8, 48, 769, 633, "", {}, {}},
        {"Button1", Kind::TButton, 7, 7, 72, 33, "Draw", {.tabOrder = 0}, {{"OnClick", "Sierpinski"}}},
        {"Button2", Kind::TButton, 85, 7, 65, 33, "Exit", {.tabOrder = 1}, {{"OnClick", "Button2Click"}}},
    };
    // clang-format on
    return table;
}

void TControlPanel::Sierpinski(vcl::TObject*) {
    // The first use of the canvas makes the white surface; later presses draw over the figure
    // already there and change nothing.
    DrawSierpinski(Image1->Canvas());
}

void TControlPanel::Button2Click(vcl::TObject*) { shell::Application.Terminate(); }

}  // namespace trigasket
