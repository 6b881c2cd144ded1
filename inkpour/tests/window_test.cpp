#include "inkpour/window.h"

#include "shell/application.h"
#include "inkpour/core.h"
#include "testsupport/golden.h"
#include "testsupport/surface.h"
#include "testsupport/ui.h"
#include "platform/qt/bridge.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace inkpour;
using namespace vcl;
using testsupport::CountColor;
using testsupport::PixelColor;
using testsupport::Q;
using testsupport::SameSurface;

namespace {

constexpr TColor kGrey = 0x969696;
constexpr int kImageWidth = 465;
constexpr int kImageHeight = 361;

struct Point {
    int x, y;
};

// A copy of a surface that can take the same drawing operations as the image's.
TCanvas CopyOf(const TCanvas& source) {
    TCanvas copy(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) copy.SetPixel(x, y, source.Pixel(x, y));
    }
    return copy;
}

// The count text as a fresh surface draws it: black glyphs on a white box of the text's extent.
TCanvas TextAlone(const std::string& text) {
    TCanvas probe(1, 1);
    const TSize extent = probe.TextExtent(text);
    TCanvas alone(extent.cx, extent.cy);
    alone.TextOut(0, 0, text);
    return alone;
}

// Whether the box at (x, y) on the surface, cut off at its edges, shows exactly the given text.
::testing::AssertionResult ShowsText(const TCanvas& canvas, int x, int y, const std::string& text) {
    const TCanvas alone = TextAlone(text);
    int glyphPixels = 0;
    for (int gy = 0; gy < alone.Height(); ++gy) {
        for (int gx = 0; gx < alone.Width(); ++gx) {
            const TColor want = alone.Pixel(gx, gy);
            if (want != clBlack && want != clWhite) return ::testing::AssertionFailure() << "text not black on white";
            glyphPixels += want == clBlack;
            const int sx = x + gx, sy = y + gy;
            if (sx < 0 || sy < 0 || sx >= canvas.Width() || sy >= canvas.Height()) continue;
            if (canvas.Pixel(sx, sy) != want) {
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" not shown at (" << x << ", " << y << "): pixel (" << sx << ", " << sy
                       << ") is " << std::hex << canvas.Pixel(sx, sy) << ", not " << want;
            }
        }
    }
    if (glyphPixels == 0) return ::testing::AssertionFailure() << "the text has no glyph pixels";
    return ::testing::AssertionSuccess();
}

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

class InkpourWindow : public testsupport::WindowTest<TForm1> {
protected:
    void Press(Qt::MouseButton button, int x, int y) { QTest::mouseClick(Q(form->Image1), button, {}, QPoint(x, y)); }
    void Polyline(const std::vector<Point>& points) {
        for (const Point& p : points) Press(Qt::LeftButton, p.x, p.y);
    }
    TCanvas& Surface() { return form->Image1->Canvas(); }
    // A point of the image in the coordinates of the window's native window.
    QPoint InWindow(int x, int y) const { return Q(form->Image1)->mapTo(Q(form), QPoint(x, y)); }

    // A closed rectangle with corners (20, 20) and (120, 100), filled from inside: 99 x 79 pixels.
    void FillRectangleOutline() {
        Polyline({{20, 20}, {120, 20}, {120, 100}, {20, 100}, {20, 20}});
        Press(Qt::RightButton, 60, 60);
    }
    static bool InRectangle(int x, int y) { return x >= 20 && x <= 120 && y >= 20 && y <= 100; }
    static bool OnOutline(int x, int y) { return InRectangle(x, y) && (x == 20 || x == 120 || y == 20 || y == 100); }
};

}  // namespace

TEST_F(InkpourWindow, OpensWithAWhitePictureAndAFreeMap) {
    ASSERT_TRUE(form->Image1->HasCanvas()) << "Clear at creation makes the surface";
    EXPECT_EQ(Surface().Width(), kImageWidth);
    EXPECT_EQ(Surface().Height(), kImageHeight);
    EXPECT_EQ(CountColor(Surface(), clWhite), kImageWidth * kImageHeight);
    ASSERT_EQ(FillMap.Columns(), kImageWidth + 1);
    ASSERT_EQ(FillMap.Rows(), kImageHeight + 1);
    for (int x = 0; x <= kImageWidth; ++x) {
        for (int y = 0; y <= kImageHeight; ++y) ASSERT_EQ(FillMap.Cell(x, y), kFree);
    }
    EXPECT_EQ(PointCount, 0);
    const QImage shown = testsupport::Shown(form->Image1);
    EXPECT_EQ(PixelColor(shown, 0, 0), clWhite);
    EXPECT_EQ(PixelColor(shown, kImageWidth - 1, kImageHeight - 1), clWhite);
}

TEST_F(InkpourWindow, AClosedOutlineFilledFromInsideWritesItsExactCount) {
    Polyline({{20, 20}, {120, 20}, {120, 100}, {20, 100}, {20, 20}});
    EXPECT_EQ(PointCount, 5);
    for (int y = 0; y < kImageHeight; ++y) {
        for (int x = 0; x < kImageWidth; ++x)
            ASSERT_EQ(Surface().Pixel(x, y), OnOutline(x, y) ? clBlack : clWhite) << x << ", " << y;
    }

    Press(Qt::RightButton, 60, 60);
    EXPECT_EQ(PointCount, 0);
    EXPECT_TRUE(ShowsText(Surface(), 60, 60, "7821"));
    const TSize box = Surface().TextExtent("7821");
    for (int y = 0; y <= kImageHeight; ++y) {
        for (int x = 0; x <= kImageWidth; ++x) {
            const uint8_t cell = OnOutline(x, y) ? kBorder : InRectangle(x, y) ? kFilled : kFree;
            ASSERT_EQ(FillMap.Cell(x, y), cell) << x << ", " << y;
            const bool underText = x >= 60 && x < 60 + box.cx && y >= 60 && y < 60 + box.cy;
            if (x < kImageWidth && y < kImageHeight && !underText) {
                const TColor colour = cell == kBorder ? clBlack : cell == kFilled ? kGrey : clWhite;
                ASSERT_EQ(Surface().Pixel(x, y), colour) << x << ", " << y;
            }
        }
    }
}

TEST_F(InkpourWindow, TheCountTextsGlyphsBecomeBordersWhileItsBoxKeepsTheCellsBelow) {
    FillRectangleOutline();
    // A "0" inside the outline whose white box, below the glyph, covers part of the bottom line.
    const TCanvas zero = TextAlone("0");
    int lowestGlyphRow = -1;
    for (int y = 0; y < zero.Height(); ++y) {
        for (int x = 0; x < zero.Width(); ++x) {
            if (zero.Pixel(x, y) == clBlack) lowestGlyphRow = y;
        }
    }
    const int top = 99 - lowestGlyphRow;
    ASSERT_GT(top + zero.Height() - 1, 100) << "the box must reach the line";
    Press(Qt::RightButton, 30, top);
    ASSERT_TRUE(ShowsText(Surface(), 30, top, "0"));

    // Outside the outline: the line under the box is still a border, so the fill stays outside.
    Press(Qt::RightButton, 300, 200);
    EXPECT_TRUE(ShowsText(Surface(), 300, 200, std::to_string(kImageWidth * kImageHeight - 101 * 81)));
    const TSize box = Surface().TextExtent("7821");
    for (int y = 60; y < 60 + box.cy; ++y) {
        for (int x = 60; x < 60 + box.cx; ++x) {
            ASSERT_EQ(FillMap.Cell(x, y), Surface().Pixel(x, y) == clBlack ? kBorder : kFilled) << x << ", " << y;
        }
    }
    for (int x = 30; x < 30 + zero.Width(); ++x) {
        EXPECT_EQ(FillMap.Cell(x, 100), kBorder) << "a line pixel under the box stays a border";
    }
}

TEST_F(InkpourWindow, ARightPressInAFilledRegionOrOnABlackPixelWritesZero) {
    const Point presses[] = {{40, 40}, {20, 50}, {120, 100}};
    for (const Point& p : presses) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        FillRectangleOutline();
        TCanvas expected = CopyOf(Surface());
        expected.TextOut(p.x, p.y, "0");
        Press(Qt::RightButton, p.x, p.y);
        EXPECT_TRUE(SameSurface(Surface(), expected));
        EXPECT_TRUE(ShowsText(Surface(), p.x, p.y, "0"));
        testsupport::Click(form->Button1);
    }
}

TEST_F(InkpourWindow, SmazatErasesThePictureAndFreesEveryCell) {
    FillRectangleOutline();
    Polyline({{200, 200}, {300, 250}});
    testsupport::Click(form->Button1);
    EXPECT_EQ(CountColor(Surface(), clWhite), kImageWidth * kImageHeight);
    for (int x = 0; x <= kImageWidth; ++x) {
        for (int y = 0; y <= kImageHeight; ++y) ASSERT_EQ(FillMap.Cell(x, y), kFree);
    }
    EXPECT_EQ(PointCount, 0);
    QApplication::processEvents();
    const QImage shown = testsupport::Shown(form->Image1);
    EXPECT_EQ(PixelColor(shown, 60, 60), clWhite);
    EXPECT_EQ(PixelColor(shown, 20, 20), clWhite);

    // The next left press starts a new polyline: one pixel, no line from the old one.
    Press(Qt::LeftButton, 400, 300);
    EXPECT_EQ(CountColor(Surface(), clBlack), 1);
    EXPECT_EQ(Surface().Pixel(400, 300), clBlack);
}

TEST_F(InkpourWindow, AFillOfTheFreshPictureShowsItsGrowthEveryThousandPixels) {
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

TEST_F(InkpourWindow, ThePolylinesLastPointIsNoBorderUntilTheNextSegmentPaintsIt) {
    struct Case {
        std::vector<Point> left;
        int blackPixels;
        bool lastPointPainted;
    };
    const Case cases[] = {
        {{{100, 100}}, 1, true},            // a single press leaves a one-pixel border
        {{{50, 50}, {80, 50}}, 30, false},  // (80, 50) itself stays unpainted
        {{{70, 70}, {70, 70}}, 1, true},    // a second press on the same point adds no pixel
        {{{10, 10}, {30, 10}, {30, 30}}, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left.size() << " presses");
        testsupport::Click(form->Button1);
        Polyline(c.left);
        EXPECT_EQ(CountColor(Surface(), clBlack), c.blackPixels);
        EXPECT_EQ(Surface().Pixel(c.left.back().x, c.left.back().y), c.lastPointPainted ? clBlack : clWhite);
        Press(Qt::RightButton, 300, 300);
        EXPECT_TRUE(ShowsText(Surface(), 300, 300, std::to_string(kImageWidth * kImageHeight - c.blackPixels)));
    }
}

TEST_F(InkpourWindow, EachPressOfADoubleClickIsAPressOfItsOwn) {
    // Through the window system's path, which turns the second quick press into a double click.
    QTest::mouseDClick(Q(form)->windowHandle(), Qt::LeftButton, {}, InWindow(70, 70));
    EXPECT_EQ(PointCount, 2);
    EXPECT_EQ(CountColor(Surface(), clBlack), 1);

    // The right double click fills on its first press and writes "0" over the count's start.
    testsupport::Click(form->Button1);
    QTest::mouseDClick(Q(form)->windowHandle(), Qt::RightButton, {}, InWindow(200, 150));
    EXPECT_TRUE(ShowsText(Surface(), 200, 150, "0"));
    const TSize full = Surface().TextExtent("167865");
    const TSize zero = Surface().TextExtent("0");
    EXPECT_EQ(CountColor(Surface(), kGrey), kImageWidth * kImageHeight - full.cx * full.cy);
    TCanvas expected = CopyOf(Surface());
    expected.TextOut(200, 150, "167865");
    expected.TextOut(200, 150, "0");
    EXPECT_TRUE(SameSurface(Surface(), expected));
    EXPECT_LT(zero.cx, full.cx);
}

TEST_F(InkpourWindow, AMiddlePressChangesNothing) {
    Press(Qt::LeftButton, 10, 10);
    const TCanvas before = CopyOf(Surface());
    Press(Qt::MiddleButton, 50, 50);
    EXPECT_TRUE(SameSurface(Surface(), before));
    EXPECT_EQ(PointCount, 1);
    Press(Qt::LeftButton, 40, 10);
    for (int x = 10; x < 40; ++x) EXPECT_EQ(Surface().Pixel(x, 10), clBlack) << x;
    EXPECT_EQ(Surface().Pixel(40, 10), clWhite);
    EXPECT_EQ(CountColor(Surface(), clBlack), 30);
}

TEST_F(InkpourWindow, ARightPressOutsideWhileTheLeftButtonIsHeldPaintsNothingAndWritesZeroCutOff) {
    // Through the window system's path: the left press on the image grabs the mouse for it, so
    // the right press arrives there although it lies outside the image, some even outside the
    // window.
    const Point outside[] = {{-5, 400}, {-3, 352}, {460, -4}, {kImageWidth, kImageHeight}, {-60, 100}};
    QWindow* native = Q(form)->windowHandle();
    for (const Point& p : outside) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        testsupport::Click(form->Button1);
        QTest::mousePress(native, Qt::LeftButton, {}, InWindow(100, 100));
        ASSERT_EQ(PointCount, 1);
        TCanvas expected = CopyOf(Surface());
        expected.TextOut(p.x, p.y, "0");
        QTest::mousePress(native, Qt::RightButton, {}, InWindow(p.x, p.y));
        QTest::mouseRelease(native, Qt::RightButton, {}, InWindow(p.x, p.y));
        QTest::mouseRelease(native, Qt::LeftButton, {}, InWindow(p.x, p.y));
        EXPECT_EQ(PointCount, 0) << "the right press reached the image";
        EXPECT_TRUE(SameSurface(Surface(), expected));
        EXPECT_EQ(CountColor(Surface(), kGrey), 0);
        EXPECT_EQ(FillMap.Cell(100, 100), kBorder) << "the scan ran";
    }
}

TEST_F(InkpourWindow, OnlyALeftButtonHeldSinceAPressOnTheImageBringsPressesFromOutside) {
    // Through the window system's path, where the first press on the image sends every later
    // press there while any button is held; only the left button pressed on the image may.
    struct Step {
        bool down;
        Qt::MouseButton button;
        Point at;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int pointCount;  // each case starts with one polyline point at (10, 10)
        bool unchanged;  // the surface as before the steps
    };
    const Point in{100, 100};
    const Point out{-40, 120};  // on the window, left of the image
    const Case cases[] = {
        {"middle held on the image, left pressed outside",
         {{true, Qt::MiddleButton, in}, {true, Qt::LeftButton, out}},
         1,
         true},
        {"middle held on the image, right pressed outside",
         {{true, Qt::MiddleButton, in}, {true, Qt::RightButton, out}},
         1,
         true},
        {"right held on the image (a fill), left pressed outside",
         {{true, Qt::RightButton, in}, {true, Qt::LeftButton, out}},
         0,
         false},
        {"middle held, left pressed outside, then right pressed outside",
         {{true, Qt::MiddleButton, in}, {true, Qt::LeftButton, out}, {true, Qt::RightButton, out}},
         1,
         true},
        {"middle held, left pressed on the image and released, then right pressed outside",
         {{true, Qt::MiddleButton, in},
          {true, Qt::LeftButton, {30, 10}},
          {false, Qt::LeftButton, {30, 10}},
          {true, Qt::RightButton, out}},
         2,
         false},
        {"middle held, left pressed and held on the image, then right pressed outside",
         {{true, Qt::MiddleButton, in}, {true, Qt::LeftButton, {30, 10}}, {true, Qt::RightButton, out}},
         0,
         false},
    };
    QWindow* native = Q(form)->windowHandle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::Click(form->Button1);
        Press(Qt::LeftButton, 10, 10);
        const TCanvas before = CopyOf(Surface());
        Qt::MouseButtons held;
        for (const Step& s : c.steps) {
            if (s.down) {
                QTest::mousePress(native, s.button, {}, InWindow(s.at.x, s.at.y));
                held |= s.button;
            } else {
                QTest::mouseRelease(native, s.button, {}, InWindow(s.at.x, s.at.y));
                held &= ~s.button;
            }
        }
        for (const Qt::MouseButton b : {Qt::RightButton, Qt::LeftButton, Qt::MiddleButton}) {
            if (held & b) QTest::mouseRelease(native, b, {}, InWindow(out.x, out.y));
        }
        EXPECT_EQ(PointCount, c.pointCount);
        if (c.unchanged) {
            EXPECT_TRUE(SameSurface(Surface(), before));
        }
    }
}

TEST_F(InkpourWindow, AScaledWindowBeyondAThousandPixelsKeepsAMapCellForEveryPixel) {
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

TEST_F(InkpourWindow, APressBetweenDevicePixelsLandsOnThePixelThatContainsIt) {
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
        testsupport::Click(form->Button1);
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

TEST_F(InkpourWindow, TheCountTextFollowsTheWindowsFontOnAFinerScreen) {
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

TEST_F(InkpourWindow, ADiamondOutlineFilledMatchesItsRecordedPicture) {
    Polyline({{60, 10}, {110, 60}, {60, 110}, {10, 60}, {60, 10}});
    Press(Qt::RightButton, 55, 55);
    EXPECT_TRUE(ShowsText(Surface(), 55, 55, "4901")) << "every pixel with |dx| + |dy| < 50 around (60, 60)";
    Polyline({{200, 40}, {260, 40}, {230, 90}});  // an open polyline: no fill, its last point unpainted
    EXPECT_TRUE(testsupport::MatchesGolden(Surface(), "inkpour/tests/golden/diamond_filled.png"));
}

TEST_F(InkpourWindow, TheWindowShowsThePictureAtTheImagesPlace) {
    Polyline({{40, 30}, {220, 20}, {300, 140}, {180, 200}, {260, 320}, {60, 280}, {110, 150}, {40, 30}});
    Press(Qt::RightButton, 150, 120);
    QApplication::processEvents();
    EXPECT_EQ(Surface().Pixel(120, 100), kGrey);
    const QImage shown = testsupport::Shown(form);
    const QRect place(Q(form->Image1)->mapTo(Q(form), QPoint(0, 0)), QSize(kImageWidth, kImageHeight));
    EXPECT_TRUE(testsupport::SameImage(shown.copy(place), qt::CanvasImage(Surface())));
    EXPECT_EQ(PixelColor(shown, place.left() - 1, place.top()), ColorToRGB(clBtnFace)) << "the window around it";
}
