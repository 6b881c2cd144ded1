#pragma once
// What a screen reader learns of a program: its accessibility tree read over AT-SPI, the bus
// Orca and the other Linux screen readers use, on a private session bus of the test's own.

#include <string>
#include <vector>

namespace e2e {

// A private session bus with the accessibility bus behind it, accessibility switched on as a
// screen reader switches it on. A program finds it when started with DBUS_SESSION_BUS_ADDRESS
// set to Address(); this process reads their trees through it.
class AccessibilityBus {
public:
    // The one bus of this process, started at the first call (the library opens once).
    static AccessibilityBus& Shared();
    ~AccessibilityBus();
    bool Running() const { return !address_.empty(); }
    const std::string& Address() const { return address_; }
    // Why the bus is not running, where it is not.
    const std::string& Failure() const { return failure_; }

private:
    AccessibilityBus();
    int daemon_ = -1;
    std::string runtimeDir_;
    std::string address_;
    std::string failure_;
};

// One object of a program's accessibility tree, as a screen reader announces it.
struct AccessibleNode {
    int depth = 0;     // 0: the program's window
    std::string role;  // AT-SPI's role name: "frame", "text", "push button", ...
    std::string name;
    std::vector<std::string> labelledBy;  // names of the objects that label it
    std::vector<std::string> columns;     // a table's column names
    std::vector<std::string> states;      // "showing", "focused", ...
};

// The tree under the window named `window` of the process `pid`, window first, in tree order; a
// table's cells are left out. Empty when no such window is announced within the time given.
std::vector<AccessibleNode> AccessibleTree(long pid, const std::string& window, int timeoutMs = 30000);

}  // namespace e2e
