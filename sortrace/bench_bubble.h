#pragma once
// The anchors the bubble method is measured against; each sorts a[1..n] with the same passes and
// comparisons and returns the number of passes.

#include <cstdint>

int32_t TextbookBubbleWithoutVectorisation(int32_t* a, int32_t n);
