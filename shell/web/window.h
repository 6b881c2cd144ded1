#pragma once
// The window behind a form in the browser, for the toolkit (application.cpp).

#include "shell/backend.h"

#include <memory>

namespace shell::web {

std::unique_ptr<NativeWindow> MakeWindow(TForm& form);

}  // namespace shell::web
