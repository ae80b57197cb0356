/*
 * Starts a private input method for a test and reports when it can take keys. The constructor
 * checks what is installed, starts a D-Bus session daemon, then starts fcitx5 or ibus-daemon with
 * that bus address and a configuration under the given folder, and polls until pinyin is ready.
 * Readiness and later queries both go through ask, which runs fcitx5-remote or ibus as a short
 * child process and reads its output. Any failure leaves its words in problem_ and stops both
 * children, daemon first, then bus.
 */
#include "support/desktop_input_method.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <chrono>
#include <fstream>

#include "support/loopback.h"

// EnvironmentWith reads this process's environment from here.
extern char** environ;

namespace support {

namespace {

// A loaded machine starts it slowly.
constexpr std::chrono::seconds kStartLimit{30};
constexpr std::chrono::seconds kRemoteLimit{3};

// The Qt input context plugin for the kind, looked up in the plugins folder of the Qt library this
// program runs on.
std::filesystem::path QtFrontEnd(InputMethodKind kind) {
    return std::filesystem::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) /
           "platforminputcontexts" /
           (kind == InputMethodKind::Fcitx5 ? "libfcitx5platforminputcontextplugin.so"
                                            : "libibusplatforminputcontextplugin.so");
}

// IBus's own configuration service, which keeps the settings in memory.
const std::filesystem::path kIBusMemoryConfig = "/usr/libexec/ibus-memconf";

// The address IBus wrote for the programs of `display` to find it, once it did.
std::string IBusAddressIn(const std::filesystem::path& config) {
    // A missing bus folder only sets the error code and leaves the loop empty, so the result is ""
    // until IBus has written its file.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(config / "ibus" / "bus", error)) {
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            // A line "IBUS_ADDRESS=unix:path=/x" yields "unix:path=/x": the prefix is 13
            // characters. The first such line of any file in the folder wins.
            if (line.rfind("IBUS_ADDRESS=", 0) == 0) return line.substr(13);
        }
    }
    return {};
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// This process's environment with `variables` in place of its own values of them and without
// a Wayland display, which fcitx5 would try first.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& variables) {
    // The given variables come first. Inherited ones follow only where their name is not among
    // them; for example {"DISPLAY=:5"} with DISPLAY=:0 and HOME=/h inherited gives {"DISPLAY=:5",
    // "HOME=/h"}.
    std::vector<std::string> result = variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = name == "WAYLAND_DISPLAY";
        for (const std::string& own : variables) {
            replaced = replaced || own.rfind(name + "=", 0) == 0;
        }
        if (!replaced) result.push_back(variable);
    }
    return result;
}

}  // namespace

// Each need is checked in order and the first one absent is reported, so a machine without the
// daemon is told only that. dbus-daemon is checked last, for both kinds.
std::optional<std::string> DesktopInputMethod::missing(InputMethodKind kind) {
    using std::filesystem::exists;
    // What it needs, each with the words for its absence.
    using Needs = std::vector<std::pair<bool, const char*>>;
    const Needs needs =
        kind == InputMethodKind::IBus
            ? Needs{{FindOnPath("ibus-daemon") && FindOnPath("ibus") && exists(kIBusMemoryConfig),
                     "IBus is not installed (package ibus)"},
                    {exists("/usr/share/ibus/component/libpinyin.xml"),
                     "IBus's pinyin is not installed (package ibus-libpinyin)"},
                    {exists(QtFrontEnd(kind)),
                     "Qt 6's IBus front end is not installed (package libqt6gui6)"}}
            : Needs{{FindOnPath("fcitx5") && FindOnPath("fcitx5-remote"),
                     "fcitx5 is not installed (package fcitx5)"},
                    {exists("/usr/share/fcitx5/addon/pinyin.conf"),
                     "fcitx5's pinyin is not installed (package fcitx5-chinese-addons)"},
                    {exists(QtFrontEnd(kind)),
                     "fcitx5's Qt 6 front end is not installed (package fcitx5-frontend-qt6)"}};
    for (const auto& [present, absence] : needs) {
        if (!present) return absence;
    }
    if (!FindOnPath("dbus-daemon")) return "dbus-daemon is not installed (package dbus-daemon)";
    return std::nullopt;
}

DesktopInputMethod::DesktopInputMethod(const std::string& display,
                                       const std::filesystem::path& folder,
                                       bool halfWidthPunctuationAfterLetters, InputMethodKind kind)
    : kind_(kind) {
    if (const auto absent = missing(kind)) {
        problem_ = *absent;
        return;
    }
    // startBus writes its own problem_ and, once the daemon is running, stops it itself.
    if (!startBus()) return;
    if (kind == InputMethodKind::Fcitx5) {
        startFcitx5(display, folder, halfWidthPunctuationAfterLetters);
    } else {
        startIBus(display, folder);
    }
    // A daemon that started but never became ready is stopped along with the bus.
    if (!problem_.empty()) stop();
}

void DesktopInputMethod::startFcitx5(const std::string& display,
                                     const std::filesystem::path& folder,
                                     bool halfWidthPunctuationAfterLetters) {
    const auto config = folder / "fcitx5-config";
    // The group name "Default" is what answers() expects back from fcitx5-remote -q. Pinyin is the
    // group's only item, so it is active from the first key.
    WriteFile(config / "fcitx5" / "profile",
              "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
              "[Groups/0/Items/0]\nName=pinyin\nLayout=\n\n[GroupOrder]\n0=Default\n");
    // Half-width is fcitx5's default, so the file is written only to turn it off.
    if (!halfWidthPunctuationAfterLetters) {
        WriteFile(config / "fcitx5" / "conf" / "punctuation.conf",
                  "HalfWidthPuncAfterLetterOrNumber=False\n");
    }
    daemon_ =
        SpawnHelper({*FindOnPath("fcitx5")}, output_, problem_,
                    EnvironmentWith({"DISPLAY=" + display, "DBUS_SESSION_BUS_ADDRESS=" + address_,
                                     "XDG_CONFIG_HOME=" + config.string(),
                                     "XDG_DATA_HOME=" + (folder / "fcitx5-data").string(),
                                     "XDG_CACHE_HOME=" + (folder / "fcitx5-cache").string()}));
    // SpawnHelper has already set problem_ when the spawn failed.
    if (daemon_ < 0) return;
    // Its pinyin loads after it came onto the bus; keys typed before would go in as letters.
    problem_ = AwaitHelper(
        daemon_, "fcitx5", "come onto its bus", output_,
        std::chrono::steady_clock::now() + kStartLimit, std::chrono::milliseconds(50), [&] {
            // The log line alone is not enough: fcitx5 must also answer on the bus before keys are
            // sent.
            return output_.said().find("Loaded addon pinyin") != std::string::npos && answers();
        });
}

void DesktopInputMethod::startIBus(const std::string& display,
                                   const std::filesystem::path& folder) {
    const auto config = folder / "ibus-config";
    daemon_ =
        SpawnHelper({*FindOnPath("ibus-daemon"), "--panel=disable", "--emoji-extension=disable",
                     "--config=" + kIBusMemoryConfig.string()},
                    output_, problem_,
                    EnvironmentWith({"DISPLAY=" + display, "DBUS_SESSION_BUS_ADDRESS=" + address_,
                                     "XDG_CONFIG_HOME=" + config.string(),
                                     "XDG_CACHE_HOME=" + (folder / "ibus-cache").string(),
                                     "GSETTINGS_BACKEND=memory"}));
    if (daemon_ < 0) return;
    // It writes where it listens once it does; pinyin is then made the engine of every
    // program, which starts the engine.
    problem_ = AwaitHelper(
        daemon_, "ibus-daemon", "take pinyin as its engine", output_,
        std::chrono::steady_clock::now() + kStartLimit, std::chrono::milliseconds(50), [&] {
            // The address is read again on each poll, because ibusEngine uses ibusAddress_ and
            // IBus writes the file only once it listens.
            ibusAddress_ = IBusAddressIn(config);
            if (ibusAddress_.empty()) return false;
            if (ibusEngine() == "libpinyin") return true;
            // Asks IBus to use pinyin and reports not ready; the next poll, 50 ms later, checks
            // whether the engine took.
            ask({"ibus", "engine", "libpinyin"}, {"IBUS_ADDRESS=" + ibusAddress_});
            return false;
        });
}

DesktopInputMethod::~DesktopInputMethod() {
    stop();
}

bool DesktopInputMethod::startBus() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        problem_ = "cannot make a pipe";
        return false;
    }
    // The read end closes itself when the function returns, on every path.
    UniqueFd readEnd(fds[0]);
    // Kept clear of 3, where the child is to find it.
    UniqueFd writeEnd(::fcntl(fds[1], F_DUPFD_CLOEXEC, 10));
    ::close(fds[1]);
    bus_ = SpawnHelper(
        {*FindOnPath("dbus-daemon"), "--session", "--nofork", "--nopidfile", "--print-address=3"},
        busOutput_, problem_, std::nullopt, writeEnd.get());
    // Closes this process's copy of the write end, so the child's copy is the only one left; if
    // dbus-daemon ends without printing, the read sees the pipe's end instead of waiting out the
    // limit.
    writeEnd.reset();
    if (bus_ < 0) return false;
    // dbus-daemon prints its address as one line on descriptor 3. Nothing by the limit, or an
    // empty line, counts as failure.
    const auto address = ReadLine(readEnd.get(), std::chrono::steady_clock::now() + kStartLimit);
    if (!address || address->empty()) {
        problem_ = "dbus-daemon told no address: " + busOutput_.said();
        stop();
        return false;
    }
    address_ = *address;
    return true;
}

std::string DesktopInputMethod::ask(const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& environment) const {
    OutputCapture said;
    std::string problem;
    std::vector<std::string> command = arguments;
    // The program is resolved on PATH here; if it is not found, the answer is empty and nothing is
    // started.
    const auto program = FindOnPath(command.front());
    if (!program) return {};
    command.front() = *program;
    pid_t asked = SpawnHelper(command, said, problem, EnvironmentWith(environment));
    if (asked < 0) return {};
    // Each question waits for the bus, which gives up only after its own time-out: one that
    // hangs is no answer.
    const std::optional<int> status = WaitForEnd(asked, kRemoteLimit);
    // A time-out, a signal or a non-zero exit status all give "", which callers treat as "not yet"
    // or "none".
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return {};
    std::string answer = said.said();
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
    return answer;
}

bool DesktopInputMethod::answers() const {
    // The name of its current group, once it is on the bus; nothing before.
    return ask({"fcitx5-remote", "-q"}, {"DBUS_SESSION_BUS_ADDRESS=" + address_}) == "Default";
}

std::string DesktopInputMethod::ibusEngine() const {
    // Needs ibusAddress_, which is empty until startIBus has read it.
    return ask({"ibus", "engine"}, {"IBUS_ADDRESS=" + ibusAddress_});
}

std::string DesktopInputMethod::currentInputMethod() const {
    // IBus's engine name is mapped to "pinyin" so that both kinds answer alike; any other engine
    // gives "".
    if (kind_ == InputMethodKind::IBus) return ibusEngine() == "libpinyin" ? "pinyin" : "";
    return ask({"fcitx5-remote", "-n"}, {"DBUS_SESSION_BUS_ADDRESS=" + address_});
}

// IBus clients find the daemon through IBUS_ADDRESS; fcitx clients reach fcitx5 over the private
// session bus.
std::vector<std::pair<std::string, std::string>> DesktopInputMethod::environment() const {
    if (kind_ == InputMethodKind::IBus) {
        return {{"QT_IM_MODULE", "ibus"}, {"IBUS_ADDRESS", ibusAddress_}};
    }
    return {{"QT_IM_MODULE", "fcitx"}, {"DBUS_SESSION_BUS_ADDRESS", address_}};
}

// The daemon is stopped before the bus it is connected to.
void DesktopInputMethod::stop() {
    StopChild(daemon_);
    StopChild(bus_);
}

}  // namespace support
