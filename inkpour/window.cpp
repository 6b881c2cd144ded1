#include "inkpour/window.h"

#include "inkpour/core.h"
#include "platform/rtl.h"

namespace inkpour {

using namespace vcl;

int32_t PointCount = 0;

namespace {

// The fill paints on the image's surface and shows its progress through the image itself.
class TImageFillSurface : public TFillSurface {
public:
    explicit TImageFillSurface(TImage& image) : image_(image), canvas_(image.Canvas()) {}
    int32_t Width() const override { return image_.Width(); }
    int32_t Height() const override { return image_.Height(); }
    void SetPixel(int32_t x, int32_t y, TColor color) override { canvas_.SetPixel(x, y, color); }
    void Repaint() override { image_.Repaint(); }

private:
    TImage& image_;
    TCanvas& canvas_;
};

}  // namespace

TForm1::TForm1() {
    Field("Image1", Image1);
    Field("Button1", Button1);
    Publish("Clear", &TForm1::Clear);
    Publish("Draw", &TForm1::Draw);
}

const shell::LayoutTable& TForm1::Layout() {
    using shell::Kind;
    // clang-format off
    static const shell::LayoutTable table = {
        {"Form1", Kind::TForm, 180, 216, 567, 402, "Form1", {.fontHeight = -10}, {{"OnCreate", "Clear"}}},
        {"Image1", Kind::TImage, 88, 8, 465, 361, "", {}, {{"OnMouseDown", "Draw"}}},
        {"Button1", Kind::TButton, 7, 10, 72, 20, "Smazat", {.tabOrder = 0}, {{"OnClick", "Clear"}}},
    };
    // clang-format on
    return table;
}

void TForm1::Clear(TObject*) {
    TCanvas& canvas = Image1->Canvas();
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    const int32_t width = Image1->Width();
    const int32_t height = Image1->Height();
    canvas.Rectangle(0, 0, width, height);
    // The map follows the surface's size, so a window scaled beyond the usual size still has a
    // cell for every pixel and for the extra column and row.
    FillMap.Fit(width, height);
    FillMap.FillAll(kFree);
    canvas.Pen.Color = clBlack;
    PointCount = 0;
}

void TForm1::Draw(TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
    TCanvas& canvas = Image1->Canvas();
    switch (Button) {
    case mbLeft:
        if (PointCount == 0) {
            canvas.MoveTo(X, Y);
            canvas.SetPixel(X, Y, clBlack);
        } else {
            canvas.LineTo(X, Y);
        }
        PointCount = rtl::WrapAdd(PointCount, 1);
        break;
    case mbRight: {
        const int32_t width = Image1->Width();
        const int32_t height = Image1->Height();
        // The surface keeps the size Clear fitted the map to; this only guards the writes below.
        FillMap.Fit(width, height);
        // Every exactly black pixel becomes a border; the extra column and row lie outside the
        // surface and never read as black.
        for (int32_t x = 0; x <= width; ++x) {
            for (int32_t y = 0; y <= height; ++y) {
                if (canvas.Pixel(x, y) == clBlack) FillMap.SetCell(x, y, kBorder);
            }
        }
        TImageFillSurface surface(*Image1);
        TFillContext context{FillMap, surface};
        PointCount = 0;
        SeedFill(context, X, Y, kFilled, kBorder);
        canvas.TextOut(X, Y, rtl::IntToStr(context.FilledCount));
        break;
    }
    case mbMiddle:
        break;
    }
}

}  // namespace inkpour
