/*
 * Checks Factorial against a table of literal results, which would expose a mistake shared by both
 * recursions, and against the plain recursion over a whole range of n, which would expose a
 * cut-off set too low.
 */
#include "bangcalc/core.h"

#include "platform/rtl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using bangcalc::Factorial;

namespace {

// The definition as it reads, without the short cut from 34 on: fine at the depths used here.
int32_t ByDefinition(int32_t n) { return n <= 1 ? 1 : rtl::WrapMul(n, ByDefinition(n - 1)); }

}  // namespace

TEST(Factorial, Table) {
    struct Case {
        int32_t n, result;
    };
    // 13! is 6227020800; less 4294967296 that leaves 1932053504, the first row whose product no
    // longer fits.
    const Case cases[] = {
        {INT32_MIN, 1},    {-7, 1},         {0, 1},           {1, 1},           {2, 2},           {5, 120},
        {10, 3628800},     {12, 479001600}, {13, 1932053504}, {14, 1278945280}, {16, 2004189184}, {17, -288522240},
        {20, -2102132736}, {32, INT32_MIN}, {33, INT32_MIN},  {34, 0},          {35, 0},          {1000000, 0},
        {INT32_MAX, 0}};
    for (const Case& c : cases) EXPECT_EQ(Factorial(c.n), c.result) << "n = " << c.n;
}

TEST(Factorial, AgreesWithTheRecursiveDefinition) {
    for (int32_t n = -100; n <= 5000; ++n) ASSERT_EQ(Factorial(n), ByDefinition(n)) << "n = " << n;
}
