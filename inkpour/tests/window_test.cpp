/*
 * Drives the window with mouse presses and button clicks and checks the image's surface, the
 * global FillMap, PointCount and, in some tests, what the window shows. Left presses build a
 * polyline of black border pixels; a right press turns black pixels into border cells, fills from
 * the pressed point, writes the count there and ends the polyline. Picture and map can differ: the
 * text covers pixels at once, but the map learns of its glyphs only at the next right press. Many
 * checks therefore look at both. Clicking Button1 resets picture, map and polyline, which the
 * looped cases use to start afresh.
 */
#include "inkpour/tests/inkpour_window.h"

#include "testsupport/canvas_checks.h"
#include "testsupport/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace inkpour;
using namespace inkpour::tests;
using testsupport::CountColor;
using testsupport::SameSurface;

TEST_F(InkpourWindow, OpensWithAWhitePictureAndAFreeMap) {
    ASSERT_TRUE(form->Image1->HasCanvas()) << "Clear at creation makes the surface";
    EXPECT_EQ(Surface().Width(), kImageWidth);
    EXPECT_EQ(Surface().Height(), kImageHeight);
    EXPECT_EQ(CountColor(Surface(), clWhite), kImageWidth * kImageHeight);
    ASSERT_EQ(FillMap.Columns(), kImageWidth + 1);
    ASSERT_EQ(FillMap.Rows(), kImageHeight + 1);
    // Up to and including the width and height, because the map's extra column and row must be
    // free as well.
    for (int x = 0; x <= kImageWidth; ++x) {
        for (int y = 0; y <= kImageHeight; ++y) ASSERT_EQ(FillMap.Cell(x, y), kFree);
    }
    EXPECT_EQ(PointCount, 0);
    // The surface can be right while the window still shows something older, so the shown picture
    // is read separately.
    const TCanvas shown = ui.Shown(*form->Image1);
    EXPECT_EQ(shown.Pixel(0, 0), clWhite);
    EXPECT_EQ(shown.Pixel(kImageWidth - 1, kImageHeight - 1), clWhite);
}

TEST_F(InkpourWindow, AClosedOutlineFilledFromInsideWritesItsExactCount) {
    // A segment leaves its end point unpainted, and the next one paints it as its start. The last
    // press returns to (20, 20), which the first segment has already painted, so the outline has
    // no gap.
    Polyline({{20, 20}, {120, 20}, {120, 100}, {20, 100}, {20, 20}});
    EXPECT_EQ(PointCount, 5);
    for (int y = 0; y < kImageHeight; ++y) {
        for (int x = 0; x < kImageWidth; ++x)
            ASSERT_EQ(Surface().Pixel(x, y), OnOutline(x, y) ? clBlack : clWhite) << x << ", " << y;
    }

    Press(mbRight, 60, 60);
    EXPECT_EQ(PointCount, 0);
    // The inside runs from 21 to 119 and from 21 to 99: 99 * 79 = 7821 pixels.
    EXPECT_TRUE(ShowsText(Surface(), 60, 60, "7821"));
    const TSize box = Surface().TextExtent("7821");
    for (int y = 0; y <= kImageHeight; ++y) {
        for (int x = 0; x <= kImageWidth; ++x) {
            // The outline is part of the rectangle, so it has to be tested first.
            const uint8_t cell = OnOutline(x, y) ? kBorder : InRectangle(x, y) ? kFilled : kFree;
            ASSERT_EQ(FillMap.Cell(x, y), cell) << x << ", " << y;
            // Under the text the map still says filled while the surface shows black on white, so
            // only the cells are compared there.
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
    // Rows are visited from top to bottom, so the last black pixel found gives the lowest row.
    int lowestGlyphRow = -1;
    for (int y = 0; y < zero.Height(); ++y) {
        for (int x = 0; x < zero.Width(); ++x) {
            if (zero.Pixel(x, y) == clBlack) lowestGlyphRow = y;
        }
    }
    // This puts the glyph's lowest row at y = 99, directly above the line at y = 100. The glyph
    // itself misses the line, and only the white rows below it cover line pixels.
    const int top = 99 - lowestGlyphRow;
    ASSERT_GT(top + zero.Height() - 1, 100) << "the box must reach the line";
    Press(mbRight, 30, top);
    ASSERT_TRUE(ShowsText(Surface(), 30, top, "0"));

    // Outside the outline: the line under the box is still a border, so the fill stays outside.
    Press(mbRight, 300, 200);
    // The rectangle with its outline takes 101 * 81 = 8181 pixels, so 159684 are left outside. A
    // line cell that had become free under the white box would be painted as well and raise this
    // number.
    EXPECT_TRUE(ShowsText(Surface(), 300, 200, std::to_string(kImageWidth * kImageHeight - 101 * 81)));
    const TSize box = Surface().TextExtent("7821");
    for (int y = 60; y < 60 + box.cy; ++y) {
        for (int x = 60; x < 60 + box.cx; ++x) {
            // The last press scanned the picture again: the black pixels of "7821" are borders
            // now, while the white ones around them keep the state the first fill gave them.
            ASSERT_EQ(FillMap.Cell(x, y), Surface().Pixel(x, y) == clBlack ? kBorder : kFilled) << x << ", " << y;
        }
    }
    for (int x = 30; x < 30 + zero.Width(); ++x) {
        EXPECT_EQ(FillMap.Cell(x, 100), kBorder) << "a line pixel under the box stays a border";
    }
}

TEST_F(InkpourWindow, ARightPressInAFilledRegionOrOnABlackPixelWritesZero) {
    // In turn a filled cell, a pixel of the left line and the outline's last corner. The fill
    // cannot enter any of them, so its count stays 0.
    const Point presses[] = {{40, 40}, {20, 50}, {120, 100}};
    for (const Point& p : presses) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        FillRectangleOutline();
        // Taken before the press, so that the "0" is the only difference allowed between the two
        // surfaces.
        TCanvas expected = CopyOf(Surface());
        expected.TextOut(p.x, p.y, "0");
        Press(mbRight, p.x, p.y);
        EXPECT_TRUE(SameSurface(Surface(), expected));
        EXPECT_TRUE(ShowsText(Surface(), p.x, p.y, "0"));
        ui.Click(*form->Button1);
    }
}

TEST_F(InkpourWindow, SmazatErasesThePictureAndFreesEveryCell) {
    FillRectangleOutline();
    Polyline({{200, 200}, {300, 250}});
    ui.Click(*form->Button1);
    EXPECT_EQ(CountColor(Surface(), clWhite), kImageWidth * kImageHeight);
    for (int x = 0; x <= kImageWidth; ++x) {
        for (int y = 0; y <= kImageHeight; ++y) ASSERT_EQ(FillMap.Cell(x, y), kFree);
    }
    EXPECT_EQ(PointCount, 0);
    // (60, 60) lay under the count text and (20, 20) on the outline; both must also be gone from
    // the window, not just from the surface.
    const TCanvas shown = ui.Shown(*form->Image1);
    EXPECT_EQ(shown.Pixel(60, 60), clWhite);
    EXPECT_EQ(shown.Pixel(20, 20), clWhite);

    // The next left press starts a new polyline: one pixel, no line from the old one.
    Press(mbLeft, 400, 300);
    EXPECT_EQ(CountColor(Surface(), clBlack), 1);
    EXPECT_EQ(Surface().Pixel(400, 300), clBlack);
}

TEST_F(InkpourWindow, ThePolylinesLastPointIsNoBorderUntilTheNextSegmentPaintsIt) {
    struct Case {
        std::vector<Point> left;
        int blackPixels;
        bool lastPointPainted;
    };
    // The last case paints 20 pixels from (10, 10) to (29, 10) and 20 from (30, 10) to (30, 29).
    // The corner (30, 10) belongs to the second segment, and (30, 30) stays white.
    const Case cases[] = {
        {{{100, 100}}, 1, true},            // a single press leaves a one-pixel border
        {{{50, 50}, {80, 50}}, 30, false},  // (80, 50) itself stays unpainted
        {{{70, 70}, {70, 70}}, 1, true},    // a second press on the same point adds no pixel
        {{{10, 10}, {30, 10}, {30, 30}}, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left.size() << " presses");
        ui.Click(*form->Button1);
        Polyline(c.left);
        EXPECT_EQ(CountColor(Surface(), clBlack), c.blackPixels);
        EXPECT_EQ(Surface().Pixel(c.left.back().x, c.left.back().y), c.lastPointPainted ? clBlack : clWhite);
        Press(mbRight, 300, 300);
        // None of these lines encloses anything, so the fill reaches every pixel that is not
        // black, the unpainted last point among them: with 40 black pixels it counts 167825.
        EXPECT_TRUE(ShowsText(Surface(), 300, 300, std::to_string(kImageWidth * kImageHeight - c.blackPixels)));
    }
}

TEST_F(InkpourWindow, EachPressOfADoubleClickIsAPressOfItsOwn) {
    // Through the window system's path, which turns the second quick press into a double click.
    ui.DoubleClick(*form->Image1, 70, 70, mbLeft);
    EXPECT_EQ(PointCount, 2);
    // The second press on the same point adds a point to the polyline but no pixel to the picture.
    EXPECT_EQ(CountColor(Surface(), clBlack), 1);

    // The right double click fills on its first press and writes "0" over the count's start.
    ui.Click(*form->Button1);
    ui.DoubleClick(*form->Image1, 200, 150, mbRight);
    EXPECT_TRUE(ShowsText(Surface(), 200, 150, "0"));
    const TSize full = Surface().TextExtent("167865");
    const TSize zero = Surface().TextExtent("0");
    // The box of "0" lies within the box of the longer count, so the second text takes no further
    // grey pixels.
    EXPECT_EQ(CountColor(Surface(), kGrey), kImageWidth * kImageHeight - full.cx * full.cy);
    // Drawing both texts once more in the same order changes nothing if the surface already holds
    // exactly them: the count's later digits still stand to the right of the "0".
    TCanvas expected = CopyOf(Surface());
    expected.TextOut(200, 150, "167865");
    expected.TextOut(200, 150, "0");
    EXPECT_TRUE(SameSurface(Surface(), expected));
    // Were the "0" as wide as the count, the comparison above could not show that the first press
    // had written its number.
    EXPECT_LT(zero.cx, full.cx);
}

TEST_F(InkpourWindow, AMiddlePressChangesNothing) {
    Press(mbLeft, 10, 10);
    const TCanvas before = CopyOf(Surface());
    Press(mbMiddle, 50, 50);
    EXPECT_TRUE(SameSurface(Surface(), before));
    EXPECT_EQ(PointCount, 1);
    // The line must start at the old point (10, 10). Had the middle press added a point, it would
    // start at (50, 50) instead.
    Press(mbLeft, 40, 10);
    for (int x = 10; x < 40; ++x) EXPECT_EQ(Surface().Pixel(x, 10), clBlack) << x;
    EXPECT_EQ(Surface().Pixel(40, 10), clWhite);
    EXPECT_EQ(CountColor(Surface(), clBlack), 30);
}

TEST_F(InkpourWindow, ARightPressOutsideWhileTheLeftButtonIsHeldPaintsNothingAndWritesZeroCutOff) {
    // Through the window system's path: the left press on the image grabs the mouse for it, so
    // the right press arrives there although it lies outside the image, some even outside the
    // window.
    const Point outside[] = {{-5, 400}, {-3, 352}, {460, -4}, {kImageWidth, kImageHeight}, {-60, 100}};
    const TControl& image = *form->Image1;
    for (const Point& p : outside) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        ui.Click(*form->Button1);
        // This press leaves one point and one black pixel, and both serve as evidence below.
        ui.Mouse(image, 100, 100, mbLeft, true);
        ASSERT_EQ(PointCount, 1);
        TCanvas expected = CopyOf(Surface());
        expected.TextOut(p.x, p.y, "0");
        // The left button goes up last, so it is held for the whole right press, and no button
        // stays down for the next case.
        ui.Mouse(image, p.x, p.y, mbRight, true);
        ui.Mouse(image, p.x, p.y, mbRight, false);
        ui.Mouse(image, p.x, p.y, mbLeft, false);
        // The picture may look the same where the "0" falls wholly outside it, so the reset of the
        // count from 1 to 0 is what proves that the press arrived.
        EXPECT_EQ(PointCount, 0) << "the right press reached the image";
        EXPECT_TRUE(SameSurface(Surface(), expected));
        EXPECT_EQ(CountColor(Surface(), kGrey), 0);
        // Only a scan turns the black pixel's free cell into a border; without it the cell would
        // still be free.
        EXPECT_EQ(FillMap.Cell(100, 100), kBorder) << "the scan ran";
    }
}

TEST_F(InkpourWindow, OnlyALeftButtonHeldSinceAPressOnTheImageBringsPressesFromOutside) {
    // Through the window system's path, where the first press on the image sends every later
    // press there while any button is held; only the left button pressed on the image may.
    struct Step {
        bool down;
        TMouseButton button;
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
    // The starting point makes the outcomes distinct: an ignored press leaves the count at 1, a
    // left press that arrives raises it to 2, and a right press that arrives sets it to 0. In the
    // last two cases the left button goes down on the image; only where it is still held does the
    // right press outside get through and end the polyline.
    const Case cases[] = {
        {"middle held on the image, left pressed outside", {{true, mbMiddle, in}, {true, mbLeft, out}}, 1, true},
        {"middle held on the image, right pressed outside", {{true, mbMiddle, in}, {true, mbRight, out}}, 1, true},
        {"right held on the image (a fill), left pressed outside",
         {{true, mbRight, in}, {true, mbLeft, out}},
         0,
         false},
        {"middle held, left pressed outside, then right pressed outside",
         {{true, mbMiddle, in}, {true, mbLeft, out}, {true, mbRight, out}},
         1,
         true},
        {"middle held, left pressed on the image and released, then right pressed outside",
         {{true, mbMiddle, in}, {true, mbLeft, {30, 10}}, {false, mbLeft, {30, 10}}, {true, mbRight, out}},
         2,
         false},
        {"middle held, left pressed and held on the image, then right pressed outside",
         {{true, mbMiddle, in}, {true, mbLeft, {30, 10}}, {true, mbRight, out}},
         0,
         false},
    };
    const TControl& image = *form->Image1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.Click(*form->Button1);
        Press(mbLeft, 10, 10);
        const TCanvas before = CopyOf(Surface());
        // Follows which buttons the steps leave down, so that the case can release exactly those.
        std::vector<TMouseButton> held;
        for (const Step& s : c.steps) {
            ui.Mouse(image, s.at.x, s.at.y, s.button, s.down);
            if (s.down) {
                held.push_back(s.button);
            } else {
                std::erase(held, s.button);
            }
        }
        // A button still down here would carry its hold on the mouse into the next case and change
        // where that one's presses go.
        for (const TMouseButton b : {mbRight, mbLeft, mbMiddle}) {
            if (std::find(held.begin(), held.end(), b) != held.end()) ui.Mouse(image, out.x, out.y, b, false);
        }
        EXPECT_EQ(PointCount, c.pointCount);
        // Where a press on the image is meant to change the picture, only the point count is
        // compared.
        if (c.unchanged) {
            EXPECT_TRUE(SameSurface(Surface(), before));
        }
    }
}

TEST_F(InkpourWindow, TheWindowShowsThePictureAtTheImagesPlace) {
    Polyline({{40, 30}, {220, 20}, {300, 140}, {180, 200}, {260, 320}, {60, 280}, {110, 150}, {40, 30}});
    Press(mbRight, 150, 120);
    // Makes sure the outline was really filled, so that the comparison below is not between two
    // blank pictures.
    EXPECT_EQ(Surface().Pixel(120, 100), kGrey);
    const TCanvas shown = ui.Shown(*form);
    const int left = form->Image1->Left(), top = form->Image1->Top();
    // Cuts the image's area out of the window's picture, shifted by the image's position, so that
    // both can be compared at the same coordinates.
    TCanvas place(kImageWidth, kImageHeight);
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 0; x < kImageWidth; ++x) place.SetPixel(x, y, shown.Pixel(left + x, top + y));
    EXPECT_TRUE(SameSurface(place, Surface()));
    // The column directly left of the image must show the window's own colour; a picture drawn one
    // pixel too far left would cover it.
    EXPECT_EQ(shown.Pixel(left - 1, top), ui.SystemColor(clBtnFace)) << "the window around it";
}
