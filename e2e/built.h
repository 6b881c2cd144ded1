#pragma once
// The programs this build made: each one's name, where its binary is, and its window's layout
// table, for the cases that go through all of them.

#include "shell/layout.h"

#include <QString>

#include <string>
#include <vector>

#ifdef APP_SORTRACE
#include "sortrace/window.h"
#endif
#ifdef APP_INKPOUR
#include "inkpour/window.h"
#endif
#ifdef APP_TRIGASKET
#include "trigasket/window.h"
#endif
#ifdef APP_RIDGELINE
#include "ridgeline/window.h"
#endif
#ifdef APP_GCDLCM
#include "gcdlcm/window.h"
#endif
#ifdef APP_BANGCALC
#include "bangcalc/window.h"
#endif

namespace e2e {

struct BuiltProgram {
    std::string name;
    QString path;
    const shell::LayoutTable& layout;
};

inline std::vector<BuiltProgram> BuiltPrograms() {
    std::vector<BuiltProgram> programs;
#ifdef APP_SORTRACE
    programs.push_back({"sortrace", APP_SORTRACE, sortrace::TForm1::Layout()});
#endif
#ifdef APP_INKPOUR
    programs.push_back({"inkpour", APP_INKPOUR, inkpour::TForm1::Layout()});
#endif
#ifdef APP_TRIGASKET
    programs.push_back({"trigasket", APP_TRIGASKET, trigasket::TControlPanel::Layout()});
#endif
#ifdef APP_RIDGELINE
    programs.push_back({"ridgeline", APP_RIDGELINE, ridgeline::TControlPanel::Layout()});
#endif
#ifdef APP_GCDLCM
    programs.push_back({"gcdlcm", APP_GCDLCM, gcdlcm::TForm1::Layout()});
#endif
#ifdef APP_BANGCALC
    programs.push_back({"bangcalc", APP_BANGCALC, bangcalc::TForm1::Layout()});
#endif
    return programs;
}

}  // namespace e2e
