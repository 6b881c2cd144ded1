#pragma once
// The control panel of trigasket: "Draw" paints the Sierpinski figure, "Exit" ends the program.

#include "shell/form.h"

namespace trigasket {

class TControlPanel : public shell::TForm {
public:
    TControlPanel();
    static const shell::LayoutTable& Layout();

    vcl::TImage* Image1 = nullptr;
    vcl::TButton* Button1 = nullptr;
    vcl::TButton* Button2 = nullptr;

    void Sierpinski(vcl::TObject* Sender);
    void Button2Click(vcl::TObject* Sender);
};

}  // namespace trigasket
