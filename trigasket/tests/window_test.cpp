#include "trigasket/window.h"

#include "shell/application.h"
#include "trigasket/core.h"
#include "testsupport/surface.h"
#include "testsupport/ui.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace trigasket;
using shell::Application;
using testsupport::PixelColor;
using testsupport::SameSurface;
using vcl::TCanvas;

namespace {

using TrigasketWindow = testsupport::WindowTest<TControlPanel>;

}  // namespace

TEST_F(TrigasketWindow, BeforeTheFirstPressTheImageShowsTheWindowColour) {
    EXPECT_FALSE(form->Image1->HasCanvas());
    const QImage shown = testsupport::Shown(form);
    const vcl::TColor menu = vcl::ColorToRGB(vcl::clMenu);
    for (const auto& [x, y] : {std::pair{8, 48}, {400, 300}, {776, 680}, {365 + 8, 632 + 48}})
        EXPECT_EQ(PixelColor(shown, x, y), menu) << x << "," << y;
}

TEST_F(TrigasketWindow, DrawPaintsTheFigureAndLaterPressesChangeNothing) {
    testsupport::Click(form->Button1);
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

    const TCanvas afterFirst = surface;
    testsupport::Click(form->Button1);
    testsupport::Click(form->Button1);
    EXPECT_TRUE(SameSurface(form->Image1->Canvas(), afterFirst));
    form->Image1->Repaint();
    EXPECT_TRUE(testsupport::ShowsItsSurface(form->Image1));
}

TEST_F(TrigasketWindow, SpaceOnTheFocusedDrawButtonDrawsToo) {
    form->Button1->setFocus();
    QTest::keyClick(form->Button1, Qt::Key_Space);
    ASSERT_TRUE(form->Image1->HasCanvas());
    EXPECT_EQ(form->Image1->Canvas().Pixel(12, 7), vcl::clBlack);
}

TEST_F(TrigasketWindow, ExitCallsTheExitActionAndDrawsNothing) {
    EXPECT_FALSE(Application.Terminated());
    testsupport::Click(form->Button2);
    EXPECT_TRUE(Application.Terminated());
    EXPECT_FALSE(form->Image1->HasCanvas());
    Application.Reset();
}

TEST_F(TrigasketWindow, TheWindowShowsTheFigureInTheImagesPlace) {
    testsupport::Click(form->Button1);
    QApplication::processEvents();
    const QImage shown = testsupport::Shown(form);
    // The image sits at (8, 48) in the client area: its apex, a leaf's centre, and a white
    // middle triangle, with the window colour beside the image.
    EXPECT_EQ(PixelColor(shown, 8 + 365, 48 + 632), vcl::clBlack);
    EXPECT_EQ(PixelColor(shown, 8 + 12, 48 + 7), vcl::clBlack);
    EXPECT_EQ(PixelColor(shown, 8 + 365, 48 + 210), vcl::clWhite);
    EXPECT_EQ(PixelColor(shown, 8 + 769 + 10, 48 + 100), vcl::ColorToRGB(vcl::clMenu));
}
