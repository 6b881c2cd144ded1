// The end-to-end tests run on their own X server, with this process as one more X client: it
// reads the screen and the clipboard the way a user's tools do.

#include "e2e/processes.h"
#include "e2e/started.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

e2e::XServer* e2e::Server = nullptr;

// The cases of every build run here with this build's own programs.
std::vector<const e2e::Launcher*> e2e::Launchers() { return {&ThisBuild()}; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    e2e::XServer server;
    if (!server.Running()) {
        std::fprintf(stderr, "could not start Xvfb (install the xvfb package)\n");
        return 1;
    }
    e2e::Server = &server;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
