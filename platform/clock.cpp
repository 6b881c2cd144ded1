// The clock and the clock reading as text: the time of day, the user's long time format (read from
// the C library's locale or from Windows' locale settings) and the reading written in it.

#include "platform/rtl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iterator>
#include <string>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <clocale>
#include <langinfo.h>
#endif
#if defined(_WIN32)
#include <windows.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

#include <cstdlib>
#endif

namespace rtl {

double EncodeTime(int hours, int minutes, int seconds, int milliseconds) {
    const double ms = hours * 3600000.0 + minutes * 60000.0 + seconds * 1000.0 + milliseconds;
    return ms / 86400000.0;
}

double Time() {
#if defined(_WIN32)
    // The system's own time zone. The C library's localtime would read the zone from TZ in a
    // syntax of its own and take a name such as "Europe/Prague", set by a POSIX shell, for Greenwich.
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return EncodeTime(local.wHour, local.wMinute, local.wSecond, local.wMilliseconds);
#else
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, ms);
#endif
}

TimeFormat ParseTimeFormat(std::string_view pattern, std::string_view am, std::string_view pm) {
    // The composite conversions stand for their parts.
    std::string p;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char c = pattern[i + 1];
            const char* parts = c == 'T' || c == 'X' ? "%H:%M:%S"
                                : c == 'r'           ? "%I:%M:%S %p"
                                : c == 'R'           ? "%H:%M"
                                                     : nullptr;
            if (parts) {
                p += parts;
                ++i;
                continue;
            }
            if (c == '%') {
                p += "%%";
                ++i;
                continue;
            }
        }
        p += pattern[i];
    }

    using Field = TimeFormat::Field;
    TimeFormat f;
    f.am = std::string(am);
    f.pm = std::string(pm);
    // Without designators a 12-hour reading could not tell morning from afternoon.
    const bool designators = !f.am.empty() || !f.pm.empty();
    bool dropLeadingBlanks = false;
    auto literal = [&](std::string_view text) {
        if (dropLeadingBlanks) {
            while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            if (text.empty()) return;
            dropLeadingBlanks = false;
        }
        if (f.pieces.empty() || f.pieces.back().field != Field::Text) f.pieces.push_back({});
        f.pieces.back().text += text;
    };
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '%' || i + 1 == p.size()) {
            literal(std::string_view(p).substr(i, 1));
            continue;
        }
        size_t j = i + 1;
        TimeFormat::Piece piece;
        char padFlag = 0;
        for (; j < p.size(); ++j) {
            const char c = p[j];
            if (c == '_' || c == '-' || c == '0')
                padFlag = c;
            else if (c == '^')
                piece.letterCase = TimeFormat::LetterCase::Upper;
            else if (c == '#')
                piece.letterCase = TimeFormat::LetterCase::Lower;
            else
                break;
        }
        int width = -1;
        for (; j < p.size() && p[j] >= '0' && p[j] <= '9'; ++j)
            width = std::min((width < 0 ? 0 : width) * 10 + (p[j] - '0'), 64);
        // Alternative eras and digits are read as the plain field.
        while (j < p.size() && (p[j] == 'E' || p[j] == 'O')) ++j;
        if (j == p.size()) break;
        i = j;
        switch (p[j]) {
        case 'H':
        case 'I':
            piece.field = Field::Hour;
            piece.twelveHour = p[j] == 'I' && designators;
            break;
        case 'k':
        case 'l':
            piece.field = Field::Hour;
            piece.twelveHour = p[j] == 'l' && designators;
            piece.pad = ' ';
            break;
        case 'M':
            piece.field = Field::Minute;
            break;
        case 'S':
            piece.field = Field::Second;
            break;
        case 'p':
            piece.field = Field::Designator;
            break;
        case 'P':
            piece.field = Field::Designator;
            piece.letterCase = TimeFormat::LetterCase::Lower;
            break;
        case '%':
            literal("%");
            continue;
        case 'n':
        case 't':
            // The reading stands in a one-line field.
            literal(" ");
            continue;
        default:
            // No part of a clock reading: left out, with the blanks that join it to the rest.
            if (!f.pieces.empty() && f.pieces.back().field == Field::Text) {
                std::string& text = f.pieces.back().text;
                while (!text.empty() && text.back() == ' ') text.pop_back();
                if (text.empty()) f.pieces.pop_back();
            }
            if (f.pieces.empty()) dropLeadingBlanks = true;
            continue;
        }
        dropLeadingBlanks = false;
        if (padFlag == '-') piece.width = 0;
        if (padFlag == '_') piece.pad = ' ';
        if (padFlag == '0') piece.pad = '0';
        if (width >= 0) piece.width = width;
        f.pieces.push_back(std::move(piece));
    }
    return f;
}

TimeFormat ParseWindowsTimePicture(std::string_view picture, std::string_view am, std::string_view pm) {
    // Turned into the strftime pattern the POSIX side reads, so both share one reading.
    std::string pattern;
    bool shortDesignator = false;
    auto literal = [&pattern](char c) { pattern += c == '%' ? std::string("%%") : std::string(1, c); };
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            // Quoted text stands as it is; a doubled quote, inside or outside, is one quote.
            if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                literal('\'');
                i += 2;
                continue;
            }
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != '\'') {
                    literal(picture[i]);
                } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                    literal('\'');
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        const bool twice = run >= 2;
        switch (c) {
        case 'H':
            pattern += twice ? "%H" : "%-H";
            break;
        case 'h':
            pattern += twice ? "%I" : "%-I";
            break;
        case 'm':
            pattern += "%M";
            break;
        case 's':
            pattern += "%S";
            break;
        case 't':
            pattern += "%p";
            shortDesignator = !twice;
            break;
        default:
            for (size_t k = 0; k < run; ++k) literal(c);
        }
        i += run;
    }
    if (!shortDesignator) return ParseTimeFormat(pattern, am, pm);
    // The first character of each designator; a UTF-8 character spans its lead byte and the
    // continuation bytes (10xxxxxx) after it.
    auto firstCharacter = [](std::string_view s) {
        size_t n = s.empty() ? 0 : 1;
        while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
        return s.substr(0, n);
    };
    return ParseTimeFormat(pattern, firstCharacter(am), firstCharacter(pm));
}

#if defined(_WIN32)
namespace {

// A locale setting as UTF-8. The ANSI calls would hand it over in the system's code page (1253
// for Greek, 936 for Chinese), which a UTF-8 program would show as the wrong letters.
std::string LocaleText(const wchar_t* localeName, LCTYPE type) {
    wchar_t wide[128] = {};
    const int units = GetLocaleInfoEx(localeName, type, wide, static_cast<int>(std::size(wide)));
    if (units <= 1) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, units - 1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, units - 1, text.data(), bytes, nullptr, nullptr);
    return text;
}

}  // namespace

TimeFormat WindowsLocaleTimeFormat(const wchar_t* localeName) {
    // A null name is LOCALE_NAME_USER_DEFAULT: the user's settings, with their own changes.
    return ParseWindowsTimePicture(LocaleText(localeName, LOCALE_STIMEFORMAT), LocaleText(localeName, LOCALE_S1159),
                                   LocaleText(localeName, LOCALE_S2359));
}
#endif

#if defined(__EMSCRIPTEN__)
// clang-format off
// The locale's medium time style as the browser formats it, in the pieces of a strftime pattern:
// the pattern, the morning and the afternoon designator, each ended by a line feed, malloc'ed.
// The hour's padding and clock are read from the parts of 01:05:09 and 13:05:09.
EM_JS(char*, rtl_browser_time_pattern, (const char* locale), {
    const f = new Intl.DateTimeFormat(locale ? UTF8ToString(locale) : undefined, { timeStyle: "medium" });
    const at = (hour) => f.formatToParts(new Date(2000, 0, 1, hour, 5, 9));
    const morning = at(1), afternoon = at(13);
    const hourCycle = f.resolvedOptions().hourCycle;
    const twelve = hourCycle === "h12" || hourCycle === "h11";
    const padded = morning.find((p) => p.type === "hour").value.length > 1;
    const period = (parts) => (parts.find((p) => p.type === "dayPeriod") || { value: "" }).value;
    let pattern = "";
    for (const p of afternoon) {
        if (p.type === "hour") pattern += "%" + (padded ? "" : "-") + (twelve ? "I" : "H");
        else if (p.type === "minute") pattern += "%M";
        else if (p.type === "second") pattern += "%S";
        else if (p.type === "dayPeriod") pattern += "%p";
        else if (p.type === "literal") pattern += p.value.replace(/%/g, "%%");
    }
    const text = pattern + "\n" + period(morning) + "\n" + period(afternoon) + "\n";
    const size = lengthBytesUTF8(text) + 1;
    const bytes = _malloc(size);
    stringToUTF8(text, bytes, size);
    return bytes;
});
// clang-format on

TimeFormat BrowserLocaleTimeFormat(const char* locale) {
    char* bytes = rtl_browser_time_pattern(locale);
    const std::string text(bytes);
    std::free(bytes);
    const size_t a = text.find('\n'), b = text.find('\n', a + 1), c = text.find('\n', b + 1);
    return ParseTimeFormat(std::string_view(text).substr(0, a), std::string_view(text).substr(a + 1, b - a - 1),
                           std::string_view(text).substr(b + 1, c - b - 1));
}
#endif

const TimeFormat& SystemTimeFormat() {
    static const TimeFormat format = [] {
#if defined(_WIN32)
        return WindowsLocaleTimeFormat(nullptr);
#elif defined(__EMSCRIPTEN__)
        return BrowserLocaleTimeFormat(nullptr);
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
    const int64_t ms = static_cast<int64_t>(std::llround((magnitude - wholeDays) * 86400000.0)) % 86400000;
    const int hours = static_cast<int>(ms / 3600000);
    const int minutes = static_cast<int>(ms / 60000 % 60);
    const int seconds = static_cast<int>(ms / 1000 % 60);

    using Field = TimeFormat::Field;
    auto number = [](int value, const TimeFormat::Piece& piece) {
        std::string digits = std::to_string(value);
        if (static_cast<int>(digits.size()) < piece.width) digits.insert(0, piece.width - digits.size(), piece.pad);
        return digits;
    };
    std::string clock;
    for (const TimeFormat::Piece& piece : format.pieces) {
        switch (piece.field) {
        case Field::Text:
            clock += piece.text;
            break;
        case Field::Hour:
            // A 12-hour clock shows the hour 0 as 12.
            clock += number(piece.twelveHour ? (hours + 11) % 12 + 1 : hours, piece);
            break;
        case Field::Minute:
            clock += number(minutes, piece);
            break;
        case Field::Second:
            clock += number(seconds, piece);
            break;
        case Field::Designator: {
            std::string designator = hours < 12 ? format.am : format.pm;
            // Only ASCII letters change case; other scripts keep the locale's spelling.
            for (char& c : designator) {
                if (piece.letterCase == TimeFormat::LetterCase::Upper && c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
                if (piece.letterCase == TimeFormat::LetterCase::Lower && c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            }
            clock += designator;
            break;
        }
        }
    }
    return clock;
}

std::string TimeToStr(double dayFraction) { return TimeToStr(dayFraction, SystemTimeFormat()); }

}  // namespace rtl
