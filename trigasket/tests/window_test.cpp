#include "trigasket/window.h"

#include "shell/application.h"
#include "trigasket/core.h"
#include "testsupport/ui.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace trigasket;
using shell::Application;
using vcl::TCanvas;

namespace {

struct TrigasketWindow : ::testing::Test {
    void SetUp() override {
        Application.Reset();
        Application.CreateForm(form, {96, 13});
        window.reset(form);
        // Visible True: the window shows as soon as it is built, before anyone calls show().
        visibleWhenBuilt = form->isVisible();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override {
        window.reset();
        Application.Reset();
    }

    // What the screen shows of the image, pixel for pixel against the surface behind it.
    static void ExpectImageShows(vcl::TImage* image) {
        const QImage shown = testsupport::Shown(image);
        const TCanvas& canvas = image->Canvas();
        ASSERT_EQ(shown.width(), canvas.Width());
        ASSERT_EQ(shown.height(), canvas.Height());
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                ASSERT_EQ(testsupport::ShownPixel(shown, x, y), canvas.Pixel(x, y)) << x << "," << y;
    }

    TControlPanel* form = nullptr;
    std::unique_ptr<TControlPanel> window;
    bool visibleWhenBuilt = false;
};

bool SameSurface(const TCanvas& a, const TCanvas& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Bits(), a.Bits() + static_cast<size_t>(a.Width()) * a.Height(), b.Bits());
}

}  // namespace

TEST_F(TrigasketWindow, BuildsTheControlPanelFromItsTable) {
    EXPECT_TRUE(visibleWhenBuilt);
    EXPECT_EQ(form->Caption(), "Control Panel ");
    EXPECT_EQ(form->Button1->Caption(), "Draw");
    EXPECT_EQ(form->Button2->Caption(), "Exit");
    EXPECT_EQ(QRect(form->Image1->Left(), form->Image1->Top(), form->Image1->Width(), form->Image1->Height()),
              QRect(8, 48, 769, 633));
    EXPECT_EQ(QRect(form->Button1->Left(), form->Button1->Top(), form->Button1->Width(), form->Button1->Height()),
              QRect(7, 7, 72, 33));
    EXPECT_EQ(QRect(form->Button2->Left(), form->Button2->Top(), form->Button2->Width(), form->Button2->Height()),
              QRect(85, 7, 65, 33));
    ASSERT_EQ(form->TabStops().size(), 2u);
    EXPECT_EQ(form->TabStops()[0], form->Button1);
    EXPECT_EQ(form->TabStops()[1], form->Button2);
}

TEST_F(TrigasketWindow, BeforeTheFirstPressTheImageShowsTheWindowColour) {
    EXPECT_FALSE(form->Image1->HasCanvas());
    const QImage shown = testsupport::Shown(form);
    const vcl::TColor menu = vcl::ColorToRGB(vcl::clMenu);
    for (const auto& [x, y] : {std::pair{8, 48}, {400, 300}, {776, 680}, {365 + 8, 632 + 48}})
        EXPECT_EQ(testsupport::ShownPixel(shown, x, y), menu) << x << "," << y;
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
    ExpectImageShows(form->Image1);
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

TEST_F(TrigasketWindow, ScreenshotAfterDraw) {
    testsupport::Click(form->Button1);
    QApplication::processEvents();
    const QImage shown = testsupport::Shown(form);
    // The image sits at (8, 48) in the client area: its apex, a leaf's centre, and a white
    // middle triangle, with the window colour beside the image.
    EXPECT_EQ(testsupport::ShownPixel(shown, 8 + 365, 48 + 632), vcl::clBlack);
    EXPECT_EQ(testsupport::ShownPixel(shown, 8 + 12, 48 + 7), vcl::clBlack);
    EXPECT_EQ(testsupport::ShownPixel(shown, 8 + 365, 48 + 210), vcl::clWhite);
    EXPECT_EQ(testsupport::ShownPixel(shown, 8 + 769 + 10, 48 + 100), vcl::ColorToRGB(vcl::clMenu));
    if (const char* dir = std::getenv("SCREENSHOT_DIR")) {
        ASSERT_TRUE(shown.save(QString::fromUtf8(dir) + "/trigasket.png", "PNG"));
    }
}
