#pragma once
// n! in signed 32-bit wrap-around arithmetic. It does not read or write any window text.

#include <cstdint>

namespace bangcalc {

// 1 for n <= 1, otherwise n * (n - 1)! keeping the low 32 bits. Every n up to 2147483647 at once:
// from 34 on the product holds 2^32 as a factor, so the result is 0.
int32_t Factorial(int32_t n);

}  // namespace bangcalc
