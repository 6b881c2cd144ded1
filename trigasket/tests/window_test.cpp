/*
 * Presses Draw by mouse and keyboard and checks pixels, both on the image's own surface and in the
 * shown window. Each test starts from the fixture's form; the expected figure comes from calling
 * DrawSierpinski directly.
 */
#include "trigasket/window.h"

#include "trigasket/core.h"
#include "testsupport/surface.h"
#include "testsupport/ui.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace trigasket;
using testsupport::PixelColor;
using testsupport::Q;
using testsupport::SameSurface;
using vcl::TCanvas;

namespace {

using TrigasketWindow = testsupport::WindowTest<TControlPanel>;

}  // namespace

TEST_F(TrigasketWindow, BeforeTheFirstPressTheImageShowsTheWindowColour) {
    EXPECT_FALSE(form->Image1->HasCanvas());
    const QImage shown = testsupport::Shown(form);
    const vcl::TColor menu = vcl::ColorToRGB(vcl::clMenu);
    // Window coordinates: the image starts at (8, 48) and is 769 by 633, so its last pixel is (8 +
    // 768, 48 + 632) = (776, 680).
    for (const auto& [x, y] : {std::pair{8, 48}, {400, 300}, {776, 680}, {365 + 8, 632 + 48}})
        EXPECT_EQ(PixelColor(shown, x, y), menu) << x << "," << y;
}

TEST_F(TrigasketWindow, DrawPaintsTheFigureAndLaterPressesChangeNothing) {
    testsupport::Click(form->Button1);
    // Checked before Canvas(), whose first use would itself make the surface.
    ASSERT_TRUE(form->Image1->HasCanvas());
    const TCanvas& surface = form->Image1->Canvas();
    ASSERT_EQ(surface.Width(), 769);
    ASSERT_EQ(surface.Height(), 633);
    TCanvas expected(769, 633);
    DrawSierpinski(expected);
    EXPECT_TRUE(SameSurface(surface, expected));
    EXPECT_EQ(surface.Pixel(365, 632), vcl::clBlack);
    EXPECT_EQ(surface.Pixel(750, 10), vcl::clWhite);
    EXPECT_EQ(surface.Brush.Color, vcl::clBlack);

    // A copy, because the reference would follow later presses and be compared with itself.
    const TCanvas afterFirst = surface;
    testsupport::Click(form->Button1);
    testsupport::Click(form->Button1);
    EXPECT_TRUE(SameSurface(form->Image1->Canvas(), afterFirst));
    form->Image1->Repaint();
    EXPECT_TRUE(testsupport::ShowsItsSurface(form->Image1));
}

TEST_F(TrigasketWindow, SpaceOnTheFocusedDrawButtonDrawsToo) {
    Q(form->Button1)->setFocus();
    QTest::keyClick(Q(form->Button1), Qt::Key_Space);
    ASSERT_TRUE(form->Image1->HasCanvas());
    // A new surface is white, so black here shows that the key press drew.
    EXPECT_EQ(form->Image1->Canvas().Pixel(12, 7), vcl::clBlack);
}
