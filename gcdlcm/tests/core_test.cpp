#include "gcdlcm/core.h"

#include "gcdlcm/tests/brute.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>

using namespace gcdlcm;
using gcdlcm::reference::Bounded;
using gcdlcm::reference::BoundedBrute;
using gcdlcm::reference::MemoBrute;

namespace {

// Every pair of a small width against the step-by-step walk: the value, the number of steps,
// and the refusal of exactly the pairs that never end.
void CompareEveryPair(unsigned bits) {
    MemoBrute brute(bits);
    const uint32_t n = uint32_t{1} << bits;
    uint64_t mismatches = 0, never = 0;
    for (uint32_t a = 0; a < n; ++a) {
        for (uint32_t b = 0; b < n; ++b) {
            const auto expected = brute.Answer(a, b);
            const SubtractionWalk got = WalkSubtractions(a, b, bits);
            const bool same =
                expected ? got.outcome == Outcome::Met && got.value == expected->first && got.steps == expected->second
                         : got.outcome != Outcome::Met;
            never += !expected;
            if (!same && ++mismatches <= 5) {
                ADD_FAILURE() << bits << " bits, pair " << a << ", " << b << ": expected "
                              << (expected ? std::to_string(expected->first) : "never") << ", got "
                              << (got.outcome == Outcome::Met ? std::to_string(got.value) : "never");
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
    // From 2 bits on a width holds 0 beside a positive value, which never ends.
    if (bits >= 2) {
        EXPECT_GT(never, 0u) << "the width must show never-ending pairs too";
    }
}

}  // namespace

// Small widths share the structure of 32 bits (wrap-around, the lowest value, 0), so each of
// them is a proof in miniature.
TEST(CommonDivisorExhaustive, EveryPairOfEachWidthUpTo10Bits) {
    for (unsigned bits = 1; bits <= 10; ++bits) CompareEveryPair(bits);
}
TEST(CommonDivisorExhaustive, EveryPairOf12Bits) { CompareEveryPair(12); }

TEST(CommonDivisor, KnownPairs) {
    struct Case {
        int32_t a, b, d;
        uint64_t steps;
    };
    const Case cases[] = {
        {18, 24, 6, 3},
        {24, 18, 6, 3},
        {7, 7, 7, 0},
        {1, 1000, 1, 999},
        {12, 18, 6, 2},
        {-5, -5, -5, 0},
        {0, 0, 0, 0},
        {1, 2147483647, 1, 2147483646},
        {2147483647, 1, 1, 2147483646},
        {INT32_MIN, 0, INT32_MIN, 1},
        {65536, 65536, 65536, 0},
        {2147483646, 2147483647, 1, 2147483646},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(CommonDivisor(c.a, c.b), c.d);
        const SubtractionWalk s = WalkSubtractions(static_cast<uint32_t>(c.a), static_cast<uint32_t>(c.b), 32);
        EXPECT_EQ(s.steps, c.steps);
    }
}

TEST(CommonDivisor, RefusesPairsThatNeverEnd) {
    struct Case {
        int32_t a, b;
    };
    // 0 beside a positive value stands still; -2^31 beside anything but 0 and itself swings
    // between two pairs.
    const Case cases[] = {
        {0, 5}, {5, 0}, {0, INT32_MAX}, {INT32_MIN, 7}, {-7, INT32_MIN}, {INT32_MIN, INT32_MAX}, {INT32_MIN, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b);
        EXPECT_THROW(CommonDivisor(c.a, c.b), ENeverEnds);
    }
    try {
        CommonDivisor(0, 5);
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Výpočet D(a,b) by pro tato čísla nikdy neskončil");
    }
}

namespace {

// One 32-bit pair: the walk goes at most `bound` steps. Where it meets or comes back to an earlier
// pair, the fast answer must say the same; where it is still going, the fast answer from the pair
// it reached must be the fast answer of the start, `bound` steps nearer its end.
enum class Seen { Met, Cycle, Beyond };
Seen CheckAgainstWalk(uint32_t a, uint32_t b, uint64_t bound) {
    const SubtractionWalk fast = WalkSubtractions(a, b, 32);
    const Bounded walk = BoundedBrute(a, b, 32, bound);
    SCOPED_TRACE(::testing::Message() << static_cast<int32_t>(a) << ", " << static_cast<int32_t>(b));
    switch (walk.outcome) {
    case Bounded::Met:
        EXPECT_EQ(fast.outcome, Outcome::Met);
        EXPECT_EQ(fast.value, walk.value);
        EXPECT_EQ(fast.steps, walk.steps);
        return Seen::Met;
    case Bounded::Cycle:
        EXPECT_NE(fast.outcome, Outcome::Met);
        return Seen::Cycle;
    case Bounded::GaveUp:
        break;
    }
    uint32_t ra = a, rb = b;
    const gcdlcm::reference::Width w{32};
    for (uint64_t i = 0; i < bound; ++i) w.Step(ra, rb);
    const SubtractionWalk rest = WalkSubtractions(ra, rb, 32);
    EXPECT_EQ(rest.outcome == Outcome::Met, fast.outcome == Outcome::Met);
    if (fast.outcome == Outcome::Met) {
        EXPECT_EQ(rest.value, fast.value);
        EXPECT_EQ(rest.steps + bound, fast.steps);
    }
    return Seen::Beyond;
}

}  // namespace

// Random 32-bit pairs of several kinds against the step-by-step walk.
TEST(CommonDivisor, RandomPairsAgreeWithBoundedWalk) {
    std::mt19937 gen(20240601);
    std::uniform_int_distribution<uint32_t> any;
    std::uniform_int_distribution<int32_t> small(-1000, 1000);
    int seen[3] = {};
    for (int i = 0; i < 20000; ++i) {
        uint32_t a = any(gen), b = any(gen);
        switch (i % 4) {
        case 1:  // small values of either sign
            a = static_cast<uint32_t>(small(gen));
            b = static_cast<uint32_t>(small(gen));
            break;
        case 2:  // a common factor and small cofactors of either sign
            b = (a >> 20) * static_cast<uint32_t>(small(gen));
            a = (a >> 20) * static_cast<uint32_t>(small(gen));
            break;
        case 3:  // near the ends of the range
            a = 0x80000000u + static_cast<uint32_t>(small(gen));
            b = static_cast<uint32_t>(small(gen)) * (any(gen) % 3 + 1);
            break;
        default:
            break;
        }
        ++seen[static_cast<int>(CheckAgainstWalk(a, b, 100'000))];
        if (::testing::Test::HasFailure()) return;
    }
    // A few uniform pairs followed ten million steps.
    for (int i = 0; i < 30; ++i) ++seen[static_cast<int>(CheckAgainstWalk(any(gen), any(gen), 10'000'000))];
    EXPECT_GT(seen[0], 3000);
    EXPECT_GT(seen[1], 50);
    EXPECT_GT(seen[2], 10000);
    std::printf("met %d, cycled %d, checked beyond the bound %d\n", seen[0], seen[1], seen[2]);
}

TEST(Multiple, WrappedProductOverDivisor) {
    struct Case {
        int32_t a, b, n;
    };
    const Case cases[] = {{18, 24, 72},          {12, 18, 36},           {-5, -5, -5},
                          {46340, 46340, 46340}, {46341, 46341, -46340}, {50000, 50000, -35899},
                          {65536, 65536, 0},     {100000, 300000, -647}, {INT32_MIN, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(Multiple(c.a, c.b, CommonDivisor(c.a, c.b)), c.n);
    }
    EXPECT_THROW(Multiple(0, 0, 0), rtl::EInvalidOp);
}
