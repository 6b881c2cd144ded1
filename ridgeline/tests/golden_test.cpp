#include "ridgeline/core.h"
#include "platform/rtl.h"

#include "testsupport/golden.h"

#include <gtest/gtest.h>

// The run's first ridge at the client width the window's table gives where no frame takes from it
// (a bare X server, and the browser's page): the picture the browser build's page must show too.
TEST(RidgelineCore, TheRunsFirstRidgeMatchesTheRecordedImage) {
    vcl::TCanvas canvas(417, 265);
    rtl::RandSeed() = 0;
    ridgeline::DrawRidge(canvas, 433);
    EXPECT_TRUE(testsupport::MatchesGolden(canvas, "ridgeline/tests/golden/first_ridge.png"));
}
