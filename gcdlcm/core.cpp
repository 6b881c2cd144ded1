#include "gcdlcm/core.h"

#include <optional>

namespace gcdlcm {
namespace {

// The smallest k >= 0 with L <= (k * c) mod m <= R, or nothing when no k gives it.
// Requires 0 <= L <= R < m and 0 <= c < m. Each level swaps the roles of m and c as Euclid does,
// so the depth is logarithmic in m.
std::optional<uint64_t> FirstMultipleIn(uint64_t c, uint64_t m, uint64_t L, uint64_t R) {
    if (L == 0) return 0;
    if (c == 0) return std::nullopt;
    const uint64_t k = (L + c - 1) / c;  // the first multiple of c at or above L, before any wrap
    if (k * c <= R) return k;
    // No multiple of c lies in [L, R] before the first wrap, so [L, R] sits strictly between two
    // multiples of c. The k we look for wraps y times: k*c - m*y lies in [L, R], which holds
    // exactly when (m*y) mod c lies in [(-R) mod c, (-L) mod c]. The smallest such y gives the
    // smallest k.
    const std::optional<uint64_t> y = FirstMultipleIn(m % c, c, (c - R % c) % c, (c - L % c) % c);
    if (!y) return std::nullopt;
    // k = ceil((m*y + L) / c), split so that no sum passes 64 bits: m*y < 2^64 since m <= 2^32
    // and y < c <= 2^32, and the remainder part stays below 3 * 2^32.
    const uint64_t wraps = m * *y;
    return wraps / c + (wraps % c + L + c - 1) / c;
}

}  // namespace

// Why every sequence either meets or has a stretch that never ends, and never comes back to the
// pair it started a stretch from: a stretch moves the larger value and subtracts the smaller s.
// With s > 0 the larger value falls by s without wrapping and stops in (0, s], so both values are
// positive from then on and the plain subtraction on positive values meets. With s = 0 the larger
// value stands still: the stretch never ends. With s < 0 the moving value rises, wraps, and the
// stretch stops at a value <= s, so both values are negative; from then on every stretch subtracts
// a negative smaller value, and the smaller value of the pair falls strictly with each stretch
// (the moved value ends below the old smaller one, or they meet). A falling value cannot come back,
// so the stretches end after at most 2^width of them.
SubtractionWalk WalkSubtractions(uint32_t a, uint32_t b, unsigned width) {
    const uint64_t m = uint64_t{1} << width;
    const uint64_t half = m / 2;
    // Shifted by half, the signed order of the values becomes the unsigned order of x and y.
    // "a := a - b" becomes x := x - y + half (mod m): while y stays, every step adds the same
    // c = half - y to x, so a stretch of steps is an arithmetic progression mod m that goes on
    // while x > y and stops at the first term <= y.
    uint64_t x = (a + half) % m;
    uint64_t y = (b + half) % m;

    SubtractionWalk result;
    while (x != y) {
        uint64_t& moving = x > y ? x : y;
        const uint64_t other = x > y ? y : x;
        const uint64_t c = (half + m - other) % m;
        // The first k >= 1 with (moving + k*c) mod m in [0, other]; k = 0 cannot qualify because
        // moving > other, so the shifted interval [m - moving, m - moving + other] holds no 0.
        const std::optional<uint64_t> k = FirstMultipleIn(c, m, m - moving, m - moving + other);
        if (!k) {
            result.outcome = Outcome::RunNeverExits;
            return result;
        }
        result.steps += *k;
        // k <= 2^32 and c < 2^32, so k*c + moving stays within 64 bits.
        moving = (moving + *k * c) % m;
        ++result.runs;
    }
    result.value = static_cast<uint32_t>((x + m - half) % m);
    return result;
}

int32_t CommonDivisor(int32_t a, int32_t b) {
    const SubtractionWalk s = WalkSubtractions(static_cast<uint32_t>(a), static_cast<uint32_t>(b), 32);
    if (s.outcome != Outcome::Met) throw ENeverEnds();
    return static_cast<int32_t>(s.value);
}

int32_t Multiple(int32_t a, int32_t b, int32_t d) {
    const int32_t product = rtl::WrapMul(a, b);
    return rtl::Trunc(rtl::Divide(product, d));
}

}  // namespace gcdlcm
