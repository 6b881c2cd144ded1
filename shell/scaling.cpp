/*
 * Scales edges rather than sizes, so controls that share an edge still share it afterwards.
 */
#include "shell/scaling.h"

#include <cstdint>

namespace shell {

namespace {

// value * num / den, rounded half away from zero.
int MulDivRound(int value, int num, int den) {
    // The product is taken in 64 bits, where two ints cannot overflow it. Adding half the divisor
    // rounds: -5 * 3 / 2 gives (-30 - 2) / 4 = -8.
    const int64_t p = int64_t{value} * num;
    const int64_t q = (p >= 0 ? 2 * p + den : 2 * p - den) / (2 * int64_t{den});
    return static_cast<int>(q);
}

}  // namespace

Bounds ScaleBounds(const Bounds& b, int measured, int stored) {
    // Leaves MulDivRound a positive divisor.
    if (measured == stored || stored <= 0) return b;
    const int left = MulDivRound(b.left, measured, stored);
    const int top = MulDivRound(b.top, measured, stored);
    const int right = MulDivRound(b.left + b.width, measured, stored);
    const int bottom = MulDivRound(b.top + b.height, measured, stored);
    return {left, top, right - left, bottom - top};
}

int FollowedPixelsPerInch(int asked, int screen) {
    if (asked > 0) return asked;
    return screen > 0 ? screen : 96;
}

}  // namespace shell
