#pragma once
// Where the programs' own types meet Qt's: texts, colours and the drawing surface.

#include "platform/canvas.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <string_view>

namespace vcl::qt {

inline QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

inline QColor ToQColor(TColor color) {
    const TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The surface as an image, without a copy: valid while the canvas lives and keeps its size.
inline QImage CanvasImage(const TCanvas& canvas) {
    return QImage(reinterpret_cast<const uchar*>(canvas.Bits()), canvas.Width(), canvas.Height(), canvas.Width() * 4,
                  QImage::Format_RGB32);
}

}  // namespace vcl::qt
