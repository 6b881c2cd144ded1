#include "bangcalc/window.h"

#include "bangcalc/core.h"
#include "platform/rtl.h"

namespace bangcalc {

TForm1::TForm1() {
    Field("EditN", EditN);
    Field("Label1", Label1);
    Field("EditFakt", EditFakt);
    Field("Label2", Label2);
    Publish("Vypocet", &TForm1::Vypocet);
}

const shell::LayoutTable& TForm1::Layout() {
    using shell::Kind;
    // clang-format off
    static const shell::LayoutTable table = {
        {"Form1", Kind::TForm, 228, 74, 176, 155, "Faktoriál",
         {.fontHeight = -11, .pixelsPerInch = 96, .textHeight = 13}, {}},
        {"Label1", Kind::TLabel, 16, 24, 12, 13, "n=", {}, {}},
        {"Label2", Kind::TLabel, 16, 64, 15, 13, "n!=", {}, {}},
        {"EditN", Kind::TEdit, 48, 24, 65, 21, "1", {.tabOrder = 0}, {{"OnChange", "Vypocet"}}},
        {"EditFakt", Kind::TEdit, 48, 56, 65, 21, "1", {.tabOrder = 1}, {}},
    };
    // clang-format on
    return table;
}

// A text that is not an integer (empty, half typed) leaves the last result standing.
void TForm1::Vypocet(vcl::TObject*) {
    int32_t n = 0;
    if (rtl::Val(EditN->Text(), n) != 0) return;
    EditFakt->SetText(rtl::IntToStr(Factorial(n)));
}

}  // namespace bangcalc
