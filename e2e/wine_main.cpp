// The end-to-end cases that apply to Windows, run against the Windows build's programs under Wine:
// on a private X server, in a Wine prefix of this process's own. WINDOWS_BUILD names the Windows
// build's folder (`make test-windows` sets it).

#include "e2e/clipboard.h"
#include "e2e/processes.h"
#include "e2e/wine.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

e2e::XServer* e2e::Server = nullptr;

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QByteArray build = qgetenv(e2e::kWindowsBuildVariable);
    if (build.isEmpty()) {
        std::fprintf(stderr, "%s is not set: name the folder of the Windows build (make test-windows does)\n",
                     e2e::kWindowsBuildVariable);
        return 1;
    }
    e2e::XServer server;
    if (!server.Running()) {
        std::fprintf(stderr, "could not start Xvfb (install the xvfb package)\n");
        return 1;
    }
    e2e::Server = &server;
    // Each test process that runs beside others (a shard) has a prefix, and so a Wine server, of
    // its own.
    const QByteArray shard = qgetenv("GTEST_SHARD_INDEX");
    e2e::WineSession wine(QString::fromLocal8Bit(build), "shard" + (shard.isEmpty() ? "0" : shard) + "-96dpi", 96);
    if (!wine.Failure().empty()) {
        std::fprintf(stderr, "no Wine prefix: %s\n", wine.Failure().c_str());
        return 1;
    }
    e2e::Wine = &wine;
    e2e::copySeen = e2e::CopySeen::ByNewOwner;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
