// The surface's text on Qt: glyph shapes from Qt's font engine, with smoothing turned off.

#include "platform/backend.h"
#include "platform/qt/bridge.h"
#include "platform/qt/fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

namespace vcl {

namespace qt {

namespace {

// The points at 96 pixels per inch, then scaled to the screen's resolution as the window's font is.
QFont SurfaceFont(const TFont& font) {
    return PlatformFont(font.Name, FontHeightAt(-((font.Size * 96 + 36) / 72), 96, font.PixelsPerInch),
                        font.PixelsPerInch);
}

class QtPlatform final : public NativePlatform {
public:
    GlyphMask RasterizeText(const TFont& font, std::string_view text) const override {
        const QFont qfont = SurfaceFont(font);
        const QFontMetrics metrics(qfont);
        const QString s = ToQString(text);
        GlyphMask mask{metrics.horizontalAdvance(s), metrics.height(), {}};
        if (mask.width <= 0 || mask.height <= 0) return mask;
        QImage glyphs(mask.width, mask.height, QImage::Format_Grayscale8);
        // Drawn black on white, as on paper; a glyph pixel is a dark one.
        glyphs.fill(255);
        {
            QPainter p(&glyphs);
            p.setFont(qfont);
            p.setPen(Qt::black);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.drawText(0, metrics.ascent(), s);
        }
        mask.coverage.resize(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
        for (int y = 0; y < mask.height; ++y) {
            const uchar* row = glyphs.constScanLine(y);
            uint8_t* out = mask.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(mask.width);
            for (int x = 0; x < mask.width; ++x) out[x] = static_cast<uint8_t>(255 - row[x]);
        }
        return mask;
    }
};

}  // namespace

}  // namespace qt

NativePlatform& Backend() {
    static qt::QtPlatform platform;
    return platform;
}

}  // namespace vcl
