// Pictures of the registered programs' windows after their typical use (each program's
// tests/screenshot.cpp), for the README and the teacher's guide, and the guide's pictures of the
// recursion that programs draw with their cores (tests/guide_pictures.cpp): `make screenshots`
// writes them as PNG files into the folder given as the only argument.

#include "platform/qt/bridge.h"
#include "suite/programs.h"
#include "testsupport/ui.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace {

// Opens a window of class F, lets act drive it, and saves what it then shows as dir/name.png.
template <class F>
bool Save(const QString& dir, const char* name, const std::function<void(F&)>& act) {
    F* form = nullptr;
    const auto owner = testsupport::OpenWindow(form);
    act(*form);
    QApplication::processEvents();
    const bool saved = testsupport::Shown(form).save(dir + "/" + name + ".png", "PNG");
    if (!saved) std::fprintf(stderr, "cannot write %s/%s.png\n", qPrintable(dir), name);
    shell::Application.Reset();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    bool ok = true;
#define SAVE(name, Class, binary) ok &= Save<Class>(dir, #name, [](Class& form) { name::ShowTypicalUse(form); });
    SUITE_PROGRAMS(SAVE)
#undef SAVE
    const GuidePictureSaver saveCanvas = [&](const std::string& name, const vcl::TCanvas& canvas) {
        const QString path = dir + "/" + QString::fromStdString(name) + ".png";
        if (vcl::qt::CanvasImage(canvas).save(path, "PNG")) return;
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ok = false;
    };
#define DRAW(name, Class, binary) name::DrawGuidePictures(saveCanvas);
    SUITE_PROGRAMS(DRAW)
#undef DRAW
    return ok ? 0 : 1;
}
