// Start-up and memory beside a bare Qt window. On a private Xvfb, each program and the bare
// one-button window (bare_window.cpp, given the program's window size) are started in turn, one
// pair per iteration, the one that goes first alternating. For every start the benchmark takes
// the time from the fork to the first full paint of the window, read from the X server: the
// DAMAGE extension reports every rectangle drawn on the screen, and the window counts as painted
// once the rectangles drawn since it was mapped cover it whole. The process is then ended, and
// its peak resident set size read from the kernel. The figures are the medians of the ratios of
// each pair (program / bare window), and the medians of the programs' own figures.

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

// Starts one program on the private server and waits for the first full paint of its window.
std::optional<StartFigures> StartOnce(const std::vector<std::string>& args) {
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
            if (event.type == MapNotify && !window && !event.xmap.override_redirect) {
                window = event.xmap.window;
                XGetWindowAttributes(x, window, &where);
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

void FirstPaintBesideBareWindow(benchmark::State& state, const std::string& program) {
    if (!Server) {
        state.SkipWithError("no private X server with the DAMAGE extension");
        return;
    }
    std::vector<double> timeRatios, rssRatios, ms, mib, bareMs, bareMib;
    std::optional<StartFigures> size;
    int turn = 0;
    for (auto _ : state) {
        std::optional<StartFigures> own, bare;
        for (int k = 0; k < 2; ++k) {
            // The program goes first in the first pair, so the bare window can take its size.
            if ((turn + k) % 2 == 0) {
                own = StartOnce({program});
                if (own) size = own;
            } else if (size) {
                bare = StartOnce({BARE_WINDOW, std::to_string(size->width), std::to_string(size->height)});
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
    state.counters["rss_ratio"] = Median(rssRatios);
    state.counters["ms"] = Median(ms);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["MiB"] = Median(mib);
    state.counters["bare_MiB"] = Median(bareMib);
}

}  // namespace

int main(int argc, char** argv) {
    XServer server;
    if (server.Start()) Server = &server;
    // PROGRAMS: name=path pairs, comma-separated, from the build.
    std::stringstream programs(PROGRAMS);
    std::string entry;
    while (std::getline(programs, entry, ',')) {
        const size_t eq = entry.find('=');
        const std::string name = entry.substr(0, eq);
        const std::string path = entry.substr(eq + 1);
        benchmark::RegisterBenchmark(("FirstPaintBesideBareWindow/" + name).c_str(),
                                     [path](benchmark::State& state) { FirstPaintBesideBareWindow(state, path); })
            ->Iterations(15)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
