#include "platform/rtl.h"

#include <cmath>
#include <limits>

namespace rtl {

uint32_t& RandSeed() {
    static uint32_t seed = 0;
    return seed;
}

double Random() {
    Generator g(RandSeed());
    double r = g.Next();
    RandSeed() = g.State();
    return r;
}

namespace {

int32_t ToInt32(double x) {
    // NaN fails both comparisons and is refused with the rest.
    if (!(x >= -2147483648.0 && x <= 2147483647.0)) throw EInvalidOp();
    return static_cast<int32_t>(x);
}

// Whether a product or quotient of finite, non-zero values overflows, told from the fraction
// (the product or quotient of the frexp fractions, between 0.25 and 2) and the sum or difference
// of their exponents. Scaling by a power of two is exact, so the rounding is that of the fraction,
// and the result passes the largest double (just under 2^1024) exactly when its exponent does.
// Deciding first means the operation never overflows: a library or driver in the process may have
// unmasked the processor's traps (the old Windows run-times did so on purpose), and a trap would
// stop the program where these routines are meant to raise their exceptions.
bool Overflows(double fraction, int exponent) {
    int e = 0;
    std::frexp(fraction, &e);
    return exponent + e > std::numeric_limits<double>::max_exponent;
}

}  // namespace

int32_t Round(double x) {
    // Infinity is refused here: the steps below would subtract it from itself.
    if (!std::isfinite(x)) throw EInvalidOp();
    // Halves to even, whatever rounding mode the caller left the processor in.
    double r = std::floor(x);
    double diff = x - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return ToInt32(r);
}

int32_t Trunc(double x) {
    if (std::isnan(x)) throw EInvalidOp();
    return ToInt32(std::trunc(x));
}

double Divide(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) throw EInvalidOp();
    if (b == 0.0) {
        if (a == 0.0) throw EInvalidOp();
        throw EZeroDivide();
    }
    if (std::isinf(a) && std::isinf(b)) throw EInvalidOp();
    if (std::isfinite(a) && std::isfinite(b) && a != 0.0) {
        int ea = 0;
        int eb = 0;
        const double fa = std::frexp(a, &ea);
        const double fb = std::frexp(b, &eb);
        if (Overflows(fa / fb, ea - eb)) throw EOverflow();
    }
    return a / b;
}

double Multiply(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) throw EInvalidOp();
    if ((std::isinf(a) && b == 0.0) || (std::isinf(b) && a == 0.0)) throw EInvalidOp();
    if (std::isfinite(a) && std::isfinite(b) && a != 0.0 && b != 0.0) {
        int ea = 0;
        int eb = 0;
        const double fa = std::frexp(a, &ea);
        const double fb = std::frexp(b, &eb);
        if (Overflows(fa * fb, ea + eb)) throw EOverflow();
    }
    return a * b;
}

// ---- Integer text -----------------------------------------------------------------------------

int Val(std::string_view text, int32_t& value) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    auto failAt = [](size_t index) { return static_cast<int>(index) + 1; };
    if (i == n) return failAt(i);

    if (text[i] == '$') {
        ++i;
        if (i == n) return failAt(i);
        uint32_t acc = 0;
        int significant = 0;
        for (; i < n; ++i) {
            char c = text[i];
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else
                return failAt(i);
            // Leading zeros are free; past them at most eight digits fit in 32 bits.
            if (significant > 0 || digit != 0) {
                if (++significant > 8) return failAt(i);
            }
            acc = (acc << 4) | digit;
        }
        value = static_cast<int32_t>(acc);
        return 0;
    }

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
        if (i == n) return failAt(i);
    }
    uint32_t acc = 0;
    for (; i < n; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return failAt(i);
        const uint32_t digit = static_cast<uint32_t>(c - '0');
        // The magnitude may not pass 2147483647, for either sign; checked before it can wrap.
        if (acc > (2147483647u - digit) / 10u) return failAt(i);
        acc = acc * 10u + digit;
    }
    value = negative ? -static_cast<int32_t>(acc) : static_cast<int32_t>(acc);
    return 0;
}

int32_t StrToInt(std::string_view text) {
    int32_t value = 0;
    if (Val(text, value) != 0) {
        throw EConvertError("'", text, "' is not a valid integer value");
    }
    return value;
}

std::string IntToStr(int32_t value) { return std::to_string(value); }

}  // namespace rtl
