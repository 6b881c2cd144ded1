#include "ridgeline/window.h"

#include "platform/rtl.h"
#include "ridgeline/core.h"
#include "testsupport/canvas_checks.h"
#include "testsupport/driver.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace ridgeline;
using testsupport::CountColor;
using testsupport::SameSurface;
using vcl::TCanvas;

namespace {

struct RidgelineWindow : testsupport::DrivenWindow<TControlPanel> {
    void SetUp() override {
        rtl::RandSeed() = 0;
        DrivenWindow::SetUp();
    }

    // 425 is what the layout's outer width of 433 leaves inside a 4-pixel sizing frame on a
    // desktop.
    void ResizeClientTo(int width) {
        ui.SetClientWidth(*form, width);
        ASSERT_EQ(form->ClientWidth(), width);
    }
};

// The image's surface as the core's segments paint it, one line per client width, drawn from a
// generator that starts at 0.
TCanvas ExpectedSurface(const std::vector<int32_t>& clientWidths) {
    std::vector<std::pair<vcl::TPoint, vcl::TPoint>> segments;
    DisplaceObserver observer;
    observer.segment = [&](vcl::TPoint a, vcl::TPoint b) { segments.push_back({a, b}); };
    rtl::RandSeed() = 0;
    TCanvas scratch(1, 1);
    for (int32_t w : clientWidths) DrawRidge(scratch, w, &observer);
    TCanvas expected(417, 265);
    for (const auto& [a, b] : segments) {
        expected.MoveTo(a.x, a.y);
        expected.LineTo(b.x, b.y);
    }
    return expected;
}

}  // namespace

TEST_F(RidgelineWindow, BeforeTheFirstPressTheImageShowsTheWindowColour) {
    EXPECT_FALSE(form->Image1->HasCanvas());
    const TCanvas shown = ui.Shown(*form);
    const vcl::TColor face = ui.SystemColor(vcl::clBtnFace);
    for (const auto& [x, y] : {std::pair{8, 56}, {8, 156}, {200, 200}, {424, 320}})
        EXPECT_EQ(shown.Pixel(x, y), face) << x << "," << y;
}

TEST_F(RidgelineWindow, StartDrawsTheLineToTheWindowsClientWidthCutAtTheImage) {
    if (!ui.ResizesWindows()) GTEST_SKIP() << ui.Name() << " lets no user drag the window to another client width";
    ResizeClientTo(425);
    ui.Click(*form->Button1);
    ASSERT_TRUE(form->Image1->HasCanvas());
    EXPECT_TRUE(SameSurface(form->Image1->Canvas(), ExpectedSurface({425})));
    // The line starts at (0, 100) and leaves the surface on the right at column 416.
    EXPECT_EQ(form->Image1->Canvas().Pixel(0, 100), vcl::clBlack);
    int rightColumn = 0;
    for (int y = 0; y < 265; ++y) rightColumn += form->Image1->Canvas().Pixel(416, y) == vcl::clBlack;
    EXPECT_GT(rightColumn, 0);
    form->Image1->Repaint();
    EXPECT_TRUE(SameSurface(ui.Shown(*form->Image1), form->Image1->Canvas())) << "the image shows its surface";
}

TEST_F(RidgelineWindow, LinesAccumulateAndTheNextEndsAtTheNewClientWidth) {
    if (!ui.ResizesWindows()) GTEST_SKIP() << ui.Name() << " lets no user drag the window to another client width";
    ResizeClientTo(425);
    ui.Click(*form->Button1);
    const int afterFirst = CountColor(form->Image1->Canvas(), vcl::clBlack);
    ui.Click(*form->Button1);
    EXPECT_TRUE(SameSurface(form->Image1->Canvas(), ExpectedSurface({425, 425})));
    EXPECT_GT(CountColor(form->Image1->Canvas(), vcl::clBlack), afterFirst) << "the second line adds to the first";

    // Narrower than the image: the third line ends inside it, at (299, 200), and nothing that
    // was drawn before moves.
    ResizeClientTo(300);
    EXPECT_EQ(form->Image1->Left(), 8);
    EXPECT_EQ(form->Image1->Width(), 417);
    ui.Click(*form->Button1);
    EXPECT_TRUE(SameSurface(form->Image1->Canvas(), ExpectedSurface({425, 425, 300})));
    EXPECT_EQ(form->Image1->Canvas().PenPos(), (vcl::TPoint{299, 200}));
}
