#pragma once
// What the report box shows in the browser: the report's text with its quote shortened to the
// box's font, measured by the page (window.js).

#include "shell/report.h"

#include <string>

namespace shell::web {

// The text of the report, split around its quote, as the box shows it, in UTF-16.
std::u16string ReportBoxText(const ReportParts& report, int maxQuoteWidth);

}  // namespace shell::web
