#pragma once
// The window behind a form in the browser, for the toolkit (application.cpp).

#include "shell/backend.h"

#include <memory>

namespace shell::web {

std::unique_ptr<NativeWindow> MakeWindow(TForm& form);
// The number by which the page knows the form's window (window.js), for the window tests' driver.
int WindowNumber(const TForm& form);

}  // namespace shell::web
