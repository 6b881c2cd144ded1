#pragma once
// The window the shell's tests build on every toolkit: one of each kind of control, handlers that
// count, fail with an error of ours or of the standard library, and note mouse presses. Names no
// toolkit, so the Windows build's tests share it.

#include "platform/rtl.h"
#include "shell/form.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class TTestForm : public shell::TForm {
public:
    TTestForm() {
        Field("Button1", Button1);
        Field("Edit1", Edit1);
        Field("Button2", Button2);
        Field("Button3", Button3);
        Field("StaticText1", StaticText1);
        Field("Image1", Image1);
        Field("Label1", Label1);
        Field("Edit2", Edit2);
        Publish("Press", &TTestForm::Press);
        Publish("Fail", &TTestForm::Fail);
        Publish("FailOutsideOurs", &TTestForm::FailOutsideOurs);
        Publish("Changed", &TTestForm::Changed);
        Publish("Created", &TTestForm::Created);
        Publish("Down", &TTestForm::Down);
    }

    // The tab stops are created in the reverse of their tab order, and the field's caption after
    // its field, so neither the tab order nor the caption's name comes from the order of creation.
    static const shell::LayoutTable& Layout() {
        using shell::Kind;
        // clang-format off
        static const shell::LayoutTable table = {
            {"TestForm", Kind::TForm, 100, 50, 300, 220, "Zkouška oken", {.fontHeight = -10}, {{"OnCreate", "Created"}}},
            {"Edit2", Kind::TEdit, 200, 60, 65, 21, "2", {.tabOrder = 5, .name = "čas v ms"}, {}},
            {"Button2", Kind::TButton, 104, 16, 73, 25, "Chyba", {.tabOrder = 3}, {{"OnClick", "Fail"}}},
            {"Button3", Kind::TButton, 176, 100, 73, 25, "Jinde", {.tabOrder = 2}, {{"OnClick", "FailOutsideOurs"}}},
            {"Button1", Kind::TButton, 176, 16, 73, 25, "Stiskni", {.tabOrder = 1}, {{"OnClick", "Press"}}},
            {"Edit1", Kind::TEdit, 40, 60, 65, 21, "1", {.tabOrder = 0}, {{"OnChange", "Changed"}}},
            {"StaticText1", Kind::TStaticText, 8, 62, 30, 17, "a=", {.tabOrder = 4}, {}},
            {"Image1", Kind::TImage, 8, 100, 120, 60, "", {}, {{"OnMouseDown", "Down"}}},
            {"Label1", Kind::TLabel, 60, 130, 40, 13, "štítek", {}, {}},
        };
        // clang-format on
        return table;
    }

    vcl::TButton* Button1 = nullptr;
    vcl::TEdit* Edit1 = nullptr;
    vcl::TButton* Button2 = nullptr;
    vcl::TButton* Button3 = nullptr;
    vcl::TStaticText* StaticText1 = nullptr;
    vcl::TImage* Image1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TEdit* Edit2 = nullptr;
    int presses = 0;
    int changes = 0;
    int creates = 0;
    struct MouseDown {
        vcl::TMouseButton button;
        vcl::TShiftState shift;
        int x;
        int y;
    };
    std::vector<MouseDown> downs;

    void Press(vcl::TObject*) { ++presses; }
    void Fail(vcl::TObject*) {
        Edit1->SetText("before");
        throw rtl::EInvalidOp();
    }
    // An error from the standard library, not one of the run-time's own.
    void FailOutsideOurs(vcl::TObject*) { (void)std::string("abc").at(7); }
    void Changed(vcl::TObject*) {
        ++changes;
        if (Edit1->Text().ends_with('!')) throw rtl::EInvalidOp();
    }
    void Created(vcl::TObject*) { ++creates; }
    void Down(vcl::TObject*, vcl::TMouseButton b, vcl::TShiftState s, int32_t x, int32_t y) {
        downs.push_back({b, s, x, y});
    }
};

}  // namespace testsupport
