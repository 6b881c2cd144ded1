#pragma once
// Pixel checks shared by the window tests, the golden images and the end-to-end tests: whether
// two images or surfaces agree, where they first differ, how many pixels have a colour.

#include "platform/canvas.h"
#include "testsupport/canvas_checks.h"

#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

namespace testsupport {

// How actual differs from expected, pixel by pixel with alpha ignored: how many pixels, the first
// in reading order, and actual marked (red: differs, grey: agrees and is not white). Images of
// different sizes differ everywhere and are not marked.
struct ImageDifference {
    long count = 0;
    QPoint first{-1, -1};
    QImage marked;
};
ImageDifference Compare(const QImage& actual, const QImage& expected);

// Whether two images show the same pixels; the message names the sizes or the first difference.
::testing::AssertionResult SameImage(const QImage& actual, const QImage& expected);

// One pixel of an image as a colour with red in the low byte.
vcl::TColor PixelColor(const QImage& image, int x, int y);

// The pixels of exactly this colour; SameSurface and CountColor of a surface: canvas_checks.h.
long CountColor(const QImage& image, vcl::TColor color);

}  // namespace testsupport
