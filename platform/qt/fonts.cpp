#include "platform/qt/fonts.h"

#include "platform/canvas.h"

#include <cstdlib>

namespace vcl::qt {

QFont PlatformFont(const std::string& name, int height, int screenPpi) {
    // DejaVu Sans at 11 pixels measures 13 pixels of text height: the text height the layout
    // tables are measured in for the 8-point size.
    const int smallest = FontHeightAt(11, 96, screenPpi);
    int pixels = std::abs(height);
    if ((name == "MS Sans Serif" && pixels < smallest) || pixels == 0) pixels = smallest;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace vcl::qt
