#pragma once
// The window managers of the common Linux desktops on the test display: KDE's kwin_x11 and GNOME's
// mutter, each with a session bus and settings folders of its own, as they run in a user's session.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace e2e {

enum class DesktopManager { Kwin, Mutter };
std::string ManagerName(DesktopManager manager);

// Runs the manager on the display for as long as the object lives; Running() once it manages
// windows, Failure() says why not where it does not.
class DesktopSession {
public:
    DesktopSession(const QString& display, DesktopManager manager);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    bool Running() const { return failure_.empty(); }
    const std::string& Failure() const { return failure_; }

private:
    QTemporaryDir home_;
    QProcess bus_;
    QProcess manager_;
    std::string failure_;
};

}  // namespace e2e
