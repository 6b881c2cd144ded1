#include "platform/rtl.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#if defined(__unix__) || defined(__APPLE__)
#include <clocale>
#include <langinfo.h>
#endif
#if defined(_WIN32)
#include <windows.h>
#endif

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

}  // namespace

int32_t Round(double x) {
    if (std::isnan(x)) throw EInvalidOp();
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
    double q = a / b;
    if (std::isinf(q) && !std::isinf(a)) throw EOverflow();
    return q;
}

double Multiply(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) throw EInvalidOp();
    double p = a * b;
    if (std::isnan(p)) throw EInvalidOp();
    if (std::isinf(p) && !std::isinf(a) && !std::isinf(b)) throw EOverflow();
    return p;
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
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    }
    return value;
}

std::string IntToStr(int32_t value) { return std::to_string(value); }

// ---- Time of day ------------------------------------------------------------------------------

double EncodeTime(int hours, int minutes, int seconds, int milliseconds) {
    const double ms = hours * 3600000.0 + minutes * 60000.0 + seconds * 1000.0 + milliseconds;
    return ms / 86400000.0;
}

double Time() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, ms);
}

TimeFormat ParseTimeFormat(std::string_view pattern, std::string_view am, std::string_view pm) {
    // Expand the composite conversions first, so one pass below sees only plain fields.
    std::string p;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            char c = pattern[i + 1];
            if (c == 'T' || c == 'X') {
                p += "%H:%M:%S";
                ++i;
                continue;
            }
            if (c == 'r') {
                p += "%I:%M:%S %p";
                ++i;
                continue;
            }
            if (c == 'R') {
                p += "%H:%M";
                ++i;
                continue;
            }
        }
        p += pattern[i];
    }
    TimeFormat f;
    f.am = std::string(am);
    f.pm = std::string(pm);
    size_t hourAt = std::string::npos;
    size_t designatorAt = std::string::npos;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        if (p[i] != '%') continue;
        size_t j = i + 1;
        while (j < p.size() && (p[j] == 'E' || p[j] == 'O' || p[j] == '-' || p[j] == '_' || p[j] == '0')) ++j;
        if (j >= p.size()) break;
        char c = p[j];
        if (c == 'H' || c == 'k' || c == 'I' || c == 'l') {
            if (hourAt == std::string::npos) {
                hourAt = i;
                f.twelveHour = (c == 'I' || c == 'l');
                f.leadingZeroHour = (c == 'H' || c == 'I') && p[i + 1] != '-';
                // The separator is whatever stands between the hour and the next field.
                size_t k = j + 1;
                std::string sep;
                while (k < p.size() && p[k] != '%') sep += p[k++];
                if (!sep.empty()) f.separator = sep;
            }
        } else if (c == 'p' || c == 'P') {
            designatorAt = i;
        }
        i = j;
    }
    if (!f.twelveHour || f.am.empty()) {
        f.twelveHour = f.twelveHour && !f.am.empty();
    }
    f.designatorFirst = designatorAt != std::string::npos && hourAt != std::string::npos && designatorAt < hourAt;
    return f;
}

const TimeFormat& SystemTimeFormat() {
    static const TimeFormat format = [] {
#if defined(_WIN32)
        // Windows keeps the long time format as a picture such as "H:mm:ss" or "h:mm:ss tt".
        char pic[80] = {};
        char am[32] = {};
        char pm[32] = {};
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, pic, sizeof pic);
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S1159, am, sizeof am);
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S2359, pm, sizeof pm);
        std::string s(pic), conv;
        for (size_t i = 0; i < s.size(); ++i) {
            char c = s[i];
            bool twice = i + 1 < s.size() && s[i + 1] == c;
            if (c == 'H') {
                conv += twice ? "%H" : "%k";
                i += twice;
            } else if (c == 'h') {
                conv += twice ? "%I" : "%l";
                i += twice;
            } else if (c == 'm' || c == 's') {
                conv += c == 'm' ? "%M" : "%S";
                i += twice;
            } else if (c == 't') {
                conv += "%p";
                i += twice;
            } else
                conv += c;
        }
        return ParseTimeFormat(conv, am, pm);
#elif defined(__unix__) || defined(__APPLE__)
        // Read LC_TIME of the user's environment without changing the process's own locale.
        locale_t loc = newlocale(LC_TIME_MASK, "", locale_t{});
        if (loc == locale_t{}) return ParseTimeFormat("%H:%M:%S", "AM", "PM");
        TimeFormat f =
            ParseTimeFormat(nl_langinfo_l(T_FMT, loc), nl_langinfo_l(AM_STR, loc), nl_langinfo_l(PM_STR, loc));
        freelocale(loc);
        return f;
#else
        return ParseTimeFormat("%H:%M:%S", "AM", "PM");
#endif
    }();
    return format;
}

std::string TimeToStr(double dayFraction, const TimeFormat& format) {
    if (std::isnan(dayFraction) || std::isinf(dayFraction)) throw EInvalidOp();
    const double magnitude = std::fabs(dayFraction);
    const double wholeDays = std::floor(magnitude);
    // Rounded to the nearest whole millisecond, then the time of day it gives.
    int64_t ms = static_cast<int64_t>(std::llround((magnitude - wholeDays) * 86400000.0)) % 86400000;
    int hours = static_cast<int>(ms / 3600000);
    int minutes = static_cast<int>(ms / 60000 % 60);
    int seconds = static_cast<int>(ms / 1000 % 60);

    std::string designator;
    if (format.twelveHour) {
        designator = hours < 12 ? format.am : format.pm;
        hours %= 12;
        if (hours == 0) hours = 12;
    }
    auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
    std::string clock = (format.leadingZeroHour ? two(hours) : std::to_string(hours)) + format.separator +
                        two(minutes) + format.separator + two(seconds);
    if (!format.twelveHour) return clock;
    return format.designatorFirst ? designator + " " + clock : clock + " " + designator;
}

std::string TimeToStr(double dayFraction) { return TimeToStr(dayFraction, SystemTimeFormat()); }

}  // namespace rtl
