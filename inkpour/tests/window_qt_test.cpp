// What only Qt's own calls see of inkpour's window: the image's paints as they come, a press
// between device pixels, the font's metrics on a finer screen, and the recorded picture drawn in
// this build's fonts. The cases every backend shares are in window_test.cpp.

#include "inkpour/tests/inkpour_window.h"
#include "testsupport/golden.h"
#include "testsupport/surface.h"
#include "testsupport/ui.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace inkpour;
using namespace inkpour::tests;
using testsupport::CountColor;
using testsupport::Q;

namespace {

// Counts the image's paints while a press runs, and checks at each that the surface then shows a
// whole number of thousands of grey pixels, as the fill's cadence promises.
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(TImage* image) : image_(image) { Q(image)->installEventFilter(this); }
    ~PaintWatcher() override { Q(image_)->removeEventFilter(this); }
    std::vector<int> greyAtPaint;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) greyAtPaint.push_back(CountColor(image_->Canvas(), kGrey));
        return false;
    }

private:
    TImage* image_;
};

// The Qt-only cases press the image's widget directly: its paints are counted per press, and the
// scaled window's far corner lies beyond the window.
struct InkpourWidget : InkpourWindow {
    void Press(Qt::MouseButton button, int x, int y) { QTest::mouseClick(Q(form->Image1), button, {}, QPoint(x, y)); }
    void Polyline(const std::vector<Point>& points) {
        for (const Point& p : points) Press(Qt::LeftButton, p.x, p.y);
    }
};

}  // namespace

TEST_F(InkpourWidget, AFillOfTheFreshPictureShowsItsGrowthEveryThousandPixels) {
    std::vector<int> greyAtPaint;
    {
        PaintWatcher watcher(form->Image1);
        // Not (0, 0): QTest takes a null point for the widget's centre.
        Press(Qt::RightButton, 5, 5);
        greyAtPaint = watcher.greyAtPaint;
    }
    ASSERT_EQ(greyAtPaint.size(), 167u);
    for (size_t k = 0; k < greyAtPaint.size(); ++k) ASSERT_EQ(greyAtPaint[k], 1000 * static_cast<int>(k + 1));
    EXPECT_TRUE(ShowsText(Surface(), 5, 5, "167865"));
    const TSize box = Surface().TextExtent("167865");
    EXPECT_EQ(CountColor(Surface(), kGrey), kImageWidth * kImageHeight - box.cx * box.cy);

    // After the handler the screen shows the whole surface.
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::ShowsItsSurface(form->Image1));
}

TEST_F(InkpourWidget, APressBetweenDevicePixelsLandsOnThePixelThatContainsIt) {
    // On a scaled screen a press falls between the image's own pixels: at scale 2 on halves, at
    // 1.5 on thirds. It belongs to the pixel whose square holds it, never to the one beyond.
    struct Case {
        QPointF at;
        Point pixel;
    };
    const Case cases[] = {
        {{40.5, 30.5}, {40, 30}},     {{40.0, 30.5}, {40, 30}},       {{40.5, 30.0}, {40, 30}},
        {{41.0, 31.0}, {41, 31}},     {{40.6667, 30.3333}, {40, 30}}, {{40.3333, 30.6667}, {40, 30}},
        {{464.5, 360.5}, {464, 360}}, {{0.5, 0.5}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.at.x() << ", " << c.at.y() << ")");
        ui.Click(*form->Button1);
        // As the window system delivers it: the widget's own position already rounded by Qt, the
        // position in the window and on the screen with their fractions.
        const QPointF local(c.at.toPoint());
        const QPointF scene = QPointF(Q(form->Image1)->mapTo(Q(form), QPoint(0, 0))) + c.at;
        const QPointF global = QPointF(Q(form)->mapToGlobal(QPoint(0, 0))) + scene;
        QMouseEvent press(QEvent::MouseButtonPress, local, scene, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Q(form->Image1), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, scene, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(Q(form->Image1), &release);
        EXPECT_EQ(PointCount, 1);
        EXPECT_EQ(CountColor(Surface(), clBlack), 1);
        EXPECT_EQ(Surface().Pixel(c.pixel.x, c.pixel.y), clBlack);
    }
}

TEST_F(InkpourWidget, TheCountTextFollowsTheWindowsFontOnAFinerScreen) {
    // At 192 pixels per inch the window's font doubles and the controls grow with it; the text
    // on the surface must grow the same, not stay at the size of a 96-dpi screen.
    window.reset();
    Open({192, 0});
    const int textHeight = QFontMetrics(Q(form->Button1)->font()).height();
    ASSERT_GE(textHeight, 24);
    Press(Qt::RightButton, 5, 5);
    ASSERT_EQ(Surface().Pixel(4, 4), kGrey);
    int boxHeight = 0;
    while (Surface().Pixel(5, 5 + boxHeight) != kGrey) ++boxHeight;
    int boxWidth = 0;
    while (Surface().Pixel(5 + boxWidth, 5) != kGrey) ++boxWidth;
    EXPECT_EQ(boxHeight, textHeight);
    EXPECT_EQ(boxWidth, QFontMetrics(Q(form->Button1)->font())
                            .horizontalAdvance(QString::number(form->Image1->Width() * form->Image1->Height() -
                                                               boxWidth * boxHeight)));
}

TEST_F(InkpourWidget, ADiamondOutlineFilledMatchesItsRecordedPicture) {
    Polyline({{60, 10}, {110, 60}, {60, 110}, {10, 60}, {60, 10}});
    Press(Qt::RightButton, 55, 55);
    EXPECT_TRUE(ShowsText(Surface(), 55, 55, "4901")) << "every pixel with |dx| + |dy| < 50 around (60, 60)";
    Polyline({{200, 40}, {260, 40}, {230, 90}});  // an open polyline: no fill, its last point unpainted
    EXPECT_TRUE(testsupport::MatchesGolden(Surface(), "inkpour/tests/golden/diamond_filled.png"));
}

TEST_F(InkpourWidget, AScaledWindowBeyondAThousandPixelsKeepsAMapCellForEveryPixel) {
    window.reset();
    Open({96, 30});
    const int width = form->Image1->Width();
    const int height = form->Image1->Height();
    ASSERT_GT(width, 1000);
    ASSERT_EQ(Surface().Width(), width);
    EXPECT_EQ(FillMap.Columns(), width + 1);
    EXPECT_EQ(FillMap.Rows(), height + 1);
    Press(Qt::RightButton, width - 1, height - 1);
    EXPECT_EQ(CountColor(Surface(), kGrey), width * height - 1) << "all but the text's one visible pixel";
    EXPECT_EQ(FillMap.Cell(width, height), kFree);
    EXPECT_EQ(FillMap.Cell(0, 0), kFilled);
}
