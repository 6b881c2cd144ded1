// Draws each registered program's icon with the programs' own canvas: a small picture of what the
// program shows (its icon.cpp), drawn at each size given (the desktops' icon theme's, hicolor) and
// written as <folder>/<size>x<size>/<program>.png.

#include "packaging/framed_icons.h"
#include "platform/canvas.h"
#include "platform/qt/bridge.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// A build that went on without an icon would only fail later, at install: stop here and say why.
void Save(const TCanvas& c, const QString& dir, const char* name) {
    const QString folder = QString("%1/%2x%2").arg(dir).arg(c.Width());
    const QString path = folder + "/" + name + ".png";
    if (!QDir().mkpath(folder) || !qt::CanvasImage(c).save(path, "PNG")) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty() || std::find(sizes.begin(), sizes.end(), 0) != sizes.end()) {
        std::fprintf(stderr, "usage: make_icons <folder> <size>...\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    icons::DrawEach(sizes, [&](const char* name, const std::vector<TCanvas>& pictures) {
        for (const TCanvas& picture : pictures) Save(picture, dir, name);
    });
    return 0;
}
