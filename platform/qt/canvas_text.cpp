// Text on the drawing surface. Glyph shapes come from Qt's font engine, with smoothing turned off,
// and every glyph pixel is then set to exactly the font colour, so text on the surface holds no
// blended colours.

#include "platform/canvas.h"
#include "platform/qt/fonts.h"
#include "platform/qt/bridge.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

namespace vcl {

namespace {

// The points at 96 pixels per inch, then scaled to the screen's resolution as the window's font is.
QFont SurfaceFont(const TFont& font) {
    return PlatformFont(font.Name, -((font.Size * 96 + 36) / 72), font.PixelsPerInch);
}

}  // namespace

TSize TCanvas::TextExtent(std::string_view text) const {
    const QFontMetrics metrics(SurfaceFont(Font));
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

void TCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    const QFont font = SurfaceFont(Font);
    const QFontMetrics metrics(font);
    const QString s = ToQString(text);
    const int w = metrics.horizontalAdvance(s);
    const int h = metrics.height();
    penPos_ = {static_cast<int32_t>(std::min<int64_t>(int64_t{x} + w, INT32_MAX)), y};
    if (w <= 0 || h <= 0) return;

    QImage glyphs(w, h, QImage::Format_Grayscale8);
    glyphs.fill(255);
    {
        QPainter p(&glyphs);
        p.setFont(font);
        p.setPen(Qt::black);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.drawText(0, metrics.ascent(), s);
    }
    const uint32_t ink = ColorToWord(Font.Color);
    const uint32_t box = ColorToWord(Brush.Color);
    for (int gy = 0; gy < h; ++gy) {
        const int64_t sy = int64_t{y} + gy;
        if (sy < 0 || sy >= height_) continue;
        const uchar* row = glyphs.constScanLine(gy);
        for (int gx = 0; gx < w; ++gx) {
            const int64_t sx = int64_t{x} + gx;
            if (sx < 0 || sx >= width_) continue;
            Put(static_cast<int32_t>(sx), static_cast<int32_t>(sy), row[gx] < 128 ? ink : box);
        }
    }
    Touch();
    if (onText_) onText_(text);
}

}  // namespace vcl
