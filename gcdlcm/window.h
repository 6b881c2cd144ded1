#pragma once
// The calculator window: two integers in, D(a,b) and n(a,b) out. No computing of its own.

#include "shell/form.h"

namespace gcdlcm {

class TForm1 : public shell::TForm {
public:
    TForm1();
    static const shell::LayoutTable& Layout();

    vcl::TEdit* EditA = nullptr;
    vcl::TEdit* EditB = nullptr;
    vcl::TEdit* EditD = nullptr;
    vcl::TButton* Button1 = nullptr;
    vcl::TButton* Button2 = nullptr;
    vcl::TEdit* EditN = nullptr;
    vcl::TStaticText* StaticText1 = nullptr;
    vcl::TStaticText* StaticText2 = nullptr;
    vcl::TStaticText* StaticText3 = nullptr;
    vcl::TStaticText* StaticText4 = nullptr;

    void Button1Click(vcl::TObject* Sender);
    void Finish(vcl::TObject* Sender);
};

}  // namespace gcdlcm
