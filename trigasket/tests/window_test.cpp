/*
 * Drives the real control panel by clicks and keys and compares pixels. The expected figure comes
 * from calling DrawSierpinski directly on a separate canvas, so these tests check the window's
 * wiring, not the subdivision itself.
 */
#include "trigasket/window.h"

#include "testsupport/canvas_checks.h"
#include "testsupport/driver.h"
#include "trigasket/core.h"

#include <gtest/gtest.h>

#include <utility>

using namespace trigasket;
using testsupport::SameSurface;
using vcl::TCanvas;

namespace {

using TrigasketWindow = testsupport::DrivenWindow<TControlPanel>;

}  // namespace

TEST_F(TrigasketWindow, BeforeTheFirstPressTheImageShowsTheWindowColour) {
    EXPECT_FALSE(form->Image1->HasCanvas());
    const TCanvas shown = ui.Shown(*form);
    const vcl::TColor menu = ui.SystemColor(vcl::clMenu);
    // Form coordinates, with the image at (8, 48): its first pixel, an inner one, its last (8 +
    // 769 - 1, 48 + 633 - 1) and the figure's apex.
    for (const auto& [x, y] : {std::pair{8, 48}, {400, 300}, {776, 680}, {365 + 8, 632 + 48}})
        EXPECT_EQ(shown.Pixel(x, y), menu) << x << "," << y;
}

TEST_F(TrigasketWindow, DrawPaintsTheFigureAndLaterPressesChangeNothing) {
    ui.Click(*form->Button1);
    // Must precede Canvas(), whose first use makes the surface.
    ASSERT_TRUE(form->Image1->HasCanvas());
    const TCanvas& surface = form->Image1->Canvas();
    ASSERT_EQ(surface.Width(), 769);
    ASSERT_EQ(surface.Height(), 633);
    TCanvas expected(769, 633);
    DrawSierpinski(expected);
    EXPECT_TRUE(SameSurface(surface, expected));
    EXPECT_EQ(surface.Pixel(365, 632), vcl::clBlack);
    // Right of the 730-pixel top edge, so no fill reaches it.
    EXPECT_EQ(surface.Pixel(750, 10), vcl::clWhite);
    EXPECT_EQ(surface.Brush.Color, vcl::clBlack);

    // A copy, because surface refers to the canvas the next presses draw on.
    const TCanvas afterFirst = surface;
    ui.Click(*form->Button1);
    ui.Click(*form->Button1);
    EXPECT_TRUE(SameSurface(form->Image1->Canvas(), afterFirst));
    form->Image1->Repaint();
    EXPECT_TRUE(SameSurface(ui.Shown(*form->Image1), form->Image1->Canvas())) << "the image shows its surface";
}

TEST_F(TrigasketWindow, SpaceOnTheFocusedDrawButtonDrawsToo) {
    ui.Focus(*form->Button1);
    ui.Press(testsupport::Key::Space);
    ASSERT_TRUE(form->Image1->HasCanvas());
    // Inside the top-left leaf, about 730 / 32 = 22 pixels wide.
    EXPECT_EQ(form->Image1->Canvas().Pixel(12, 7), vcl::clBlack);
}
