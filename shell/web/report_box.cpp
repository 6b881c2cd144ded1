#include "shell/web/report_box.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string_view>
#include <vector>

// clang-format off
EM_JS(int, suite_text_width, (const char16_t* text, int length), {
    return Suite.reportTextWidth(Suite.utf16(text, length));
});
// The boundaries go to malloc'ed memory, their count to *count.
EM_JS(int*, suite_character_boundaries, (const char16_t* text, int length, int* count), {
    return Suite.characterBoundaries(Suite.utf16(text, length), count);
});
EM_JS(int, suite_has_own_direction, (const char16_t* text, int length), {
    return Suite.hasOwnDirection(Suite.utf16(text, length)) ? 1 : 0;
});
// The UTF-16 units of a UTF-8 text, malloc'ed; their count to *count.
EM_JS(char16_t*, suite_utf16, (const char* text, int length, int* count), {
    const s = Suite.utf8(text, length);
    const units = _malloc(2 * s.length + 2);
    for (let i = 0; i < s.length; ++i) HEAPU16[(units >> 1) + i] = s.charCodeAt(i);
    HEAP32[count >> 2] = s.length;
    return units;
});
// clang-format on

namespace shell::web {

namespace {

// Widths in the report's font, characters and directions as the browser knows them.
class PageTextMeasure : public TextMeasure {
public:
    int Width(std::u16string_view text) const override {
        return suite_text_width(text.data(), static_cast<int>(text.size()));
    }
    std::vector<size_t> CharacterBoundaries(std::u16string_view text) const override {
        int count = 0;
        int* at = suite_character_boundaries(text.data(), static_cast<int>(text.size()), &count);
        std::vector<size_t> boundaries(at, at + count);
        std::free(at);
        return boundaries;
    }
    bool HasOwnDirection(std::u16string_view text) const override {
        return suite_has_own_direction(text.data(), static_cast<int>(text.size())) != 0;
    }
};

// The browser's own decoding of UTF-8, so a text the browser shows reads as it reads there.
std::u16string ToUtf16(std::string_view text) {
    int count = 0;
    char16_t* units = suite_utf16(text.data(), static_cast<int>(text.size()), &count);
    std::u16string out(units, static_cast<size_t>(count));
    std::free(units);
    return out;
}

}  // namespace

std::u16string ReportBoxText(const ReportParts& report, int maxQuoteWidth) {
    return ReportShown(ToUtf16(report.before), ToUtf16(report.quote), ToUtf16(report.after), PageTextMeasure(),
                       maxQuoteWidth);
}

}  // namespace shell::web
