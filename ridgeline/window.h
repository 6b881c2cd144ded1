#pragma once
// The control panel of ridgeline: "Start" adds a random ridge line, "Exit" ends the program.

#include "shell/form.h"

namespace ridgeline {

class TControlPanel : public shell::TForm {
public:
    TControlPanel();
    static const shell::LayoutTable& Layout();

    vcl::TImage* Image1 = nullptr;
    vcl::TButton* Button1 = nullptr;
    vcl::TButton* Button2 = nullptr;

    void MovingOfMidpoint(vcl::TObject* Sender);
    void Finish(vcl::TObject* Sender);
};

}  // namespace ridgeline
