#include "shell/report.h"

#include <algorithm>

namespace shell {

std::string ReportText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}

ReportParts SplitReport(const std::string& message, size_t quoteBegin, size_t quoteEnd) {
    std::string report = ReportText(message);
    if (quoteBegin >= quoteEnd || quoteEnd > message.size()) return {std::move(report), {}, {}};
    return {report.substr(0, quoteBegin), report.substr(quoteBegin, quoteEnd - quoteBegin), report.substr(quoteEnd)};
}

int MaxQuoteWidth(int screenWidth) { return std::clamp(screenWidth / 3, 100, 400); }

std::string TitleFromPath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
    }
    return name;
}

namespace {

// A quote longer than twice this (in UTF-16 units) is measured only at its two ends.
constexpr size_t kQuoteEndLength = 256;

bool IsHighSurrogate(char16_t c) { return (c & 0xFC00) == 0xD800; }
bool IsLowSurrogate(char16_t c) { return (c & 0xFC00) == 0xDC00; }

}  // namespace

std::u16string ShortenedQuote(const std::u16string& quote, const TextMeasure& measure, int maxWidth) {
    std::u16string_view head = quote;
    std::u16string_view tail = quote;
    if (quote.size() > 2 * kQuoteEndLength) {
        size_t h = kQuoteEndLength;
        if (IsHighSurrogate(quote[h - 1])) --h;
        size_t t = kQuoteEndLength;
        if (IsLowSurrogate(quote[quote.size() - t])) --t;
        head = head.substr(0, h);
        tail = tail.substr(quote.size() - t);
    } else if (measure.Width(quote) <= maxWidth) {
        return quote;
    }
    const std::vector<size_t> heads = measure.CharacterBoundaries(head);
    const std::vector<size_t> tails = measure.CharacterBoundaries(tail);
    const size_t tailStart = quote.size() - tail.size();
    // n characters from each end, which may not overlap.
    auto fits = [&](size_t n) {
        return n < heads.size() && n < tails.size() && heads[n] <= tailStart + tails[tails.size() - 1 - n];
    };
    auto shortened = [&](size_t n) {
        return std::u16string(head.substr(0, heads[n])) + u'\u2026' +
               std::u16string(tail.substr(tails[tails.size() - 1 - n]));
    };
    size_t low = 0;  // the ellipsis alone always stands
    size_t high = std::min(heads.size(), tails.size());
    while (low + 1 < high) {
        const size_t mid = (low + high) / 2;
        if (fits(mid) && measure.Width(shortened(mid)) <= maxWidth)
            low = mid;
        else
            high = mid;
    }
    return shortened(low);
}

std::u16string ReportShown(const std::u16string& before, const std::u16string& quote, const std::u16string& after,
                           const TextMeasure& measure, int maxQuoteWidth) {
    std::u16string text;
    if (quote.empty()) {
        text = before + after;
    } else {
        std::u16string shown = ShortenedQuote(quote, measure, maxQuoteWidth);
        if (measure.HasOwnDirection(shown)) {
            // The quote in an isolate of its own direction; the sentence starts with a
            // left-to-right mark, so nothing in the quote decides the sentence's direction.
            text = u'\u200e' + before + u'\u2068' + shown + u'\u2069' + after;
        } else {
            text = before + shown + after;
        }
    }
    // A NUL in a quoted text would end the message early in most text APIs; show it as a blank.
    std::replace(text.begin(), text.end(), u'\0', u' ');
    return text;
}

}  // namespace shell
