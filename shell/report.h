#pragma once
// The text of the report of an error that escapes a handler, and the program's default title.
// The rules are the same for every toolkit; what a toolkit knows of fonts and scripts (a text's
// width, where its characters end, whether it has a direction of its own) it hands in.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The report's text: the message, with a full stop added where its last character comes after
// "." in the character table (a letter, a digit, "?" or ":").
std::string ReportText(const std::string& message);

// The report's text (ReportText of the message) split around its quote: the bytes from quoteBegin
// to quoteEnd, where they lie in the message; none where both are 0.
struct ReportParts {
    std::string before;
    std::string quote;
    std::string after;
};
ReportParts SplitReport(const std::string& message, size_t quoteBegin, size_t quoteEnd);

// The widest a quote is shown in a report box on a screen this wide: a third of it, so that the
// box with its icon and the rest of the sentence fits on the screen, within 100 to 400 pixels.
int MaxQuoteWidth(int screenWidth);

// The default title: the program file's name without its directory and without everything from
// its first full stop, every letter after the first in lower case.
std::string TitleFromPath(const std::string& path);

// What the report box's toolkit knows of texts, in UTF-16.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The width of the text in the box's font, in pixels.
    virtual int Width(std::u16string_view text) const = 0;
    // The positions between whole characters of the text, from 0 to its length.
    virtual std::vector<size_t> CharacterBoundaries(std::u16string_view text) const = 0;
    // Whether the text holds a right-to-left letter or digit, or a mark that changes direction.
    virtual bool HasOwnDirection(std::u16string_view text) const = 0;
};

// The quote as it fits into maxWidth: whole, or as many whole characters of its start and of its
// end as fit, equally many of each, around an ellipsis. A quote of more than 512 units is
// measured only at its two ends, so that even a text of megabytes is shortened at once.
std::u16string ShortenedQuote(const std::u16string& quote, const TextMeasure& measure, int maxWidth);

// What the report box shows, given the report's text (ReportText of the message) in three parts:
// before the quote, the quote, after it. The quote is shortened to maxQuoteWidth and set apart
// from the sentence where it has a direction of its own, so the sentence reads left to right
// whatever script the quote is in. A NUL shows as a blank.
std::u16string ReportShown(const std::u16string& before, const std::u16string& quote, const std::u16string& after,
                           const TextMeasure& measure, int maxQuoteWidth);

}  // namespace shell
