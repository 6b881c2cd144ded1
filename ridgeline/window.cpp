#include "ridgeline/window.h"

#include "shell/application.h"
#include "ridgeline/core.h"

namespace ridgeline {

TControlPanel::TControlPanel() {
    Field("Image1", Image1);
    Field("Button1", Button1);
    Field("Button2", Button2);
    Publish("MovingOfMidpoint", &TControlPanel::MovingOfMidpoint);
    Publish("Finish", &TControlPanel::Finish);
}

const shell::LayoutTable& TControlPanel::Layout() {
    using shell::Kind;
    // clang-format off
    static const shell::LayoutTable table = {
        {"ControlPanel", Kind::TForm, 5, 78, 433, 349, "Control Panel", {.visible = true, .fontHeight = -10}, {}},
        {"Image1", Kind::TImage, 8, 56, 417, 265, "", {}, {}},
        {"Button1", Kind::TButton, 7, 7, 65, 39, "Start", {.tabOrder = 0}, {{"OnClick", "MovingOfMidpoint"}}},
        {"Button2", Kind::TButton, 78, 7, 59, 39, "Exit", {.tabOrder = 1}, {{"OnClick", "Finish"}}},
    };
    // clang-format on
    return table;
}

void TControlPanel::MovingOfMidpoint(vcl::TObject*) {
    // The line ends at the window's client width as it is now, not at the image's edge; what
    // falls outside the surface is cut off. Lines of earlier presses stay.
    DrawRidge(Image1->Canvas(), ClientWidth());
}

void TControlPanel::Finish(vcl::TObject*) { shell::Application.Terminate(); }

}  // namespace ridgeline
