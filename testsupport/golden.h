#pragma once
// Whole-figure checks against images kept in the source tree.

#include "platform/canvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Compares the image with the PNG at GOLDEN_DIR/relativePath. On a mismatch it writes the actual
// picture into the working directory, named by the image's path without its golden folder
// ("sortrace/tests/golden/window.png" fails as sortrace-window.actual.png), and where the sizes
// agree the differences marked in red beside it (sortrace-window.diff.png); the message says how
// the images differ and where the files went. With UPDATE_GOLDEN=1 in the environment it records
// the image instead.
::testing::AssertionResult MatchesGolden(const QImage& actual, const std::string& relativePath);
::testing::AssertionResult MatchesGolden(const vcl::TCanvas& canvas, const std::string& relativePath);

}  // namespace testsupport
