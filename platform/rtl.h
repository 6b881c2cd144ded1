#pragma once
// The run-time routines the programs rest on: the generator, rounding, the clock, integer text,
// the real arithmetic that raises instead of yielding NaN or infinity, and 32-bit wrap-around.
// Uses no window and no Qt.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// ---- Exceptions -------------------------------------------------------------------------------

// The base of every error the programs raise; its message is what the error report shows. The
// message is kept whole, also where the text it quotes holds a NUL character.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
    // A message that quotes a text: before, the text, after. The message holds the text whole; a
    // report can still find the quote, to shorten a long one on screen or to keep a quote in a
    // right-to-left script from turning the sentence around.
    Exception(std::string_view before, std::string_view quoted, std::string_view after)
        : Exception(std::string(before).append(quoted).append(after)) {
        quoteBegin_ = before.size();
        quoteEnd_ = before.size() + quoted.size();
    }
    const std::string& Message() const { return message_; }
    // Where the quoted text stands in the message, in bytes; both 0 where it quotes none.
    size_t QuoteBegin() const { return quoteBegin_; }
    size_t QuoteEnd() const { return quoteEnd_; }

private:
    std::string message_;
    size_t quoteBegin_ = 0;
    size_t quoteEnd_ = 0;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Floating point division by zero") {}
};

class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
};

// ---- Integers that wrap -----------------------------------------------------------------------
// Signed overflow is undefined in C++, so every wrapping operation goes through unsigned values.

constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// ---- The generator ----------------------------------------------------------------------------

// A linear congruential generator on a 32-bit state: state <- state * 134775813 + 1.
class Generator {
public:
    explicit Generator(uint32_t seed = 0) : state_(seed) {}
    // Advances the state and returns it divided by 2^32: a real in [0, 1).
    double Next() {
        state_ = state_ * 134775813u + 1u;
        return static_cast<double>(state_) / 4294967296.0;
    }
    uint32_t State() const { return state_; }

private:
    uint32_t state_;
};

// The program's one generator: 0 when the program starts, never seeded by the programs.
// Tests set it back with RandSeed() = 0.
uint32_t& RandSeed();
double Random();

// ---- Reals to integers ------------------------------------------------------------------------

// The nearest integer; an exact half goes to the even neighbour. Raises EInvalidOp where the
// result does not fit in 32 bits or x is not a number.
int32_t Round(double x);
// Cuts toward zero; raises EInvalidOp where the result does not fit in 32 bits.
int32_t Trunc(double x);

// Real division that raises where the hardware would quietly give NaN or infinity.
double Divide(double a, double b);
// Real multiplication that raises on overflow.
double Multiply(double a, double b);

// ---- Integer text -----------------------------------------------------------------------------

// Converts integer text to its value. Returns 0 on success; otherwise a non-zero code (the
// 1-based position of the first offending character, or the length plus one for a text that
// ends too early) and leaves value untouched. Never raises.
int Val(std::string_view text, int32_t& value);
// As Val, but raises EConvertError "'<text>' is not a valid integer value" for refused text.
int32_t StrToInt(std::string_view text);
std::string IntToStr(int32_t value);

// ---- Time of day ------------------------------------------------------------------------------

// The local time of day as a fraction of a day, at millisecond resolution.
double Time();
// The fraction of a day for a given clock reading; used by Time and by tests.
double EncodeTime(int hours, int minutes, int seconds, int milliseconds);

// The user's long time format as a picture: literal text between the fields of a clock reading,
// each field with its own padding, so that a pattern such as "%H時%M分%S秒" reads back whole.
struct TimeFormat {
    enum class Field : uint8_t { Text, Hour, Minute, Second, Designator };
    enum class LetterCase : uint8_t { AsIs, Upper, Lower };
    struct Piece {
        Field field = Field::Text;
        std::string text;  // the literal text of a Text piece
        char pad = '0';    // what fills a number up to its width
        int width = 2;     // the fewest characters a number takes; 0 leaves it as it is
        bool twelveHour = false;
        LetterCase letterCase = LetterCase::AsIs;  // of a designator
    };
    std::vector<Piece> pieces;
    std::string am = "AM";
    std::string pm = "PM";
};

// The long time format of the user's locale, read once from the system.
const TimeFormat& SystemTimeFormat();
// The picture of a strftime pattern, as the C library reads it: %H %I %M %S two digits with a
// leading zero, %k %l padded with a blank, the flags "_" (blank), "-" (no padding), "0" and a
// width; %p %P the designators; %T %X %r %R as their parts; %% a percent sign. A conversion that
// has no part in a clock reading (a date, a time zone) is left out with the blanks that join it
// to the rest. A 12-hour field shows 24-hour values where the locale has no designators.
TimeFormat ParseTimeFormat(std::string_view strftimePattern, std::string_view am, std::string_view pm);

// The format a Windows time picture gives ("HH:mm:ss", "h:mm:ss tt", "HH 'h' mm"): H and HH a
// 24-hour, h and hh a 12-hour clock, the doubled letter with a leading zero; m, mm, s and ss the
// minutes and seconds, always shown with two digits; tt the whole designator, t its first
// character; text in single quotes literal, two quotes one quote. am and pm are UTF-8.
TimeFormat ParseWindowsTimePicture(std::string_view picture, std::string_view am, std::string_view pm);

#if defined(_WIN32)
// The long time format of a Windows locale by name ("el-GR"), read with the wide-character calls
// and turned into UTF-8; nullptr names the user's own.
TimeFormat WindowsLocaleTimeFormat(const wchar_t* localeName);
#endif

#if defined(__EMSCRIPTEN__)
// The long time format of a locale by its BCP 47 name ("en-US") as the browser (or node) formats
// its medium time style; nullptr names the user's own.
TimeFormat BrowserLocaleTimeFormat(const char* locale);
#endif

// A fraction of a day as a clock reading: rounded to whole milliseconds, a negative value taken
// by its magnitude, hours, minutes and seconds shown, milliseconds dropped.
std::string TimeToStr(double dayFraction, const TimeFormat& format);
std::string TimeToStr(double dayFraction);

}  // namespace rtl
