#include "testsupport/golden.h"

#include "platform/qt_bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdlib>

namespace testsupport {

::testing::AssertionResult MatchesGolden(const vcl::TCanvas& canvas, const std::string& relativePath) {
    const QString expectedPath = QString::fromStdString(std::string(GOLDEN_DIR) + "/" + relativePath);
    const QImage actual = vcl::CanvasImage(canvas).copy();
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        QDir().mkpath(QFileInfo(expectedPath).absolutePath());
        if (!actual.save(expectedPath, "PNG")) return ::testing::AssertionFailure() << "cannot write " << relativePath;
        return ::testing::AssertionSuccess() << "recorded " << relativePath;
    }
    QImage expected;
    if (!expected.load(expectedPath)) {
        return ::testing::AssertionFailure() << "no golden image " << relativePath
                                             << "; record it with UPDATE_GOLDEN=1 and look at it before committing";
    }
    expected = expected.convertToFormat(QImage::Format_RGB32);
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure() << relativePath << ": size " << actual.width() << "x" << actual.height()
                                             << ", expected " << expected.width() << "x" << expected.height();
    }
    QImage diff(actual.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y) & 0xFFFFFF;
            const QRgb e = expected.pixel(x, y) & 0xFFFFFF;
            if (a != e) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
                diff.setPixel(x, y, qRgb(255, 0, 0));
            } else if (a != 0xFFFFFF) {
                diff.setPixel(x, y, qRgb(200, 200, 200));
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const QString base = QFileInfo(expectedPath).completeBaseName();
    actual.save(base + ".actual.png", "PNG");
    diff.save(base + ".diff.png", "PNG");
    return ::testing::AssertionFailure()
           << relativePath << ": " << differing << " pixels differ, first at (" << firstX << ", " << firstY
           << "); wrote " << base.toStdString() << ".actual.png and " << base.toStdString() << ".diff.png in "
           << QDir::currentPath().toStdString()
           << " (red: differs). If the change is intended, re-record with UPDATE_GOLDEN=1.";
}

}  // namespace testsupport
