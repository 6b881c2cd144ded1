#include "platform/rtl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <float.h>
#include <windows.h>
#endif
#if defined(USER_CLOCK)
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace rtl;

// Each draw sets the state to state * 134775813 + 1 modulo 2^32 and returns the new state divided
// by 2^32. From 0 the states are therefore 1 and then 134775814, and 134775814 / 4294967296 gives
// the 0.03137994 expected below.
TEST(Random, FollowsTheGeneratorFromStateZero) {
    RandSeed() = 0;
    EXPECT_EQ(Random(), 1.0 / 4294967296.0);
    EXPECT_EQ(RandSeed(), 1u);
    EXPECT_NEAR(Random(), 0.0313799395, 1e-10);
    EXPECT_EQ(RandSeed(), 134775814u);
    EXPECT_NEAR(Random(), 0.8610484672, 1e-10);
    // The state wraps modulo 2^32 and every draw stays below 1.
    RandSeed() = 0xFFFFFFFFu;
    // The unsigned product wraps here: 0xFFFFFFFF acts as -1, so the new state is 2^32 - 134775813
    // + 1 = 4160191484 and the draw is about 0.9686.
    const double r = Random();
    EXPECT_EQ(RandSeed(), 0xFFFFFFFFu * 134775813u + 1u);
    EXPECT_LT(r, 1.0);
    // The state outlives the test, so it goes back to zero rather than leaking into whatever draws
    // next.
    RandSeed() = 0;
}

// Ties go to the even neighbour, so 182.5 gives 182 but 547.5 gives 548. The value
// 0.49999999999999994 is the largest double below one half: adding 0.5 and cutting would turn it
// into 1, because the sum itself rounds up. The last two rows are the ends of the 32-bit range and
// must still be accepted.
TEST(Round, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double x;
        int32_t expected;
    };
    for (const Case c : {Case{182.5, 182},
                         {547.5, 548},
                         {273.5, 274},
                         {-0.5, 0},
                         {-1.5, -2},
                         {0.49999999999999994, 0},
                         {2.5000001, 3},
                         {-61.9999999, -62},
                         {94.5, 94},
                         {26.5, 26},
                         {2147483647.0, 2147483647},
                         {-2147483648.0, -2147483647 - 1}}) {
        EXPECT_EQ(Round(c.x), c.expected) << c.x;
    }
}

TEST(Round, RefusesWhatDoesNotFitIn32Bits) {
    // The sum is 2147483648.5, whose even neighbour 2147483648 is one more than an int32_t holds.
    // NaN is refused the same way, with no substitute value.
    EXPECT_THROW(Round(2147483647.5 + 1.0), EInvalidOp);
    EXPECT_THROW(Round(-2147483649.0), EInvalidOp);
    EXPECT_THROW(Round(std::nan("")), EInvalidOp);
}

TEST(Trunc, CutsTowardZero) {
    EXPECT_EQ(Trunc(632.19854476264), 632);
    EXPECT_EQ(Trunc(-35899.9), -35899);
    EXPECT_EQ(Trunc(-0.9), 0);
    EXPECT_EQ(Trunc(std::sqrt(3.0) * 730 * 0.5), 632);
    // Exactly 2^31 is the first whole number past the upper end, so it must raise and not wrap to
    // the negative end.
    EXPECT_THROW(Trunc(2147483648.0), EInvalidOp);
    EXPECT_THROW(Trunc(INFINITY), EInvalidOp);
}

TEST(Divide, RaisesInsteadOfNaNOrInfinity) {
    EXPECT_EQ(Divide(72 * 1.0, 6.0), 12.0);
    // Zero by zero counts as an invalid operation, not as a division by zero; only a nonzero
    // dividend over zero gives EZeroDivide. A quotient too large for a double, here about 1e616,
    // is the third kind.
    EXPECT_THROW(Divide(0.0, 0.0), EInvalidOp);
    EXPECT_THROW(Divide(1.0, 0.0), EZeroDivide);
    EXPECT_THROW(Divide(1e308, 1e-308), EOverflow);
    try {
        // The checks above already settle the type; catching through the base class here reads the
        // message that goes with it.
        Divide(0.0, 0.0);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid floating point operation");
    }
    EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
    EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
    EXPECT_THROW(Multiply(1e308, 10.0), EOverflow);
}

// Unmasks the processor's traps for invalid operations, division by zero and overflow for as long
// as it lives, as a library or a driver loaded into the process may do for the whole process.
class TrapsUnmasked {
public:
    TrapsUnmasked() {
        // Exception flags are sticky, and one left over from earlier arithmetic could trap as soon
        // as its mask is lifted, so they are cleared before unmasking. The destructor clears them
        // again before the old masks return.
        std::feclearexcept(FE_ALL_EXCEPT);
#if defined(_WIN32)
        // A mask of zero changes nothing and only reads the current control word, which the
        // destructor needs.
        _controlfp_s(&saved_, 0, 0);
        unsigned int ignored = 0;
        // A set bit in this word masks its exception, so clearing the three bits lets those
        // exceptions trap. The remaining masks, such as the one for inexact results, stay as they
        // were; otherwise ordinary rounding could trap.
        _controlfp_s(&ignored, saved_ & ~(_EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW), _MCW_EM);
#elif defined(__GLIBC__)
        // The call returns the set of exceptions that trapped before, which is what the destructor
        // enables again.
        saved_ = feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#endif
    }
    ~TrapsUnmasked() {
        std::feclearexcept(FE_ALL_EXCEPT);
#if defined(_WIN32)
        unsigned int ignored = 0;
        _controlfp_s(&ignored, saved_, _MCW_EM);
#elif defined(__GLIBC__)
        // Enabling only ever adds to the set, so everything is disabled first and then just the
        // saved exceptions are turned back on.
        fedisableexcept(FE_ALL_EXCEPT);
        feenableexcept(static_cast<int>(saved_));
#endif
    }
    // A copy would restore the saved masks a second time, possibly while another instance still
    // needs the traps.
    TrapsUnmasked(const TrapsUnmasked&) = delete;
    TrapsUnmasked& operator=(const TrapsUnmasked&) = delete;

private:
    [[maybe_unused]] unsigned int saved_ = 0;  // unused where no trap can be unmasked (the browser)
};

// Every operation must give the same value or message whether the processor traps or not. With
// glibc a trapped operation arrives as SIGFPE, which the catch below cannot take, so the routines
// have to detect a bad operand or result before executing the instruction that would trap.
TEST(RealArithmetic, RaisesTheSameExceptionsWhenTheProcessorTraps) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // Round and Trunc return integers; they convert to double here so that one table can hold
        // all four operations.
        std::function<double()> op;
        double value;        // where it raises nothing
        const char* raises;  // the message of the exception it raises, or nullptr
    };
    const char* invalid = "Invalid floating point operation";
    const Case cases[] = {
        {"Round(2.5)", [] { return Round(2.5); }, 2.0, nullptr},
        {"Round(inf)", [&] { return Round(inf); }, 0, invalid},
        {"Round(-inf)", [&] { return Round(-inf); }, 0, invalid},
        {"Round(NaN)", [&] { return Round(nan); }, 0, invalid},
        {"Round(3e9)", [] { return Round(3e9); }, 0, invalid},
        {"Trunc(-2.7)", [] { return Trunc(-2.7); }, -2.0, nullptr},
        {"Trunc(inf)", [&] { return Trunc(inf); }, 0, invalid},
        {"Trunc(NaN)", [&] { return Trunc(nan); }, 0, invalid},
        {"Trunc(-3e9)", [] { return Trunc(-3e9); }, 0, invalid},
        {"Divide(72, 6)", [] { return Divide(72.0, 6.0); }, 12.0, nullptr},
        {"Divide(0, 0)", [] { return Divide(0.0, 0.0); }, 0, invalid},
        {"Divide(1, 0)", [] { return Divide(1.0, 0.0); }, 0, "Floating point division by zero"},
        {"Divide(1e308, 1e-308)", [] { return Divide(1e308, 1e-308); }, 0, "Floating point overflow"},
        {"Divide(inf, inf)", [&] { return Divide(inf, inf); }, 0, invalid},
        {"Multiply(3, 4)", [] { return Multiply(3.0, 4.0); }, 12.0, nullptr},
        {"Multiply(1e308, 10)", [] { return Multiply(1e308, 10.0); }, 0, "Floating point overflow"},
        {"Multiply(0, inf)", [&] { return Multiply(0.0, inf); }, 0, invalid},
    };
    for (const bool traps : {false, true}) {
        for (const Case& c : cases) {
            // Empty stands for the right value, an exception leaves its message, and a wrong value
            // leaves "gave ...", which matches neither expectation. One string comparison thus
            // covers all outcomes.
            std::string outcome;
            {
                // The optional leaves the masks alone in the first pass. The block around it ends
                // before the expectation, so the comparison and its report run with the masks
                // restored.
                std::optional<TrapsUnmasked> unmasked;
                if (traps) unmasked.emplace();
                try {
                    const double v = c.op();
                    outcome = v == c.value ? "" : "gave " + std::to_string(v);
                } catch (const Exception& e) {
                    outcome = e.Message();
                }
            }
            EXPECT_EQ(outcome, c.raises ? c.raises : "") << c.what << (traps ? " with traps unmasked" : "");
        }
    }
}

// Divide and Multiply tell an overflow before they compute; the processor, with its traps masked,
// is the reference: near the largest double, across subnormals, and over random bit patterns.
TEST(RealArithmetic, OverflowIsToldExactlyWhereTheProcessorOverflows) {
    const double big = std::numeric_limits<double>::max();
    std::vector<std::pair<double, double>> pairs;
    double a = big;
    for (int i = 0; i < 40; ++i, a = std::nextafter(a, 0.0)) {
        double b = 1.0;
        for (int j = 0; j < 40; ++j, b = std::nextafter(b, 2.0)) pairs.emplace_back(a, b);
        b = 1.0;
        for (int j = 0; j < 40; ++j, b = std::nextafter(b, 0.0)) pairs.emplace_back(a, b);
    }
    for (double tiny : {std::numeric_limits<double>::denorm_min(), 1e-310, 1e-300}) {
        for (double x : {1.0, 1e-10, 1e-300, 1e8, 1.5e16}) pairs.emplace_back(x, tiny);
    }
    std::mt19937_64 bits(20261215);
    for (int i = 0; i < 20000; ++i) {
        auto finite = [&bits] {
            double d;
            // Copied rather than std::bit_cast, which the browser build's standard library lacks.
            do {
                const uint64_t b = bits();
                std::memcpy(&d, &b, sizeof d);
            } while (!std::isfinite(d) || d == 0.0);
            return d;
        };
        pairs.emplace_back(finite(), finite());
    }
    int overflows = 0;
    for (const auto& [x, y] : pairs) {
        for (const double b : {y, -y}) {
            volatile double hardQuotient = x / b;
            volatile double hardProduct = x * b;
            const bool quotientOverflows = std::isinf(hardQuotient);
            const bool productOverflows = std::isinf(hardProduct);
            overflows += quotientOverflows + productOverflows;
            if (quotientOverflows) {
                EXPECT_THROW(Divide(x, b), EOverflow) << x << " / " << b;
            } else {
                EXPECT_EQ(Divide(x, b), hardQuotient) << x << " / " << b;
            }
            if (productOverflows) {
                EXPECT_THROW(Multiply(x, b), EOverflow) << x << " * " << b;
            } else {
                EXPECT_EQ(Multiply(x, b), hardProduct) << x << " * " << b;
            }
        }
    }
    EXPECT_GT(overflows, 1000) << "the cases reach the boundary from both sides";
}

TEST(Wrap, SignedArithmeticWrapsModulo2To32) {
    // The true product is 2500000000, and 2500000000 - 4294967296 = -1794967296. In the next check
    // 65536 * 65536 is exactly 2^32, so nothing remains.
    EXPECT_EQ(WrapMul(50000, 50000), -1794967296);
    EXPECT_EQ(WrapMul(65536, 65536), 0);
    // The smallest value is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    EXPECT_EQ(WrapAdd(2147483647, 1), -2147483647 - 1);
    EXPECT_EQ(WrapSub(-2147483647 - 1, 1), 2147483647);
}

struct ValCase {
    const char* text;
    std::optional<int32_t> value;  // nothing: refused
};

// Decimal text is limited to plus or minus 2147483647, so even -2147483648 is refused, while "$"
// text may fill all 32 bits and "$80000000" yields that very value. Leading zeros do not count
// towards the length. Only spaces may come first, and a sign may not precede "$". Rows such as
// "4294967296" catch a parser that lets the value wrap, here to 0.
TEST(Val, AcceptsExactlyIntegerText) {
    const ValCase cases[] = {
        {"18", 18},
        {" 18", 18},
        {"   -35", -35},
        {"+7", 7},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483647", -2147483647},
        {"$12", 18},
        {"$A", 10},
        {"$a", 10},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
        {"$000000000000FFFFFFFF", -1},
        {" $7fffffff", 2147483647},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"18 ", std::nullopt},
        {"1.5", std::nullopt},
        {"-2147483648", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"9999999999", std::nullopt},
        {"4294967296", std::nullopt},
        {"4294967295", std::nullopt},
        {"-4294967297", std::nullopt},
        {"00000000002147483647", 2147483647},
        {"-$A", std::nullopt},
        {"+$A", std::nullopt},
        {"$100000000", std::nullopt},
        {"$G", std::nullopt},
        {"\t5", std::nullopt},
        {"5\n", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"--5", std::nullopt},
        {"- 5", std::nullopt},
        {"\xC2\xA0"
         "5",
         std::nullopt},
        {"５", std::nullopt},
    };
    for (const ValCase& c : cases) {
        // A marker value no row expects, so any write made before a text is refused shows up.
        int32_t value = 12345;
        const int code = Val(c.text, value);
        if (c.value) {
            EXPECT_EQ(code, 0) << "'" << c.text << "'";
            EXPECT_EQ(value, *c.value) << "'" << c.text << "'";
        } else {
            EXPECT_NE(code, 0) << "'" << c.text << "'";
            EXPECT_EQ(value, 12345) << "a refused text leaves the value: '" << c.text << "'";
        }
    }
}

TEST(Val, HandlesEmbeddedNulBytes) {
    int32_t value = 0;
    // The explicit length carries the text past its NUL byte; a parser that stopped there would
    // accept it as 12. The literal is split because "\03" would be read as a single octal escape.
    EXPECT_NE(Val(std::string_view("12\0"
                                   "3",
                                   4),
                  value),
              0);
    try {
        // Reaching the line after this call means the text was accepted, so that line reports the
        // failure itself.
        StrToInt(std::string_view("1\0", 2));
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), std::string("'1") + '\0' + "' is not a valid integer value")
            << "the message keeps the whole text";
    }
}

TEST(StrToInt, RaisesConvertErrorQuotingTheWholeText) {
    EXPECT_EQ(StrToInt("$12"), 18);
    // A million digits check that the message is neither shortened nor cut to a fixed buffer. The
    // failure text below prints only the first 20 bytes to stay readable.
    const std::string million(1000000, '7');
    for (const std::string& text : {std::string("18 "), std::string(), std::string("1.5"), std::string("-2147483648"),
                                    std::string("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"), million}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text.substr(0, 20) << "'";
        } catch (const EConvertError& e) {
            // QuoteBegin and QuoteEnd are byte offsets of a half-open range without the quote
            // marks, so for the empty text they are equal.
            EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
            // The report finds the quote in the message, to shorten or isolate it on screen.
            EXPECT_EQ(e.Message().substr(e.QuoteBegin(), e.QuoteEnd() - e.QuoteBegin()), text);
        }
    }
}

TEST(IntToStr, WritesPlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-35899), "-35899");
    // The smallest value has no positive counterpart in 32 bits, so a conversion that simply
    // negates first would overflow.
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToStr(167865), "167865");
}

// Times are fractions of a day. The formats differ in whether the hour is padded, in the 12 or 24
// hour clock and in the side the designator stands on, so the same instant can be compared across
// them.
TEST(TimeToStr, FollowsTheLocaleLongTimeFormat) {
    const TimeFormat h24 = ParseTimeFormat("%-H:%M:%S", "", "");
    const TimeFormat h24zero = ParseTimeFormat("%H:%M:%S", "", "");
    const TimeFormat h12after = ParseTimeFormat("%-I:%M:%S %p", "AM", "PM");
    const TimeFormat h12before = ParseTimeFormat("%p %I.%M.%S", "dop.", "odp.");
    EXPECT_EQ(TimeToStr(0.0, h24), "0:00:00");
    EXPECT_EQ(TimeToStr(EncodeTime(0, 0, 0, 999), h24), "0:00:00");
    EXPECT_EQ(TimeToStr(0.0, h24zero), "00:00:00");
    EXPECT_EQ(TimeToStr(0.0, h12after), "12:00:00 AM");
    EXPECT_EQ(TimeToStr(EncodeTime(13, 5, 9, 0), h12after), "1:05:09 PM");
    EXPECT_EQ(TimeToStr(EncodeTime(13, 5, 9, 0), h12before), "odp. 01.05.09");
    EXPECT_EQ(TimeToStr(EncodeTime(0, 3, 20, 0), h24), "0:03:20");
    // Seconds are cut; only the rounding to whole milliseconds can carry into them.
    EXPECT_EQ(TimeToStr(EncodeTime(0, 0, 59, 999), h24), "0:00:59");
    // 59.999 seconds plus 0.6 milliseconds is 59999.6 ms, which rounds to 60000 and so shows as a
    // full minute. Without the extra fraction the 999 ms are simply cut.
    EXPECT_EQ(TimeToStr(EncodeTime(0, 0, 59, 999) + 0.6 / 86400000.0, h24), "0:01:00");
    // A negative value shows the clock reading of its magnitude.
    EXPECT_EQ(TimeToStr(-EncodeTime(23, 59, 59, 500), h24), "23:59:59");
}

// The patterns as the C library's locales give them, each read back as strftime writes it.
TEST(TimeToStr, ReadsEveryPartOfALocalesPattern) {
    struct Case {
        const char* pattern;
        const char *am, *pm;
        int h, m, s;
        const char* text;
    };
    const Case cases[] = {
        {"%H時%M分%S秒", "", "", 9, 5, 7, "09時05分07秒"},  // each separator its own
        {"%H시 %M분 %S초", "", "", 21, 0, 30, "21시 00분 30초"},
        {"%_H:%M:%S", "", "", 9, 5, 7, " 9:05:07"},
        {"%k:%M:%S", "", "", 0, 0, 0, " 0:00:00"},
        {"%l:%M:%S %p", "AM", "PM", 13, 5, 9, " 1:05:09 PM"},
        {"%-H.%M.%S", "", "", 7, 8, 9, "7.08.09"},
        {"%T", "", "", 9, 5, 7, "09:05:07"},
        {"%r", "AM", "PM", 0, 0, 0, "12:00:00 AM"},
        {"%I:%M:%S %P", "AM", "PM", 12, 30, 0, "12:30:00 pm"},
        {"%p %I時%M分%S秒 %Z", "午前", "午後", 15, 4, 5, "午後 03時04分05秒"},
        {"%Z %I:%M:%S %p", "AM", "PM", 11, 59, 59, "11:59:59 AM"},  // no zone for a span of time
        {"kl. %H.%M %z", "", "", 0, 3, 20, "kl. 00.03"},
        {"%l:%M:%S፡%p", "ጠዋት", "ከሰዓት", 23, 0, 0, "11:00:00፡ከሰዓት"},
        {"%OH:%OM:%OS", "", "", 1, 2, 3, "01:02:03"},
        {"%I:%M:%S", "", "", 13, 0, 0, "13:00:00"},  // no designators: a 24-hour reading
        {"%3H|%_3M|%-S%%", "", "", 4, 5, 6, "004|  5|6%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(TimeToStr(EncodeTime(c.h, c.m, c.s, 0), ParseTimeFormat(c.pattern, c.am, c.pm)), c.text);
    }
}

// Two times are enough to tell the pictures apart. 13:05:09 separates 12 from 24 hours and has
// one-digit minutes and seconds to pad; 00:03:20 separates "H" from "HH" and shows whether
// midnight reads 0 or 12.
TEST(TimeToStr, ReadsEveryWindowsTimePicture) {
    struct Case {
        const char* picture;
        const char* am;
        const char* pm;
        const char* afternoon;  // 13:05:09
        const char* night;      // 00:03:20
    };
    const Case cases[] = {
        {"HH:mm:ss", "", "", "13:05:09", "00:03:20"},
        {"H:mm:ss", "dop.", "odp.", "13:05:09", "0:03:20"},
        {"h:mm:ss tt", "AM", "PM", "1:05:09 PM", "12:03:20 AM"},
        {"hh:mm:ss tt", "AM", "PM", "01:05:09 PM", "12:03:20 AM"},
        {"tt h:mm:ss", "오전", "오후", "오후 1:05:09", "오전 12:03:20"},
        {"h:mm:ss tt", "π.μ.", "μ.μ.", "1:05:09 μ.μ.", "12:03:20 π.μ."},
        // One t is the designator's first character, a whole UTF-8 character.
        {"h:mm:ss t", "AM", "PM", "1:05:09 P", "12:03:20 A"},
        {"t h:mm:ss", "午前", "午後", "午 1:05:09", "午 12:03:20"},
        // Minutes and seconds always show two digits.
        {"H:m:s", "", "", "13:05:09", "0:03:20"},
        // Quoted letters are text, not fields; two quotes are one.
        {"H'h'mm'h'ss", "", "", "13h05h09", "0h03h20"},
        {"HH''mm''ss", "", "", "13'05'09", "00'03'20"},
        {"H' 'mm' 'ss", "", "", "13 05 09", "0 03 20"},
        {"HH 'h' mm 'min' ss 's'", "", "", "13 h 05 min 09 s", "00 h 03 min 20 s"},
        {"HH'%'mm'%'ss", "", "", "13%05%09", "00%03%20"},
        {"HH.mm.ss", "", "", "13.05.09", "00.03.20"},
    };
    for (const Case& c : cases) {
        const TimeFormat f = ParseWindowsTimePicture(c.picture, c.am, c.pm);
        EXPECT_EQ(TimeToStr(EncodeTime(13, 5, 9, 0), f), c.afternoon) << c.picture;
        EXPECT_EQ(TimeToStr(EncodeTime(0, 3, 20, 0), f), c.night) << c.picture;
    }
}

TEST(Time, ReadsTheTimeOfDayAsAFractionOfADay) {
    const double t = Time();
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 1.0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
}

// `make test-windows` runs this in a zone of 5 hours 45 minutes (TZ=Asia/Kathmandu), which the C
// library of Windows cannot read from TZ: its own local time would be that of Greenwich.
TEST(Time, IsTheLocalTimeOfTheSystemsTimeZone) {
#if defined(_WIN32)
    SYSTEMTIME utc{}, local{};
    GetSystemTime(&utc);
    // The null zone argument selects the system's current time zone, so the expected value does
    // not pass through the C library.
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
    const double expected = EncodeTime(local.wHour, local.wMinute, local.wSecond, local.wMilliseconds);
#else
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::time counts whole seconds, so this value can lag Time() by almost one second; the two
    // seconds allowed below cover that and the delay between the readings.
    const double expected = EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
#endif
    const double apart = std::fabs(Time() - expected);
    // The distance is measured around the day, because midnight may fall between the two readings:
    // 0.99999 against 0.00001 is 0.99998 apart, yet 1 - 0.99998 is only about 1.7 seconds.
    EXPECT_LT(std::min(apart, 1.0 - apart) * 86400.0, 2.0) << "seconds between Time() and the system's local time";
}

#if defined(_WIN32)
// The locale's own settings, read through the system: a 24-hour clock, a 12-hour clock with an
// ASCII designator, one whose designator is Greek (outside the ANSI code page of most users) and
// one whose picture quotes its units.
struct LocaleCase {
    const wchar_t* name;
    // Spelled as LC_ALL spells it, language and country only, so that it can be compared with the
    // start of that variable.
    const char* unixName;
    const char* afternoon;  // 13:05:09
    const char* night;      // 00:03:20
};
constexpr LocaleCase kLocales[] = {
    {L"de-DE", "de_DE", "13:05:09", "00:03:20"},
    {L"en-US", "en_US", "1:05:09 PM", "12:03:20 AM"},
    {L"el-GR", "el_GR", "1:05:09 μ.μ.", "12:03:20 π.μ."},
    {L"fr-CA", "fr_CA", "13 h 05 min 09 s", "00 h 03 min 20 s"},
};

TEST(WindowsTimeFormat, ReadsTheLocaleInUtf8) {
    for (const LocaleCase& c : kLocales) {
        const TimeFormat f = WindowsLocaleTimeFormat(c.name);
        EXPECT_EQ(TimeToStr(EncodeTime(13, 5, 9, 0), f), c.afternoon) << c.unixName;
        EXPECT_EQ(TimeToStr(EncodeTime(0, 3, 20, 0), f), c.night) << c.unixName;
    }
}

// Wine takes the user's locale from LC_ALL; `make test-windows` runs this with LC_ALL=el_GR.UTF-8.
TEST(WindowsTimeFormat, TheUserLocaleIsTheOneTheEnvironmentNames) {
    const char* unixLocale = std::getenv("LC_ALL");
    // C, C.UTF-8 and POSIX name no language and country; Wine then keeps its own default.
    if (!unixLocale || std::string_view(unixLocale).find('_') == std::string_view::npos)
        GTEST_SKIP() << "no language and country in LC_ALL to check";
    const std::string_view wanted = std::string_view(unixLocale).substr(0, 5);
    const LocaleCase* match = nullptr;
    for (const LocaleCase& c : kLocales)
        if (wanted == c.unixName) match = &c;
    ASSERT_NE(match, nullptr) << "LC_ALL names a locale this test has no row for: " << unixLocale;

    wchar_t user[LOCALE_NAME_MAX_LENGTH] = {};
    ASSERT_GT(GetUserDefaultLocaleName(user, LOCALE_NAME_MAX_LENGTH), 0);
    EXPECT_EQ(std::wstring(user), match->name) << "the user's locale did not follow LC_ALL";
    EXPECT_EQ(TimeToStr(EncodeTime(13, 5, 9, 0), SystemTimeFormat()), match->afternoon);
}
#endif

#if defined(__EMSCRIPTEN__)
// The clock reading in the browser's formats of a 24-hour locale, a 12-hour one, one whose
// designators are Greek and one that sets its hour apart by a letter.
TEST(BrowserTimeFormat, FollowsTheLocalesOwnFormat) {
    const struct {
        const char* locale;
        const char* afternoon;  // 13:05:09, a blank before a designator as the locale writes it
        const char* night;      // 00:03:20
    } cases[] = {
        {"de-DE", "13:05:09", "00:03:20"},
        {"en-US", "1:05:09\u202FPM", "12:03:20\u202FAM"},
        {"el-GR", "1:05:09\u202Fμ.μ.", "12:03:20\u202Fπ.μ."},
        {"fi-FI", "13.05.09", "0.03.20"},
    };
    for (const auto& c : cases) {
        const TimeFormat f = BrowserLocaleTimeFormat(c.locale);
        EXPECT_EQ(TimeToStr(EncodeTime(13, 5, 9, 0), f), c.afternoon) << c.locale;
        EXPECT_EQ(TimeToStr(EncodeTime(0, 3, 20, 0), f), c.night) << c.locale;
    }
}
#endif

#if defined(USER_CLOCK)
namespace {

// Runs a program with the environment given and returns its exit status and what it wrote.
std::pair<int, std::string> RunProgram(std::vector<std::string> args, std::vector<std::string> env) {
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    // Both arrays must end in a null pointer, which is how the started program finds their length.
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {-1, "no pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its own write end before reading; while it stayed open, read would never
    // report the end and the loop below would hang.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // The output is drained before waiting for the exit. In the other order, a program that fills
    // the pipe would block on writing while this process waits for it.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    // Checked only after the pipe is closed, so a failed start leaks no descriptor; there is also
    // no child to wait for then.
    if (spawned != 0) return {-1, args[0] + " could not be started"};
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// This process's environment without any locale setting of the user's, with the ones given.
std::vector<std::string> EnvironmentWith(std::initializer_list<std::string> settings) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view setting(*e);
        // LC_ and LANG are dropped because they would compete with the locale under test, and
        // LOCPATH because it would point the C library at another folder. "LANG=" does not match
        // LANGUAGE, which therefore has its own check.
        if (setting.starts_with("LC_") || setting.starts_with("LANG=") || setting.starts_with("LANGUAGE=") ||
            setting.starts_with("LOCPATH="))
            continue;
        env.emplace_back(setting);
    }
    env.insert(env.end(), settings);
    return env;
}

// Makes the locale (say "en_US.UTF-8") from the C library's sources into the folder, unless an
// earlier run made it. It is made under a name of its own and then renamed, so a run that stops
// halfway leaves nothing that a later one would take for the locale.
::testing::AssertionResult MakeLocale(const std::filesystem::path& folder, const std::string& locale) {
    const std::filesystem::path made = folder / locale;
    // The LC_TIME file is the sign of a finished locale, and it is the part the clock format comes
    // from.
    if (std::filesystem::exists(made / "LC_TIME")) return ::testing::AssertionSuccess();
    std::filesystem::create_directories(folder);
    // The process id keeps two runs at the same time from writing into one folder; anything left
    // under that name by an earlier process is removed first.
    const std::filesystem::path part = folder / (locale + ".part" + std::to_string(getpid()));
    std::filesystem::remove_all(part);
    // The source's name has no encoding: "en_US.UTF-8" is built from "en_US", with the encoding
    // passed separately.
    const std::string source = locale.substr(0, locale.find('.'));
    const auto [status, output] =
        RunProgram({"localedef", "-i", source, "-f", "UTF-8", part.string()}, EnvironmentWith({}));
    std::error_code ignored;
    // An error here is ignored because another run may have put the locale in place meanwhile. The
    // check for LC_TIME below decides, whoever made it.
    if (status == 0) std::filesystem::rename(part, made, ignored);
    std::filesystem::remove_all(part, ignored);
    if (std::filesystem::exists(made / "LC_TIME")) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "localedef could not make " << locale << " (exit status " << status
                                         << "; scripts/setup-deps.sh installs the locales package it reads): "
                                         << output;
}

}  // namespace

// The clock as the user sees it, with the user's locale named in the environment: 12 hours with
// the locale's designators, or 24. The locale is read once, at the first clock reading, so each
// one is tried in a program of its own.
TEST(UserTimeFormat, FollowsTheLocaleTheEnvironmentNames) {
    struct Case {
        const char* locale;
        const char* afternoon;  // 13:05:09
        const char* midnight;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "01:05:09 PM", "12:00:00 AM"},
        {"de_DE.UTF-8", "13:05:09", "00:00:00"},
    };
    for (const Case& c : cases) {
        // The locale must exist before the program starts, as the C library would otherwise not
        // find it under LOCPATH.
        ASSERT_TRUE(MakeLocale(LOCALE_DIR, c.locale));
        const auto [status, shown] = RunProgram(
            {USER_CLOCK}, EnvironmentWith({std::string("LOCPATH=") + LOCALE_DIR, std::string("LC_ALL=") + c.locale}));
        ASSERT_EQ(status, 0) << shown;
        // The first line is the locale the C library took: the one named, not a fallback to C.
        EXPECT_EQ(shown, std::string(c.locale) + "\n" + c.afternoon + "\n" + c.midnight + "\n");
    }
}
#endif
