/*
 * Draws the figure on a bare canvas, with no window, and compares it with a stored image.
 */
#include "trigasket/core.h"

#include "testsupport/golden.h"

#include <gtest/gtest.h>

TEST(TrigasketCore, WholeFigureMatchesTheRecordedImage) {
    vcl::TCanvas canvas(769, 633);
    trigasket::DrawSierpinski(canvas);
    EXPECT_TRUE(testsupport::MatchesGolden(canvas, "trigasket/tests/golden/sierpinski.png"));
}
