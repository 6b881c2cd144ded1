// Pictures of the six windows after their typical action, for the README: `make screenshots`
// writes <program>.png into the folder given as the only argument.

#include "testsupport/ui.h"

#include "bangcalc/window.h"
#include "gcdlcm/window.h"
#include "inkpour/window.h"
#include "platform/rtl.h"
#include "ridgeline/window.h"
#include "sortrace/window.h"
#include "trigasket/window.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

using testsupport::Q;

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
    ok &= Save<sortrace::TForm1>(dir, "sortrace", [](sortrace::TForm1& f) {
        testsupport::Click(f.Button1);
        testsupport::Click(f.Button2);
        testsupport::Click(f.Button4);
    });
    ok &= Save<inkpour::TForm1>(dir, "inkpour", [](inkpour::TForm1& f) {
        for (auto [x, y] :
             {std::pair{40, 30}, {220, 20}, {300, 140}, {180, 200}, {260, 320}, {60, 280}, {110, 150}, {40, 30}})
            QTest::mouseClick(Q(f.Image1), Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseClick(Q(f.Image1), Qt::RightButton, {}, QPoint(150, 120));
    });
    ok &= Save<trigasket::TControlPanel>(dir, "trigasket",
                                         [](trigasket::TControlPanel& f) { testsupport::Click(f.Button1); });
    ok &= Save<ridgeline::TControlPanel>(dir, "ridgeline", [](ridgeline::TControlPanel& f) {
        // The client width a desktop frame leaves of the stored outer width.
        Q(&f)->resize(425, Q(&f)->height());
        QApplication::processEvents();
        rtl::RandSeed() = 0;
        testsupport::Click(f.Button1);
    });
    ok &= Save<gcdlcm::TForm1>(dir, "gcdlcm", [](gcdlcm::TForm1& f) { testsupport::Click(f.Button1); });
    ok &= Save<bangcalc::TForm1>(dir, "bangcalc", [](bangcalc::TForm1& f) {
        Q(f.EditN)->setFocus();
        Q(f.EditN)->selectAll();
        QTest::keyClicks(Q(f.EditN), "10");
    });
    return ok ? 0 : 1;
}
