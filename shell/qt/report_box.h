#pragma once
// What the report box shows on Qt: the report's text with its quote shortened to the box's font.

#include "shell/report.h"

#include <QFontMetrics>
#include <QString>

#include <cstddef>
#include <string>

namespace shell::qt {

// ReportText of the message, whose quoted text (the bytes from quoteBegin to quoteEnd; none where
// both are 0) is cut in its middle to an ellipsis where it is wider than maxQuoteWidth pixels of
// the font given, and set apart from the sentence where it has a direction of its own.
QString ReportBoxText(const std::string& message, size_t quoteBegin, size_t quoteEnd, const QFontMetrics& metrics,
                      int maxQuoteWidth);
// The same for a report already split around its quote.
QString ReportBoxText(const ReportParts& report, const QFontMetrics& metrics, int maxQuoteWidth);

}  // namespace shell::qt
