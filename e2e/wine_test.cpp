// The cases that only the Windows build's programs under Wine have, and what makes the cases of
// every build (programs_test.cpp) run with them: the launcher that starts the .exe files under Wine
// and knows how Windows places a window and shows a report. On the bare X server and under openbox:
// Wine's own start of a bare Win32 window, and gcdlcm in a prefix whose screen has 192 pixels per
// inch.

#include "e2e/places.h"
#include "e2e/started.h"
#include "e2e/wine.h"
#include "e2e/xsession.h"
#include "shell/scaling.h"
#include "testsupport/surface.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace e2e;

namespace {

// The client area, on the screen, of a bare window that CreateWindow made with this outer
// rectangle (startup/bare_window_win32.cpp): where Windows puts the client area of every window so
// made. Asked once per desktop, screen resolution and rectangle.
QRect BareClientArea(const QRect& outer, bool managed) {
    static std::map<std::tuple<bool, int, int, int, int, int>, QRect> known;
    const auto key = std::tuple(managed, Wine->PixelsPerInch(), outer.x(), outer.y(), outer.width(), outer.height());
    if (const auto found = known.find(key); found != known.end()) return found->second;
    const QString exe = Wine->Executable("startup/bare_window");
    EXPECT_FALSE(exe.isEmpty()) << "the Windows build " << Wine->Build().toStdString() << " has no bare window";
    if (exe.isEmpty()) return {};
    Program bare(WineSession::Loader(), Wine->Environment(Server->Display()),
                 {exe, QString::number(outer.width()), QString::number(outer.height()), QString::number(outer.x()),
                  QString::number(outer.y())});
    const unsigned long window = bare.WaitForWindow("bare window");
    EXPECT_NE(window, 0u) << "the bare window did not show";
    if (window == 0) return {};
    const QRect client = WindowGeometry(window);
    CloseWindow(window);
    EXPECT_EQ(bare.WaitForExit(), 0);
    return known[key] = client;
}

// How the system shows a message box with the stop sign, this caption and text, and one OK button
// that has the focus: such a box of the bare window's program, read off the screen.
QImage StopBoxPicture(const std::string& caption, const std::string& text) {
    const QString exe = Wine->Executable("startup/bare_window");
    EXPECT_FALSE(exe.isEmpty()) << "the Windows build " << Wine->Build().toStdString() << " has no bare window";
    if (exe.isEmpty()) return {};
    Program reference(WineSession::Loader(), Wine->Environment(Server->Display()),
                      {exe, "--message", QString::fromStdString(caption), QString::fromStdString(text)});
    const unsigned long box = reference.WaitForWindow(caption);
    EXPECT_NE(box, 0u) << "the reference box did not show";
    if (box == 0) return {};
    Focus(box);
    EXPECT_TRUE(WaitForFocus(box));
    const QImage picture = ShownWindow(box);
    Key("Return");
    EXPECT_EQ(reference.WaitForExit(), 0);
    return picture;
}

// The Windows build's programs, each its .exe started by Wine's loader in the session Wine names.
class WindowsBuildUnderWine : public Launcher {
public:
    std::string Name() const override { return "Wine"; }
    void Start(const BuiltProgram& program, const QStringList& environment,
               std::optional<Program>& running) const override {
        ASSERT_NE(Wine, nullptr) << "no Wine session in this test program";
        const QString exe = Wine->Executable(program.name);
        ASSERT_FALSE(exe.isEmpty()) << "the Windows build " << Wine->Build().toStdString() << " has no " << program.name
                                    << ".exe";
        running.emplace(WineSession::Loader(), Wine->Environment(Server->Display(), environment), QStringList{exe});
    }
    // The window's client area lies where Windows puts that of a window made with the stored outer
    // rectangle, which so becomes the window's outer rectangle whatever frame is drawn around it.
    // (The icon is the installer check's: its Start-menu entries show it.)
    void ExpectStoredPlace(unsigned long window, const BuiltProgram& program, bool managed) const override {
        EXPECT_EQ(WindowGeometry(window), BareClientArea(StoredRect(program.layout), managed));
    }
    // The system's own box, focused as a fresh one is.
    QImage ReportBox(const std::string& caption, const std::string& text) const override {
        return StopBoxPicture(caption, text);
    }
    bool ReportBoxFocused() const override { return true; }
    // Wine draws a window's frame where no window manager does.
    bool FramesWindowsItself() const override { return true; }
    // The Windows build writes with the system's fonts.
    bool CanvasFonts() const override { return false; }
};

}  // namespace

// The cases of every build run here with the Windows build's programs.
std::vector<const Launcher*> e2e::Launchers() {
    static const WindowsBuildUnderWine underWine;
    return {&underWine};
}

// The launcher itself, with nothing of this project in the window: a Win32 window started under
// Wine is found by its caption and process, read off the screen and closed with exit code 0.
class WineLauncher : public OnEachDesktop {};
INSTANTIATE_ON_EACH_DESKTOP(WineLauncher);

TEST_P(WineLauncher, StartsAWin32WindowReadsItAndClosesIt) {
    const QString exe = Wine->Executable("startup/bare_window");
    ASSERT_FALSE(exe.isEmpty()) << "the Windows build " << Wine->Build().toStdString() << " has no bare window";
    const QRect outer(100, 80, 300, 200);
    Program bare(WineSession::Loader(), Wine->Environment(Server->Display()), {exe, "300", "200", "100", "80"});
    const unsigned long window = bare.WaitForWindow("bare window");
    ASSERT_NE(window, 0u);
    const QRect client = WindowGeometry(window);
    EXPECT_TRUE(outer.contains(client)) << "the client area lies outside the outer rectangle";
    EXPECT_GT(client.width() * client.height(), outer.width() * outer.height() / 2);
    // The button at (16, 16) and the face around it.
    const QImage shown = ShownWindow(window);
    EXPECT_EQ(shown.pixel(8, 8), shown.pixel(client.width() - 8, client.height() - 8)) << "the face is not even";
    EXPECT_GT(testsupport::Compare(Shown(window, QRect(16, 16, 73, 33)), Shown(window, QRect(120, 16, 73, 33))).count,
              0)
        << "no button";
    CloseWindow(window);
    EXPECT_EQ(bare.WaitForExit(), 0);
}

#ifdef APP_GCDLCM
// A screen of 192 pixels per inch: a prefix of its own, made at the first case that asks for it
// and kept for the others.
class ScaledScreen : public StartedProgram {
protected:
    void SetUp() override {
        if (!session_) session_ = std::make_unique<WineSession>(Wine->Build(), ShardName() + "-192dpi", 192);
        ASSERT_TRUE(session_->Failure().empty()) << session_->Failure();
        atNormalScreen_ = Wine;
        Wine = session_.get();
        StartedProgram::SetUp();
    }
    void TearDown() override {
        StartedProgram::TearDown();
        if (atNormalScreen_) Wine = atNormalScreen_;
    }
    static void TearDownTestSuite() { session_.reset(); }

private:
    static QString ShardName() {
        const QByteArray shard = qgetenv("GTEST_SHARD_INDEX");
        return "shard" + QString::fromLatin1(shard.isEmpty() ? QByteArray("0") : shard);
    }
    static inline std::unique_ptr<WineSession> session_;
    WineSession* atNormalScreen_ = nullptr;
};
INSTANTIATE_FOR_EACH_LAUNCHER(ScaledScreen);

namespace {

// Whether the screen shows a control's frame exactly on the rectangle: its left, top and right
// edges drawn (not in the window's face colour) with the face just outside them. (A field's height
// follows its font, so its bottom edge is not looked at.)
bool FramedAt(const QImage& window, const QRect& r, QRgb face) {
    if (!QRect(QPoint(1, 1), window.size() - QSize(2, 2)).contains(r)) return false;
    const int midX = r.center().x(), midY = r.center().y();
    auto at = [&](int x, int y) { return window.pixel(x, y); };
    return at(r.left(), midY) != face && at(r.left() - 1, midY) == face && at(r.right(), midY) != face &&
           at(r.right() + 1, midY) == face && at(midX, r.top()) != face && at(midX, r.top() - 1) == face;
}

}  // namespace

// The window keeps its stored outer rectangle, while every control's place and size grow by the
// window font's measured text height over the stored 13 pixels, so that the window offers scroll
// bars for what no longer fits; the controls work where they are.
TEST_P(ScaledScreen, GcdlcmGrowsItsControlsByTheMeasuredTextHeight) {
    ASSERT_NO_FATAL_FAILURE(Start("gcdlcm"));
    ExpectStoredPlace();
    const QImage shown = ShownWindow(window_);
    const QRgb face = shown.pixel(0, 0);
    auto scaled = [&](std::string_view control, int measured) {
        const QRect r = Place(control);
        const shell::Bounds b = shell::ScaleBounds({r.x(), r.y(), r.width(), r.height()}, measured, 13);
        return QRect(b.left, b.top, b.width, b.height);
    };
    // The field that stays in view at the top left, "a" (the others grow past the window's edges
    // or under its scroll bar, depending on the font's height, and are reached by Tab).
    int measured = 0;
    for (int height = 14; height <= 60 && measured == 0; ++height) {
        if (FramedAt(shown, scaled("EditA", height), face)) measured = height;
    }
    ASSERT_NE(measured, 0) << "no text height greater than 13 puts the fields where the screen shows them";
    std::printf("gcdlcm at 192 pixels per inch: the controls grew by %d/13\n", measured);
    Click(window_, scaled("EditA", measured).center());
    Key("ctrl+a");
    Type("12");
    Key("Tab");  // to b, all of it selected
    Type("30");
    Key("Tab");
    Key("Tab");  // past D to "Vypocet", out of view
    Key("KP_Enter");
    Key("shift+Tab");  // back to D, all of it selected
    EXPECT_EQ(CopyFocused(), "6");
    EXPECT_EQ(CopyField(window_, scaled("EditA", measured).center()), "12");
    EXPECT_EQ(CloseAndWaitForExit(), 0);
}
#endif
