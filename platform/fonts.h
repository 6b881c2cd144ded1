#pragma once
// The font that stands in for the windows' and the surfaces' "MS Sans Serif".

#include <QFont>
#include <string>

namespace vcl {

// A font for a VCL font name and height in pixels (negative: the character height without the
// internal leading). "MS Sans Serif" has no size below 8 points, so heights -1 to -11 all give
// the 8-point size, whose text measures 13 pixels at 96 pixels per inch.
QFont PlatformFont(const std::string& name, int height, int screenPpi = 96);

}  // namespace vcl
