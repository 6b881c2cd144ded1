#include "testsupport/golden.h"

#include "platform/qt_bridge.h"
#include "testsupport/surface.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace testsupport {

::testing::AssertionResult MatchesGolden(const QImage& image, const std::string& relativePath) {
    const QString expectedPath = QString::fromStdString(std::string(GOLDEN_DIR) + "/" + relativePath);
    const QImage actual = image.convertToFormat(QImage::Format_RGB32);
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
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure() << relativePath << ": size " << actual.width() << "x" << actual.height()
                                             << ", expected " << expected.width() << "x" << expected.height();
    }
    const ImageDifference d = Compare(actual, expected);
    if (d.count == 0) return ::testing::AssertionSuccess();
    const QString base = QFileInfo(expectedPath).completeBaseName();
    actual.save(base + ".actual.png", "PNG");
    d.marked.save(base + ".diff.png", "PNG");
    return ::testing::AssertionFailure()
           << relativePath << ": " << d.count << " pixels differ, first at (" << d.first.x() << ", " << d.first.y()
           << "); wrote " << base.toStdString() << ".actual.png and " << base.toStdString() << ".diff.png in "
           << QDir::currentPath().toStdString()
           << " (red: differs). If the change is intended, re-record with UPDATE_GOLDEN=1.";
}

::testing::AssertionResult MatchesGolden(const vcl::TCanvas& canvas, const std::string& relativePath) {
    return MatchesGolden(vcl::CanvasImage(canvas), relativePath);
}

}  // namespace testsupport
