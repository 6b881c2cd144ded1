// Draws each registered program's icon with the programs' own canvas: a small picture of what the
// program shows (its icon.cpp), written as a 64 x 64 PNG per program into the folder given as the
// only argument.

#include "packaging/framed_icons.h"
#include "platform/canvas.h"
#include "platform/qt/bridge.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vcl;

namespace {

// A build that went on without an icon would only fail later, at install: stop here and say why.
void Save(const TCanvas& c, const QString& dir, const char* name) {
    const QString path = dir + "/" + name + ".png";
    if (!CanvasImage(c).save(path, "PNG")) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icons <folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "make_icons: cannot create the folder %s\n", qPrintable(dir));
        return 1;
    }

    icons::DrawEach([&](const TCanvas& canvas, const char* name) { Save(canvas, dir, name); });
    return 0;
}
