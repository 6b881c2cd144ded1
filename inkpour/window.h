#pragma once
// The drawing window: polylines with the left button, a seed fill with its count on the right
// button, and "Smazat" to erase the picture and free the map.

#include "shell/form.h"

#include <cstdint>

namespace inkpour {

// Left presses since the last Clear or right press; 0 means the next left press starts anew.
extern int32_t PointCount;

class TForm1 : public shell::TForm {
public:
    TForm1();
    static const shell::LayoutTable& Layout();

    vcl::TImage* Image1 = nullptr;
    vcl::TButton* Button1 = nullptr;

    void Clear(vcl::TObject* Sender);
    void Draw(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int32_t X, int32_t Y);
};

}  // namespace inkpour
