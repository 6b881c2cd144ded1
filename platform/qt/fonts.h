#pragma once
// The font the windows and the surfaces draw with when they name "MS Sans Serif".

#include <QFont>
#include <string>

namespace vcl::qt {

// A font for a font name and height in pixels at the screen's pixels per inch (negative: the
// character height without the internal leading). "MS Sans Serif" has no size below 8 points,
// so heights of 1 to 11 pixels at 96 pixels per inch all give the 8-point size, whose text
// measures 13 pixels there.
QFont PlatformFont(const std::string& name, int height, int screenPpi = 96);

}  // namespace vcl::qt
