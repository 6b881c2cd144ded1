#include "platform/qt/fonts.h"

#include <cstdlib>

namespace vcl::qt {

QFont PlatformFont(const std::string& name, int height, int screenPpi) {
    // DejaVu Sans at 11 pixels measures 13 pixels of text height: the text height the layout
    // tables are measured in for the 8-point size.
    int pixels = std::abs(height);
    if (name == "MS Sans Serif" && pixels < 11) pixels = 11;
    if (pixels == 0) pixels = 11;
    pixels = (pixels * screenPpi + 48) / 96;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace vcl::qt
