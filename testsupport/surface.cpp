/*
 * Compares images pixel by pixel and reads or counts their colours. Compare does the scanning, and
 * SameImage turns its result into a test message, using PixelColor for the two colours at the
 * first difference. Compare and CountColor first bring images to one 32-bit format through Plain,
 * so that rows can be read directly as QRgb words.
 */
#include "testsupport/surface.h"

#include "platform/qt/bridge.h"

#include <ios>

namespace testsupport {

namespace {

QImage Plain(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

}  // namespace

ImageDifference Compare(const QImage& actual, const QImage& expected) {
    ImageDifference d;
    if (actual.size() != expected.size()) {
        // The count is the whole expected area, while first stays (-1, -1) and marked stays null,
        // so callers test the sizes before using either.
        d.count = static_cast<long>(expected.width()) * expected.height();
        return d;
    }
    const QImage a = Plain(actual);
    const QImage e = Plain(expected);
    d.marked = QImage(a.size(), QImage::Format_RGB32);
    d.marked.fill(Qt::white);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ar = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* er = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The top byte carries no colour in this format, so it is masked off: 0xFF102030 and
            // 0x00102030 count as equal.
            const QRgb ap = ar[x] & 0xFFFFFFu;
            if (ap != (er[x] & 0xFFFFFFu)) {
                // The old count is tested, so only the first hit in row order sets the point.
                if (d.count++ == 0) d.first = QPoint(x, y);
                d.marked.setPixel(x, y, qRgb(255, 0, 0));
            } else if (ap != 0xFFFFFFu) {
                d.marked.setPixel(x, y, qRgb(200, 200, 200));
            }
        }
    }
    return d;
}

::testing::AssertionResult SameImage(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                             << expected.width() << "x" << expected.height();
    }
    const ImageDifference d = Compare(actual, expected);
    if (d.count == 0) return ::testing::AssertionSuccess();
    const int x = d.first.x(), y = d.first.y();
    // The hex switch comes after the count and coordinates, which stay decimal.
    return ::testing::AssertionFailure() << d.count << " pixels differ, first at (" << x << ", " << y
                                         << "): " << std::hex << PixelColor(actual, x, y) << " instead of "
                                         << PixelColor(expected, x, y);
}

vcl::TColor PixelColor(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    // Reorders the channels: the QRgb 0xFF102030 becomes 0x302010. The point must lie inside the
    // image.
    return vcl::RGB(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
}

long CountColor(const QImage& image, vcl::TColor color) {
    const QImage plain = Plain(image);
    // The wanted colour is converted once to the layout of the rows, so the loop compares plain
    // words.
    const QRgb want = vcl::ColorToWord(color) & 0xFFFFFFu;
    long n = 0;
    for (int y = 0; y < plain.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        for (int x = 0; x < plain.width(); ++x) n += (row[x] & 0xFFFFFFu) == want;
    }
    return n;
}

}  // namespace testsupport
