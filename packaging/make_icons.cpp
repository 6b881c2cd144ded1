// Draws each program's icon with the programs' own canvas: a small picture of what the program
// shows, written as a 64 x 64 PNG per program into the folder given as the only argument.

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

void Frame(TCanvas& c) {
    c.Pen.Color = RGB(90, 90, 90);
    c.Brush.Color = clWhite;
    c.Rectangle(0, 0, 64, 64);
    c.Pen.Color = clBlack;
}

void Gasket(TCanvas& c, int x1, int y1, int x2, int y2, int x3, int y3, int depth) {
    if (depth == 0) {
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
        c.LineTo(x3, y3);
        c.LineTo(x1, y1);
        c.FloodFill((x1 + x2 + x3) / 3, (y1 + y2 + y3) / 3, clBlack, fsBorder);
        return;
    }
    const int ax = (x1 + x2) / 2, ay = (y1 + y2) / 2, bx = (x2 + x3) / 2, by = (y2 + y3) / 2;
    const int cx = (x1 + x3) / 2, cy = (y1 + y3) / 2;
    Gasket(c, x1, y1, ax, ay, cx, cy, depth - 1);
    Gasket(c, ax, ay, x2, y2, bx, by, depth - 1);
    Gasket(c, cx, cy, bx, by, x3, y3, depth - 1);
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

    TCanvas sort(64, 64);
    Frame(sort);
    for (int i = 0; i < 12; ++i) {  // bars in rising order
        sort.Brush.Color = i % 2 ? RGB(60, 90, 160) : RGB(90, 130, 210);
        sort.Rectangle(6 + i * 4, 56 - i * 4, 10 + i * 4, 58);
    }
    Save(sort, dir, "sortrace");

    TCanvas ink(64, 64);
    Frame(ink);
    ink.MoveTo(10, 14);
    ink.LineTo(50, 8);
    ink.LineTo(54, 50);
    ink.LineTo(14, 54);
    ink.LineTo(10, 14);
    ink.Brush.Color = RGB(150, 150, 150);
    ink.FloodFill(30, 30, clBlack, fsBorder);
    Save(ink, dir, "inkpour");

    TCanvas tri(64, 64);
    Frame(tri);
    tri.Brush.Color = clBlack;
    Gasket(tri, 4, 6, 60, 6, 32, 54, 3);
    Save(tri, dir, "trigasket");

    TCanvas ridge(64, 64);
    Frame(ridge);
    const int ys[] = {40, 30, 34, 18, 26, 12, 22, 30, 20, 28, 36, 32, 44};
    ridge.MoveTo(2, ys[0]);
    for (int i = 1; i < 13; ++i) ridge.LineTo(2 + i * 5, ys[i]);
    Save(ridge, dir, "ridgeline");

    TCanvas gcd(64, 64);
    Frame(gcd);
    gcd.TextOut(8, 14, "D(a,b)");
    gcd.TextOut(8, 34, "n(a,b)");
    Save(gcd, dir, "gcdlcm");

    TCanvas bang(64, 64);
    Frame(bang);
    bang.Font.Size = 16;
    bang.TextOut(16, 18, "n!");
    Save(bang, dir, "bangcalc");
    return 0;
}
