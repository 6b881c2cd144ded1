#pragma once
// What the report box shows on Win32: the report's text with its quote shortened to the message
// box's font.

#include "shell/report.h"

#include <cstddef>
#include <string>

namespace shell::win32 {

// ReportText of the message, whose quoted text (the bytes from quoteBegin to quoteEnd; none where
// both are 0) is cut in its middle to an ellipsis where it is wider than a third of the screen in
// the message box's font, and set apart from the sentence where it has a direction of its own.
std::wstring ReportBoxText(const std::string& message, size_t quoteBegin, size_t quoteEnd);
// The same for a report already split around its quote.
std::wstring ReportBoxText(const ReportParts& report);

}  // namespace shell::win32
