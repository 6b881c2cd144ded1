#include "shell/application.h"

#include <stdexcept>

namespace shell {

TApplication Application;

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(std::runtime_error("Unknown error"));
    }
}

void TApplication::Reset() {
    mainForm_ = nullptr;
    terminated_ = false;
}

}  // namespace shell
