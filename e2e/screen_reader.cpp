#include "e2e/screen_reader.h"

#include "e2e/processes.h"
#include "e2e/wait.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace e2e {

namespace {

// The interpreter that Orca's own launcher names in its first line, which has Orca's modules
// (another one on the path may not); empty where there is no Orca.
std::string OrcaInterpreter() {
    const QString launcher = QStandardPaths::findExecutable("orca");
    QFile file(launcher);
    if (launcher.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray first = file.readLine().trimmed();
    if (!first.startsWith("#!")) return {};
    return first.mid(2).trimmed().split(' ').front().toStdString();
}

}  // namespace

ScreenReader::ScreenReader(const AccessibilityBus& bus) {
    if (!bus.Running()) {
        failure_ = "no accessibility bus: " + bus.Failure();
        return;
    }
    const std::string interpreter = OrcaInterpreter();
    if (interpreter.empty()) {
        failure_ = "no orca (scripts/setup-deps.sh installs it)";
        return;
    }
    // Settings and caches of a new user, the test display and the accessibility bus, and Orca's
    // own words untranslated, as the cases expect them. No speech server is started (the command
    // that would start one refuses): the log says it all.
    const QDir home(home_.path());
    for (const char* folder : {"config", "data", "cache", "runtime"}) home.mkdir(folder);
    QFile::setPermissions(home.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::vector<std::pair<std::string, std::string>> own = {
        {"DISPLAY", Server->Display().toStdString()},
        {"DBUS_SESSION_BUS_ADDRESS", bus.Address()},
        {"HOME", home_.path().toStdString()},
        {"XDG_CONFIG_HOME", home.filePath("config").toStdString()},
        {"XDG_DATA_HOME", home.filePath("data").toStdString()},
        {"XDG_CACHE_HOME", home.filePath("cache").toStdString()},
        {"XDG_RUNTIME_DIR", home.filePath("runtime").toStdString()},
        {"GSETTINGS_BACKEND", "memory"},
        {"SPEECHD_CMD", "/bin/false"},
        {"LC_ALL", "C.UTF-8"},
        {"LANGUAGE", ""},
    };
    // The child's environment and arguments are made before the fork: between fork and exec only
    // calls that are safe in a copy of a process with threads.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = name == "WAYLAND_DISPLAY";
        for (const auto& [key, value] : own) replaced = replaced || name == key;
        if (!replaced) env.emplace_back(entry);
    }
    for (const auto& [key, value] : own) env.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = interpreter, script = SOURCE_DIR "/e2e/orca_beside.py",
                log = home.filePath("speech.log").toStdString();
    char* argv[] = {program.data(), script.data(), log.data(), nullptr};
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        // What Orca prints beside its log (tracebacks of the braille and speech it finds missing).
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    if (quiet >= 0) close(quiet);
    if (pid < 0) {
        failure_ = "cannot start orca";
        return;
    }
    pid_ = pid;
    // It says so once it listens to the programs.
    bool ended = false;
    const bool on = WaitUntilSaid(
        [&](const std::vector<std::string>& said) {
            ended = waitpid(pid, nullptr, WNOHANG) == pid;
            return ended || std::find(said.begin(), said.end(), "Screen reader on.") != said.end();
        },
        60000);
    if (ended) pid_ = -1;
    if (!on || ended) failure_ = ended ? "orca ended as it started" : "orca did not say that it is on";
}

ScreenReader::~ScreenReader() {
    if (pid_ > 0) Stop(pid_, "orca");
    if (log_ >= 0) close(log_);
}

const std::vector<std::string>& ScreenReader::Said() {
    // The log file is made by Orca as it starts.
    if (log_ < 0)
        log_ = open(QDir(home_.path()).filePath("speech.log").toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    char buffer[1 << 14];
    for (ssize_t n; log_ >= 0 && (n = read(log_, buffer, sizeof buffer)) > 0;)
        pending_.append(buffer, static_cast<size_t>(n));
    // A line: "SPEECH OUTPUT: '24 selected.'", a key's echo with the voice after it ("SPEECH
    // OUTPUT: 'tab ' {'established': False}"), which may itself hold quotes.
    static constexpr std::string_view mark = "SPEECH OUTPUT: '";
    for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
        std::string_view line(pending_.data(), end);
        const size_t at = line.find(mark);
        if (at == std::string_view::npos) continue;
        line.remove_prefix(at + mark.size());
        if (line.ends_with('}') && line.rfind('{') != std::string_view::npos) line = line.substr(0, line.rfind('{'));
        while (line.ends_with(' ')) line.remove_suffix(1);
        if (line.ends_with('\'')) said_.emplace_back(line.substr(0, line.size() - 1));
    }
    return said_;
}

bool ScreenReader::WaitUntilSaid(const std::function<bool(const std::vector<std::string>&)>& condition, int timeoutMs) {
    return WaitUntil([&] { return condition(Said()); }, timeoutMs);
}

}  // namespace e2e
