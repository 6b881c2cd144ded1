#include "e2e/started.h"
#include "e2e/clipboard.h"
#include "e2e/input.h"
#include "e2e/places.h"
#include "e2e/screen.h"
#include "e2e/wine.h"
#include "e2e/xwindows.h"
#include "testsupport/surface.h"

#include <algorithm>

namespace e2e {

void StartedProgram::TearDown() {
    // The program goes before the window manager that framed its window.
    running_.reset();
    OnEachDesktop::TearDown();
}

void StartedProgram::Start(std::string_view name, const QStringList& environment) {
    const std::vector<BuiltProgram> built = BuiltPrograms();
    const auto found = std::find_if(built.begin(), built.end(), [&](const BuiltProgram& p) { return p.name == name; });
    ASSERT_NE(found, built.end()) << name << " was not built";
    program_.emplace(*found);
    if (Wine) {
        // The Windows build's .exe of the program, under Wine.
        const QString exe = Wine->Executable(name);
        ASSERT_FALSE(exe.isEmpty()) << "the Windows build " << Wine->Build().toStdString() << " has no " << name
                                    << ".exe";
        running_.emplace(WineSession::Loader(), Wine->Environment(Server->Display(), environment), QStringList{exe});
    } else {
        running_.emplace(program_->path, Server->Display(), environment);
    }
    window_ = running_->WaitForWindow(Caption(Layout()));
    ASSERT_NE(window_, 0u) << name << " showed no window captioned \"" << Caption(Layout()) << "\"";
}

void StartedProgram::ExpectStoredPlaceAndIcon() const {
    EXPECT_EQ(OuterGeometry(window_), StoredRect(Layout()));
    const QImage installed = QImage(QString(ICON_DIR "/") + QString::fromStdString(program_->name) + ".png")
                                 .convertToFormat(QImage::Format_RGB32);
    const QImage carried = WindowIcon(window_, installed.size());
    ASSERT_FALSE(installed.isNull()) << "no installed icon of " << program_->name;
    ASSERT_FALSE(carried.isNull()) << "the window carries no icon of the installed icon's size";
    EXPECT_EQ(testsupport::Compare(carried.convertToFormat(QImage::Format_RGB32), installed).count, 0)
        << "the window carries another icon than the program's";
}

int StartedProgram::CloseAndWaitForExit() {
    CloseWindow(window_);
    // A program comes to the close request only after what the case left it busy with, a long
    // text say, and under a sanitizer on a loaded machine that may take long: the limit only
    // decides when a case fails.
    return WaitForExit(60000);
}

int StartedProgram::WaitForExit(int timeoutMs) { return running_->WaitForExit(timeoutMs); }

QRect StartedProgram::Place(std::string_view control) const { return e2e::Place(Layout(), control); }
QPoint StartedProgram::Middle(std::string_view control) const { return e2e::Middle(Layout(), control); }
void StartedProgram::ClickOn(std::string_view control, int button) const {
    e2e::Click(window_, Middle(control), button);
}
std::string StartedProgram::Copy(std::string_view control) const { return CopyField(window_, Middle(control)); }
QImage StartedProgram::ShownIn(std::string_view control) const { return e2e::Shown(window_, Place(control)); }

}  // namespace e2e
