#include "e2e/clipboard.h"
#include "e2e/input.h"
#include "e2e/wait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace e2e {

namespace {

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

// A marker in our own clipboard shows when the program's copy has replaced it.
constexpr char kNoCopyYet[] = "<no copy yet>";

}  // namespace

void Offer(const QString& text) {
    // The server refuses the clipboard to a request stamped before the last owner took it, and the
    // toolkit stamps it with the last time it heard of; so it asks again once it has heard more.
    QClipboard* clipboard = QGuiApplication::clipboard();
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (clipboard->ownsClipboard() && clipboard->text() == text) return true;
            clipboard->setText(text);
            return false;
        },
        10000))
        << "this process did not get the clipboard";
}

std::string WaitForClipboard(const std::string& previous, int timeoutMs) {
    // While the owner changes hands the toolkit may read no text at all for a moment.
    std::string text = previous;
    WaitUntil([&] { return (text = ClipboardText()) != previous && !text.empty(); }, timeoutMs);
    return text;
}

std::string CopyFocused(int timeoutMs) {
    Offer(kNoCopyYet);
    Key("ctrl+c");
    return WaitForClipboard(kNoCopyYet, timeoutMs);
}

std::string CopyField(unsigned long window, QPoint at) {
    Offer(kNoCopyYet);
    Click(window, at);
    Key("ctrl+a");
    Key("ctrl+c");
    return WaitForClipboard(kNoCopyYet);
}

}  // namespace e2e
