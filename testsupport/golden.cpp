/*
 * Decides whether a picture equals its stored PNG and leaves files to look at when it does not.
 * The canvas overload only converts and forwards, so both forms share one path. UPDATE_GOLDEN is
 * read on each call: recording returns before any comparison, otherwise the stored image is loaded
 * and compared, and a difference is written out while the failure message grows piece by piece.
 */
#include "testsupport/golden.h"

#include "platform/qt/bridge.h"
#include "testsupport/surface.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace testsupport {

namespace {

// The stem of the files a failed comparison leaves: the image's path without the golden folder
// and the extension, folders joined by '-' ("sortrace/tests/golden/window.png" gives
// "sortrace-window"), so the outputs of two images of one name stay apart.
QString EvidenceStem(const std::string& relativePath) {
    QString stem = QString::fromStdString(relativePath);
    stem.remove(QStringLiteral("tests/golden/"));
    if (stem.endsWith(QStringLiteral(".png"))) stem.chop(4);
    return stem.replace(QLatin1Char('/'), QLatin1Char('-'));
}

}  // namespace

::testing::AssertionResult MatchesGolden(const QImage& image, const std::string& relativePath) {
    const QString expectedPath = QStringLiteral(GOLDEN_DIR "/") + QString::fromStdString(relativePath);
    // One pixel format serves both branches, so a recorded file and a later comparison start from
    // the same opaque pixels, whatever format the caller drew in.
    const QImage actual = image.convertToFormat(QImage::Format_RGB32);
    const char* update = std::getenv("UPDATE_GOLDEN");
    // Recording needs exactly "1"; UPDATE_GOLDEN=0 or any other value still compares.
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
    // Kept apart from the count because it also chooses the evidence below: a first position and a
    // marked picture exist only for images of equal size.
    const bool sameSize = expected.size() == actual.size();
    const ImageDifference d = Compare(actual, expected);
    if (sameSize && d.count == 0) return ::testing::AssertionSuccess();

    // The evidence: the actual picture always, and where the sizes agree the marked differences.
    const QString stem = QDir::current().absoluteFilePath(EvidenceStem(relativePath));
    // The stem is already absolute, so the message gives a path that opens from anywhere: run in
    // /work, the window image leaves /work/sortrace-window.actual.png.
    const QString actualPath = stem + QStringLiteral(".actual.png");
    const QString diffPath = stem + QStringLiteral(".diff.png");
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << relativePath << ": ";
    if (sameSize) {
        failure << d.count << " pixels differ, first at (" << d.first.x() << ", " << d.first.y() << ")";
    } else {
        failure << "size " << actual.width() << "x" << actual.height() << ", expected " << expected.width() << "x"
                << expected.height();
    }
    // A file that cannot be written only changes the message; the result is a failure either way.
    if (actual.save(actualPath, "PNG")) {
        failure << "; actual picture: " << actualPath.toStdString();
    } else {
        failure << "; cannot write " << actualPath.toStdString();
    }
    if (sameSize) {
        if (d.marked.save(diffPath, "PNG")) {
            failure << "; differences (red): " << diffPath.toStdString();
        } else {
            failure << "; cannot write " << diffPath.toStdString();
        }
    }
    return failure << ". If the change is intended, re-record with UPDATE_GOLDEN=1.";
}

::testing::AssertionResult MatchesGolden(const vcl::TCanvas& canvas, const std::string& relativePath) {
    return MatchesGolden(vcl::qt::CanvasImage(canvas), relativePath);
}

}  // namespace testsupport
