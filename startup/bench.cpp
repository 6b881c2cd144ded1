// Start-up and memory beside a bare Qt window. On a private Xvfb, each program and the bare
// one-button window (bare_window.cpp, given the program's window size) are started in turn, one
// pair per iteration, the one that goes first alternating. For every start the benchmark takes
// the time from the fork to the first full paint of the window, read from the X server: the
// DAMAGE extension reports every rectangle drawn on the screen, and the window counts as painted
// once the rectangles drawn since it was mapped cover it whole. The process is then ended, and
// its peak resident set size read from the kernel. The figures are the medians of the ratios of
// each pair (program / bare window), and the medians of the programs' own figures.
//
// Where WINDOWS_BUILD names the Windows build, each of its programs is measured the same way under
// Wine beside a bare Win32 window of the same client size (bare_window_win32.cpp), all in a Wine
// prefix of the benchmark's own whose server runs throughout, so a start is the program's and not
// Wine's own boot.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The private X server and our connection to it, watching the root window.
struct XServer {
    pid_t pid = -1;
    std::string display;
    Display* x = nullptr;
    int damageEventBase = 0;

    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
            // Xvfb picks a free display itself and writes its number to the pipe.
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display = ":" + number;
        x = XOpenDisplay(display.c_str());
        int errorBase = 0;
        if (!x || !XDamageQueryExtension(x, &damageEventBase, &errorBase)) return false;
        XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
        XDamageCreate(x, DefaultRootWindow(x), XDamageReportRawRectangles);
        XSync(x, False);
        return true;
    }
    ~XServer() {
        if (x) XCloseDisplay(x);
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

XServer* Server = nullptr;

struct StartFigures {
    double seconds = 0;  // from the fork to the first full paint
    double peakMiB = 0;  // peak resident set size by then
    int width = 0;       // the window's size as mapped
    int height = 0;
};

// Starts one program on the private server, with the settings "NAME=value" given, and waits for
// the first full paint of its window.
std::optional<StartFigures> StartOnce(const std::vector<std::string>& args,
                                      const std::vector<std::string>& settings = {}) {
    Display* x = Server->x;
    XSync(x, False);
    while (XPending(x)) {
        XEvent stale;
        XNextEvent(x, &stale);
    }
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", Server->display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("QT_SCALE_FACTOR");
        for (const std::string& setting : settings) putenv(const_cast<char*>(setting.c_str()));
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::optional<StartFigures> figures;
    Window window = 0;
    XWindowAttributes where{};
    Region painted = XCreateRegion();
    const auto deadline = t0 + std::chrono::seconds(30);
    while (!figures && Clock::now() < deadline) {
        while (!figures && XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            // Wine maps a one-pixel window or two of its own beside a program's.
            if (event.type == MapNotify && !window && !event.xmap.override_redirect &&
                XGetWindowAttributes(x, event.xmap.window, &where) && where.width > 1 && where.height > 1) {
                window = event.xmap.window;
            } else if (event.type == Server->damageEventBase + XDamageNotify && window) {
                XRectangle drawn = reinterpret_cast<XDamageNotifyEvent*>(&event)->area;
                XUnionRectWithRegion(&drawn, painted, painted);
                if (XRectInRegion(painted, where.x, where.y, static_cast<unsigned>(where.width),
                                  static_cast<unsigned>(where.height)) == RectangleIn) {
                    figures = StartFigures{std::chrono::duration<double>(Clock::now() - t0).count(), 0, where.width,
                                           where.height};
                }
            }
        }
        pollfd p{ConnectionNumber(x), POLLIN, 0};
        if (!figures) poll(&p, 1, 20);
    }
    XDestroyRegion(painted);
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (figures) figures->peakMiB = double(usage.ru_maxrss) / 1024.0;
    return figures;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// How a program and its bare window are started: natively, or under Wine.
struct Launch {
    std::vector<std::string> prefix;    // the loader before the program, if any
    std::vector<std::string> settings;  // the environment's additions
    std::string bareWindow;
    std::vector<std::string> bareOptions;  // before the size
};

Launch Native() { return {{}, {}, BARE_WINDOW, {}}; }

void FirstPaintBesideBareWindow(benchmark::State& state, const std::string& program, const Launch& launch) {
    if (!Server) {
        state.SkipWithError("no private X server with the DAMAGE extension");
        return;
    }
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), launch.prefix.begin(), launch.prefix.end());
        return args;
    };
    std::vector<double> timeRatios, rssRatios, ms, mib, bareMs, bareMib;
    std::optional<StartFigures> size;
    int turn = 0;
    for (auto _ : state) {
        std::optional<StartFigures> own, bare;
        for (int k = 0; k < 2; ++k) {
            // The program goes first in the first pair, so the bare window can take its size.
            if ((turn + k) % 2 == 0) {
                own = StartOnce(with({program}), launch.settings);
                if (own) size = own;
            } else if (size) {
                std::vector<std::string> args{launch.bareWindow};
                args.insert(args.end(), launch.bareOptions.begin(), launch.bareOptions.end());
                args.push_back(std::to_string(size->width));
                args.push_back(std::to_string(size->height));
                bare = StartOnce(with(args), launch.settings);
            }
        }
        ++turn;
        if (!own || !bare) {
            state.SkipWithError("a window did not paint within 30 seconds");
            return;
        }
        timeRatios.push_back(own->seconds / bare->seconds);
        rssRatios.push_back(own->peakMiB / bare->peakMiB);
        ms.push_back(own->seconds * 1e3);
        mib.push_back(own->peakMiB);
        bareMs.push_back(bare->seconds * 1e3);
        bareMib.push_back(bare->peakMiB);
        state.SetIterationTime(own->seconds);
    }
    state.counters["time_ratio"] = Median(timeRatios);
    state.counters["ms"] = Median(ms);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["rss_ratio"] = Median(rssRatios);
    state.counters["MiB"] = Median(mib);
    state.counters["bare_MiB"] = Median(bareMib);
}

// A Wine prefix of the benchmark's own in the Windows build (scripts/wine-own-prefix.sh), its server
// running while the object lives.
class WinePrefix {
public:
    explicit WinePrefix(const std::string& windowsBuild) : prefix_(windowsBuild + "/wine-bench/prefix") {
        const std::string make = std::string("'" SOURCE_DIR "/scripts/wine-own-prefix.sh' '") + windowsBuild + "' '" +
                                 prefix_ + "' 96 > '" + prefix_ + ".setup.log' 2>&1";
        if (std::system(("mkdir -p '" + windowsBuild + "/wine-bench' && " + make).c_str()) != 0) {
            failure_ = "no Wine prefix; see " + prefix_ + ".setup.log";
            return;
        }
        serving_ = Server(" -p") == 0;
        if (!serving_) failure_ = "the Wine server did not start";
    }
    ~WinePrefix() {
        if (serving_) Server(" -k");
    }
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    const std::string& Failure() const { return failure_; }
    std::vector<std::string> Settings() const {
        return {"WINEPREFIX=" + prefix_, "WINEARCH=win64", "WINEDEBUG=-all", "WINELOADER=" + std::string(kLoader),
                "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
    }
    static constexpr char kLoader[] = "/usr/lib/wine/wine64";

private:
    int Server(const char* option) const {
        return std::system(
            ("WINEPREFIX='" + prefix_ + "' /usr/lib/wine/wineserver64" + option + " < /dev/null > /dev/null 2>&1")
                .c_str());
    }
    std::string prefix_;
    std::string failure_;
    bool serving_ = false;
};

bool IsFile(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

}  // namespace

int main(int argc, char** argv) {
    XServer server;
    if (server.Start()) Server = &server;
    const char* windowsBuild = std::getenv("WINDOWS_BUILD");
    std::optional<WinePrefix> wine;
    Launch underWine;
    if (windowsBuild && *windowsBuild) {
        wine.emplace(windowsBuild);
        underWine = {{WinePrefix::kLoader},
                     wine->Settings(),
                     std::string(windowsBuild) + "/startup/bare_window.exe",
                     {"--client"}};
        // Wine's own services start with the first program in the prefix; they are not measured.
        if (wine->Failure().empty() && Server)
            StartOnce({WinePrefix::kLoader, underWine.bareWindow}, underWine.settings);
    }
    // PROGRAMS: name=path pairs, comma-separated, from the build.
    std::stringstream programs(PROGRAMS);
    std::string entry;
    while (std::getline(programs, entry, ',')) {
        const size_t eq = entry.find('=');
        const std::string name = entry.substr(0, eq);
        const std::string path = entry.substr(eq + 1);
        benchmark::RegisterBenchmark(
            ("FirstPaintBesideBareWindow/" + name).c_str(),
            [path](benchmark::State& state) { FirstPaintBesideBareWindow(state, path, Native()); })
            ->Iterations(15)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        if (!wine) continue;
        // The program as it is shipped, stripped (make bench stages it): the build tree's own
        // carries its debug information, which made it 17 times larger and slower to start.
        const std::string exe = std::string(windowsBuild) + "/packaging/windows/stage/" + name + ".exe";
        const std::string failure = !wine->Failure().empty() ? wine->Failure()
                                    : !IsFile(exe)           ? "the Windows build has no stripped " + name + ".exe"
                                    : !IsFile(underWine.bareWindow) ? "the Windows build has no bare window"
                                                                    : "";
        benchmark::RegisterBenchmark(("WineFirstPaintBesideBareWindow/" + name).c_str(),
                                     [exe, failure, &underWine](benchmark::State& state) {
                                         if (!failure.empty()) {
                                             state.SkipWithError(failure.c_str());
                                             return;
                                         }
                                         FirstPaintBesideBareWindow(state, exe, underWine);
                                     })
            ->Iterations(15)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
