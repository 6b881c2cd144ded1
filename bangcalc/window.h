#pragma once
// The factorial window: every change of n shows n!. No computing of its own.

#include "shell/form.h"

namespace bangcalc {

class TForm1 : public shell::TForm {
public:
    TForm1();
    static const shell::LayoutTable& Layout();

    vcl::TEdit* EditN = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TEdit* EditFakt = nullptr;
    vcl::TLabel* Label2 = nullptr;

    void Vypocet(vcl::TObject* Sender);
};

}  // namespace bangcalc
