/*
 * Makes the text a Win32 message box shows for a report. The parts before, in and after the quote
 * are widened and handed as UTF-16 to ReportShown, which gets the room for the quote and a measure
 * built on GDI and the system's character tables. That measure lives for one call, so its font and
 * device context are made afresh for each report and freed after it.
 */
#include "shell/win32/report_box.h"

#include "platform/win32/bridge.h"

#include <string_view>
#include <vector>

namespace shell::win32 {

namespace {

// wchar_t has 16 bits on Windows, so both conversions copy unit by unit and surrogate pairs stay
// whole.
std::u16string ToU16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
std::wstring ToWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Widths in the message box's font; characters and directions from the system's character tables.
class Win32TextMeasure final : public TextMeasure {
public:
    // If the metrics cannot be read, font_ stays null and widths come from the font a new memory
    // context starts with.
    Win32TextMeasure() {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font_ = CreateFontIndirectW(&metrics.lfMessageFont);
        dc_ = CreateCompatibleDC(nullptr);
        if (font_) old_ = SelectObject(dc_, font_);
    }
    // The first font goes back before the deletions, as a font still selected into a context must
    // not be deleted.
    ~Win32TextMeasure() override {
        if (old_) SelectObject(dc_, old_);
        DeleteDC(dc_);
        if (font_) DeleteObject(font_);
    }
    // A copy would free the same handles twice.
    Win32TextMeasure(const Win32TextMeasure&) = delete;
    Win32TextMeasure& operator=(const Win32TextMeasure&) = delete;

    int Width(std::u16string_view text) const override {
        const std::wstring s = ToWide(text);
        SIZE size{};
        GetTextExtentPoint32W(dc_, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx;
    }

    // Between code points, never before a mark that combines with the character before it.
    std::vector<size_t> CharacterBoundaries(std::u16string_view text) const override {
        const std::wstring s = ToWide(text);
        std::vector<WORD> types(s.size() + 1, 0);
        if (!s.empty()) GetStringTypeW(CT_CTYPE3, s.c_str(), static_cast<int>(s.size()), types.data());
        // "e", U+0301, "x" gives 0, 2, 3; an empty text gives just 0.
        std::vector<size_t> at{0};
        for (size_t i = 1; i < s.size(); ++i) {
            const bool lowSurrogate = s[i] >= 0xDC00 && s[i] <= 0xDFFF;
            if (!lowSurrogate && !(types[i] & C3_NONSPACING)) at.push_back(i);
        }
        if (!s.empty()) at.push_back(s.size());
        return at;
    }

    bool HasOwnDirection(std::u16string_view text) const override {
        const std::wstring s = ToWide(text);
        if (s.empty()) return false;
        std::vector<WORD> types(s.size(), 0);
        GetStringTypeW(CT_CTYPE2, s.c_str(), static_cast<int>(s.size()), types.data());
        for (size_t i = 0; i < s.size(); ++i) {
            const wchar_t c = s[i];
            // The embeddings, overrides and isolates change the direction of what follows them.
            if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return true;
            // These classes are single values, not flags like C3_NONSPACING, hence the comparison
            // by equality.
            if (types[i] == C2_RIGHTTOLEFT || types[i] == C2_ARABICNUMBER) return true;
            // Outside the basic plane the table has no entry: the right-to-left blocks there.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
                // For example, D802 DC00 gives 0x10000 + (2 << 10) + 0 = 0x10800, the first code
                // point of the range below.
                const char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
                if (cp >= 0x10800 && cp <= 0x10FFF) return true;
                if (cp >= 0x1E800 && cp <= 0x1EFFF) return true;
            }
        }
        return false;
    }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

}  // namespace

std::wstring ReportBoxText(const ReportParts& report) {
    using vcl::win32::Widen;
    const int maxWidth = MaxQuoteWidth(GetSystemMetrics(SM_CXSCREEN));
    return ToWide(ReportShown(ToU16(Widen(report.before)), ToU16(Widen(report.quote)), ToU16(Widen(report.after)),
                              Win32TextMeasure(), maxWidth));
}

// The split comes before the widening because the offsets count bytes of the narrow message.
std::wstring ReportBoxText(const std::string& message, size_t quoteBegin, size_t quoteEnd) {
    return ReportBoxText(SplitReport(message, quoteBegin, quoteEnd));
}

}  // namespace shell::win32
