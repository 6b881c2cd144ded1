#pragma once
// The Windows build's programs under Wine, for the end-to-end cases that apply to Windows. Wine's
// windows are X windows, so the suite finds, drives, reads and closes them as it does the Linux
// programs'; only the start differs: the program's .exe, started by Wine's loader in a Wine prefix
// of this test process's own.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace e2e {

// A Wine prefix made for this process (scripts/wine-own-prefix.sh, a copy of the Windows build's
// own prefix) at the pixels per inch asked for, with its Wine server running for as long as the
// object lives, so each program starts in a second or two rather than in ten.
class WineSession {
public:
    // windowsBuild: the folder of the Windows build, which holds the .exe files and the prefix
    // that the copies are made from. name: this prefix's name among the copies.
    WineSession(const QString& windowsBuild, const QString& name, int pixelsPerInch);
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    // Empty once the prefix is ready and its server runs; else what went wrong.
    const std::string& Failure() const { return failure_; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    const QString& Build() const { return build_; }

    // The .exe of a program of the Windows build (sortrace, or "startup/bare_window" for the bare
    // window); empty where the build has none.
    QString Executable(std::string_view program) const;
    // What a program started in this prefix on the display runs with; settings "NAME=value" of its
    // own are added.
    QProcessEnvironment Environment(const QString& display, const QStringList& settings = {}) const;
    // Wine's loader, which starts an .exe as a process of its own.
    static QString Loader() { return "/usr/lib/wine/wine64"; }

private:
    QString build_;
    QString prefix_;
    int pixelsPerInch_;
    std::string failure_;
    bool serverStarted_ = false;
};

// The session the cases start their programs in: the Wine suite's main sets it, and a case may put
// another one in its place for a while. Null in the Linux suite, whose programs start natively.
extern WineSession* Wine;

// Where the Wine suite finds the Windows build: the environment variable WINDOWS_BUILD.
constexpr char kWindowsBuildVariable[] = "WINDOWS_BUILD";

}  // namespace e2e
