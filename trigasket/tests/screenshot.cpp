// The window after its typical use, as the README shows it: the figure drawn.

#include "testsupport/ui.h"
#include "trigasket/window.h"

namespace trigasket {

void ShowTypicalUse(TControlPanel& form) { testsupport::Click(form.Button1); }

}  // namespace trigasket
