// The main of the tests that draw on a surface without a window: a QGuiApplication on the
// offscreen platform gives the canvas's text its fonts; no widget can be made here.

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The offscreen platform, unless the caller chose one.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
