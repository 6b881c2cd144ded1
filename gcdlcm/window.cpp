/*
 * Wires a form's controls to two click handlers and supplies the table that lays them out. The
 * constructor registers each control pointer and each handler under a name, and the rows and
 * OnClick entries of the table use the same names, so the two lists must change together. A click
 * on Button1 turns the two input texts into integers, passes them to the functions of the core and
 * writes both results back as text; a click on Button2 ends the application.
 */
#include "gcdlcm/window.h"

#include "shell/application.h"
#include "gcdlcm/core.h"
#include "platform/rtl.h"

namespace gcdlcm {

TForm1::TForm1() {
    Field("EditA", EditA);
    Field("EditB", EditB);
    Field("EditD", EditD);
    Field("Button1", Button1);
    Field("Button2", Button2);
    Field("EditN", EditN);
    Field("StaticText1", StaticText1);
    Field("StaticText2", StaticText2);
    Field("StaticText3", StaticText3);
    Field("StaticText4", StaticText4);
    // These strings are the ones the OnClick entries in Layout refer to, not the C++ identifiers,
    // so renaming a method alone leaves the link intact.
    Publish("Button1Click", &TForm1::Button1Click);
    Publish("Finish", &TForm1::Finish);
}

// The table is a function-local static: it is built on the first call, and later calls return a
// reference to the same object.
const shell::LayoutTable& TForm1::Layout() {
    using shell::Kind;
    // clang-format off
    static const shell::LayoutTable table = {
        {"Form1", Kind::TForm, 200, 117, 210, 153, "Form1",
         {.fontHeight = -10, .pixelsPerInch = 96, .textHeight = 13}, {}},
        {"EditA", Kind::TEdit, 54, 13, 59, 21, "18", {.tabOrder = 0}, {}},
        {"EditB", Kind::TEdit, 54, 39, 59, 21, "24", {.tabOrder = 1}, {}},
        {"EditD", Kind::TEdit, 54, 65, 59, 21, "???", {.tabOrder = 2}, {}},
        {"Button1", Kind::TButton, 133, 13, 53, 20, "Vypocet", {.tabOrder = 3}, {{"OnClick", "Button1Click"}}},
        {"Button2", Kind::TButton, 133, 39, 53, 20, "Konec", {.tabOrder = 4}, {{"OnClick", "Finish"}}},
        {"EditN", Kind::TEdit, 54, 91, 59, 21, "???", {.tabOrder = 5}, {}},
        {"StaticText1", Kind::TStaticText, 32, 16, 16, 17, "a=", {.tabOrder = 6}, {}},
        {"StaticText2", Kind::TStaticText, 32, 40, 16, 17, "b=", {.tabOrder = 7}, {}},
        {"StaticText3", Kind::TStaticText, 8, 72, 39, 17, "D(a,b)=", {.tabOrder = 8}, {}},
        {"StaticText4", Kind::TStaticText, 8, 96, 37, 17, "n(a,b)=", {.tabOrder = 9}, {}},
    };
    // clang-format on
    return table;
}

// Each step writes before the next may fail, so a failure leaves what the earlier steps wrote:
// D stands in EditD even when n cannot be formed (0 and 0).
void TForm1::Button1Click(vcl::TObject*) {
    // Both texts are converted before anything is written, so a failure in either one leaves EditD
    // and EditN as they were.
    const int32_t a = rtl::StrToInt(EditA->Text());
    const int32_t b = rtl::StrToInt(EditB->Text());
    const int32_t d = CommonDivisor(a, b);
    EditD->SetText(rtl::IntToStr(d));
    EditN->SetText(rtl::IntToStr(Multiple(a, b, d)));
}

void TForm1::Finish(vcl::TObject*) { shell::Application.Terminate(); }

}  // namespace gcdlcm
