#pragma once
// Checks of drawing surfaces that need no Qt, for the tests of the window-free layers too.

#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <ios>

namespace testsupport {

// Whether two surfaces have one size and the same pixels; the message names the first difference.
inline ::testing::AssertionResult SameSurface(const vcl::TCanvas& actual, const vcl::TCanvas& expected) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << ", expected "
                                             << expected.Width() << "x" << expected.Height();
    }
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            if (actual.Pixel(x, y) != expected.Pixel(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, first at (" << firstX << ", " << firstY
                                         << "): " << std::hex << actual.Pixel(firstX, firstY) << " instead of "
                                         << expected.Pixel(firstX, firstY);
}

// The pixels of exactly this colour.
inline long CountColor(const vcl::TCanvas& canvas, vcl::TColor color) {
    long n = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) n += canvas.Pixel(x, y) == color;
    return n;
}

}  // namespace testsupport
