#pragma once
// The Win32 driver's own steps, for the Windows-only cases that ask the system what no other has.

#include "platform/win32/bridge.h"

#include <chrono>
#include <functional>

namespace testsupport::win32 {

// Takes messages as the program's loop does until the condition holds; false where it does not
// within the time given.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace testsupport::win32
