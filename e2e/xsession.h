#pragma once
// A user's session on a private X server, for the end-to-end cases: the processes (processes.h),
// the windows the server tells of (xwindows.h), what the screen shows (screen.h), the user's input
// (input.h) and the clipboard (clipboard.h); every wait for a condition (wait.h).

#include "e2e/clipboard.h"
#include "e2e/input.h"
#include "e2e/processes.h"
#include "e2e/screen.h"
#include "e2e/wait.h"
#include "e2e/xwindows.h"
