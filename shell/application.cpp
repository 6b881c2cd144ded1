/*
 * Holds the state of the one application object and hands the loop, the quit request and the
 * report box to the toolkit's backend. An exception caught by Guard goes through HandleException
 * to ShowException, which splits the message at its quote and shows it under the program's title.
 */
#include "shell/application.h"

#include "platform/rtl.h"

#include <stdexcept>

namespace shell {

TApplication Application;

bool TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    return Backend().Run();
}

void TApplication::Terminate() {
    // Set before the request goes out, because a toolkit's Run may consult it: Qt's skips its loop
    // where the flag is already set.
    terminated_ = true;
    Backend().Quit();
}

std::string TApplication::Title() const { return TitleFromPath(Backend().ProgramPath()); }

void TApplication::ShowException(const std::string& message, size_t quoteBegin, size_t quoteEnd) {
    Backend().ShowReport(mainForm_, Title(), SplitReport(message, quoteBegin, quoteEnd));
}

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(std::runtime_error("Unknown error"));
    }
}

void TApplication::HandleException(const std::exception& error) {
    // Our own errors know where their quote stands, for the report to shorten it or set it apart.
    const auto* own = dynamic_cast<const rtl::Exception*>(&error);
    if (own)
        ShowException(own->Message(), own->QuoteBegin(), own->QuoteEnd());
    else
        ShowException(error.what());
}

void TApplication::Reset() {
    mainForm_ = nullptr;
    terminated_ = false;
}

}  // namespace shell
