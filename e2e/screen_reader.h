#pragma once
// Orca, the screen reader GNOME ships, reading the programs on the test display over the private
// accessibility bus. It says nothing aloud: what it would say it writes to its speech log, which
// this process reads as it comes.

#include "e2e/atspi.h"

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

class ScreenReader {
public:
    // Starts Orca and waits until it has said that it is on.
    explicit ScreenReader(const AccessibilityBus& bus);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool Running() const { return failure_.empty(); }
    // Why it does not run, where it does not.
    const std::string& Failure() const { return failure_; }

    // All it has said so far, one utterance an item ("b= text.", "24 selected.", "tab ").
    const std::vector<std::string>& Said();
    // Waits until what it has said holds the condition; false when it did not within the time.
    bool WaitUntilSaid(const std::function<bool(const std::vector<std::string>&)>& condition, int timeoutMs = 30000);

private:
    QTemporaryDir home_;
    int log_ = -1;
    long pid_ = -1;
    std::string pending_;  // the log's last line, while it is not whole
    std::vector<std::string> said_;
    std::string failure_;
};

}  // namespace e2e
