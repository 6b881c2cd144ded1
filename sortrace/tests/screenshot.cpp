// The window after its typical use, as the README shows it: a sequence generated and sorted both
// ways.

#include "sortrace/window.h"
#include "testsupport/ui.h"

namespace sortrace {

void ShowTypicalUse(TForm1& form) {
    testsupport::Click(form.Button1);
    testsupport::Click(form.Button2);
    testsupport::Click(form.Button4);
}

}  // namespace sortrace
