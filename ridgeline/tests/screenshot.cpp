// The window after its typical use, as the README shows it: the run's first ridge line.

#include "platform/rtl.h"
#include "ridgeline/window.h"
#include "testsupport/ui.h"

#include <QApplication>

namespace ridgeline {

void ShowTypicalUse(TControlPanel& form) {
    // The client width a desktop frame leaves of the stored outer width.
    QWidget* window = testsupport::Q(&form);
    window->resize(425, window->height());
    QApplication::processEvents();
    rtl::RandSeed() = 0;
    testsupport::Click(form.Button1);
}

}  // namespace ridgeline
