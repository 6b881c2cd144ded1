// The window after its typical use, as the README shows it: the stored pair computed.

#include "gcdlcm/window.h"
#include "testsupport/ui.h"

namespace gcdlcm {

void ShowTypicalUse(TForm1& form) { testsupport::Click(form.Button1); }

}  // namespace gcdlcm
