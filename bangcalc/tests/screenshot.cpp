// The window after its typical use, as the README shows it: 10 typed over the stored n.

#include "bangcalc/window.h"
#include "testsupport/ui.h"

#include <QTest>

namespace bangcalc {

void ShowTypicalUse(TForm1& form) {
    QLineEdit* n = testsupport::Q(form.EditN);
    n->setFocus();
    n->selectAll();
    QTest::keyClicks(n, "10");
}

}  // namespace bangcalc
