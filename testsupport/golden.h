#pragma once
// Whole-figure checks against images kept in the source tree.

#include "platform/canvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Compares the image with the PNG at GOLDEN_DIR/relativePath. On a mismatch it writes
// <name>.actual.png and <name>.diff.png beside the build's working directory and says how many
// pixels differ. With UPDATE_GOLDEN=1 in the environment it records the image instead.
::testing::AssertionResult MatchesGolden(const QImage& actual, const std::string& relativePath);
::testing::AssertionResult MatchesGolden(const vcl::TCanvas& canvas, const std::string& relativePath);

}  // namespace testsupport
