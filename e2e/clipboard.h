#pragma once
// The clipboard, as a user copies from a program into another one and pastes text from elsewhere.
// This process is the other program: it offers text and reads what a program copied.

#include <QPoint>
#include <QString>

#include <optional>
#include <string>

namespace e2e {

// How a program's copy is told from what the clipboard held before: by a marker this process
// offers first, which a Qt program's copy replaces at once; or by the clipboard's new owner, which
// the X server announces after the copy. Programs under Wine need the second: Wine takes in what
// another client offers a moment later, and its late import of the marker can replace the copy.
enum class CopySeen { ByMarker, ByNewOwner };
extern CopySeen copySeen;

// Puts text on the clipboard, as a copy in another program does; returns once this process owns
// the clipboard.
void Offer(const QString& text);
// Waits until the clipboard holds text other than `previous` (a copy made in a program) and
// reads it; what it read last where none came in time. A program under load may take long to
// answer for a long text: the time limit only decides when a case fails.
std::string WaitForClipboard(const std::string& previous, int timeoutMs = 60000);
// What the focused control of the program copies with Ctrl+C.
std::string CopyFocused(int timeoutMs = 60000);
// Selects the whole text of the field under the point, copies it and reads the clipboard.
std::string CopyField(unsigned long window, QPoint at);
inline std::string CopyField(unsigned long window, int x, int y) { return CopyField(window, QPoint(x, y)); }

// A clipboard manager, as desktops run one, on a connection of its own: it holds the
// CLIPBOARD_MANAGER selection, and when a program that owns the clipboard ends and asks it to save
// the clipboard (SAVE_TARGETS), it reads the clipboard's text before it answers, so that the text
// outlives the program.
class ClipboardManager {
public:
    ClipboardManager();
    ~ClipboardManager();
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;

    // Whether it holds the selection.
    bool Running() const;
    // Answers the requests that have come; true once a program has asked it to save the clipboard.
    bool Serve();
    // The text it saved; nothing where no program asked, or the clipboard gave none in time.
    const std::optional<std::string>& Saved() const { return saved_; }

private:
    struct _XDisplay* display_;
    unsigned long window_ = 0;
    unsigned long manager_ = 0, saveTargets_ = 0;
    bool asked_ = false;
    std::optional<std::string> saved_;
};

}  // namespace e2e
