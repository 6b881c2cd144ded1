#pragma once
// The sorting window: three buttons over a grid of the sequence and its two sorted copies, and
// the time each sort took. The handlers only move data between the workbench and the controls.

#include "shell/form.h"

namespace sortrace {

class TForm1 : public shell::TForm {
public:
    TForm1();
    static const shell::LayoutTable& Layout();

    vcl::TStringGrid* StringGrid1 = nullptr;
    vcl::TButton* Button2 = nullptr;
    vcl::TButton* Button1 = nullptr;
    vcl::TButton* Button4 = nullptr;
    vcl::TEdit* EditTimeBuble = nullptr;
    vcl::TStaticText* StaticText1 = nullptr;
    vcl::TEdit* EditMsBuble = nullptr;
    vcl::TStaticText* StaticText3 = nullptr;
    vcl::TStaticText* StaticText2 = nullptr;
    vcl::TEdit* EditTimeQuick = nullptr;
    vcl::TEdit* EditMSQuick = nullptr;
    vcl::TStaticText* StaticText4 = nullptr;

    void Generovani(vcl::TObject* Sender);
    void BublinovaMetoda(vcl::TObject* Sender);
    void QuickSort(vcl::TObject* Sender);
};

}  // namespace sortrace
