#pragma once
// What a screen reader learns of a program: its accessibility tree read over AT-SPI, the bus
// Orca and the other Linux screen readers use, on a private session bus of the test's own.

#include <QProcessEnvironment>
#include <QRect>

#include <map>
#include <optional>
#include <string>
#include <utility>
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

// The environment of a program on the test display whose tree is read over the bus: it finds the
// accessibility bus through the session bus.
QProcessEnvironment ReadableEnvironment(const AccessibilityBus& bus);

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

// How a screen reader asks a field for the piece of its text at an offset.
enum class Boundary { Character, WordStart, WordEnd, SentenceStart, SentenceEnd, LineStart, LineEnd };

// A piece of a field's text and where it starts and ends.
struct TextPiece {
    std::string text;
    int start = -1;
    int end = -1;
};

// A run of a field's text over which its attributes (font, colours) hold, and those attributes.
struct AttributeRun {
    int start = -1;
    int end = -1;
    std::map<std::string, std::string> attributes;
};

// The fields of a program's window, read as a screen reader reads them. Each call over the bus
// gets a second to be answered, far more than a program that is not stuck needs; a call that gets
// no answer in time, or an error, gives nothing, and Failure() says why.
class FieldReader {
public:
    // The fields under the window named `window` of the process `pid`, in tree order; none where
    // the window is not announced within the time given.
    FieldReader(long pid, const std::string& window, int timeoutMs = 30000);
    ~FieldReader();
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    size_t Count() const { return fields_.size(); }
    std::optional<std::string> Text(size_t field);
    std::optional<int> CharacterCount(size_t field);
    std::optional<TextPiece> PieceAt(size_t field, int offset, Boundary boundary);
    std::optional<AttributeRun> RunAt(size_t field, int offset);
    // The piece after the one that holds the offset; empty, with start and end -1, after the last.
    std::optional<TextPiece> PieceAfter(size_t field, int offset, Boundary boundary);
    // The box of the character at the offset, and the field's own, on the screen.
    std::optional<QRect> CharacterBox(size_t field, int offset);
    std::optional<QRect> Box(size_t field);
    // The selection's start and end (the first selection's: a field has one at most).
    std::optional<std::pair<int, int>> Selection(size_t field);
    const std::string& Failure() const { return failure_; }

private:
    std::vector<void*> fields_;  // the library's objects, held with a reference each
    std::string failure_;
};

}  // namespace e2e
