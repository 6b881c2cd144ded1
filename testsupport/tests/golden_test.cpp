/*
 * Checks what testsupport::MatchesGolden reports and leaves on disk when a picture does not match
 * its recorded one. Each test passes in a picture that has to fail, keeps the returned result
 * instead of asserting success, then looks for the expected message text and reads back the
 * written files. Those files land in the working directory, which is state of the whole process,
 * so the fixture enters a temporary directory before each test and leaves it afterwards.
 */
#include "testsupport/golden.h"

#include "testsupport/surface.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case runs in a scratch working directory, where a failed comparison leaves its files.
struct GoldenFailure : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(QDir::setCurrent(scratch.path()));
    }
    // Runs before the members are destroyed, so the process has already left the directory when
    // QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(previous); }

    // The recorded picture at relativePath, one pixel changed.
    static QImage Altered(const std::string& relativePath) {
        // A file that cannot be loaded gives a null image, and it stays null through the steps
        // below, so callers have to test isNull().
        QImage image(QStringLiteral(GOLDEN_DIR "/") + QString::fromStdString(relativePath));
        image = image.convertToFormat(QImage::Format_RGB32);
        // The XOR inverts all three colour channels, so the pixel changes whatever it held:
        // 0x000000 becomes 0xFFFFFF.
        image.setPixel(3, 4, image.pixel(3, 4) ^ 0xFFFFFFu);
        return image;
    }

    std::string Path(const char* name) const { return QDir(scratch.path()).absoluteFilePath(name).toStdString(); }

    // Read during construction, before SetUp changes the directory.
    const QString previous = QDir::currentPath();
    QTemporaryDir scratch;
};

}  // namespace

TEST_F(GoldenFailure, TwoImagesOfOneNameEachKeepTheirActualPictureAndDifferences) {
    const QImage sortrace = Altered("sortrace/tests/golden/window.png");
    const QImage trigasket = Altered("trigasket/tests/golden/window.png");
    ASSERT_FALSE(sortrace.isNull());
    ASSERT_FALSE(trigasket.isNull());

    const ::testing::AssertionResult first = testsupport::MatchesGolden(sortrace, "sortrace/tests/golden/window.png");
    const ::testing::AssertionResult second =
        testsupport::MatchesGolden(trigasket, "trigasket/tests/golden/window.png");
    ASSERT_FALSE(first);
    ASSERT_FALSE(second);
    EXPECT_NE(std::string(first.message()).find("1 pixels differ, first at (3, 4)"), std::string::npos)
        << first.message();
    // Checked after both calls, so a second call that wrote over the files of the first would be
    // noticed here.
    for (const auto& [result, name, image] :
         {std::tuple{first, "sortrace", sortrace}, {second, "trigasket", trigasket}}) {
        const std::string actual = Path((std::string(name) + "-window.actual.png").c_str());
        const std::string diff = Path((std::string(name) + "-window.diff.png").c_str());
        EXPECT_NE(std::string(result.message()).find(actual), std::string::npos) << result.message();
        EXPECT_NE(std::string(result.message()).find(diff), std::string::npos) << result.message();
        EXPECT_TRUE(testsupport::SameImage(QImage(QString::fromStdString(actual)), image)) << actual;
        const QImage marked(QString::fromStdString(diff));
        ASSERT_FALSE(marked.isNull()) << diff;
        EXPECT_EQ(testsupport::PixelColor(marked, 3, 4), vcl::RGB(255, 0, 0));
    }
}

TEST_F(GoldenFailure, ASizeMismatchStillWritesTheActualPicture) {
    QImage small(5, 3, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const ::testing::AssertionResult result =
        testsupport::MatchesGolden(small, "trigasket/tests/golden/sierpinski.png");
    ASSERT_FALSE(result);
    const std::string actual = Path("trigasket-sierpinski.actual.png");
    EXPECT_NE(std::string(result.message()).find("size 5x3"), std::string::npos) << result.message();
    EXPECT_NE(std::string(result.message()).find(actual), std::string::npos) << result.message();
    EXPECT_TRUE(testsupport::SameImage(QImage(QString::fromStdString(actual)), small));
}
