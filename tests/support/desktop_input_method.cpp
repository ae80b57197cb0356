#include "support/desktop_input_method.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <chrono>
#include <fstream>

#include "support/loopback.h"

extern char** environ;

namespace support {

namespace {

// A loaded machine starts it slowly.
constexpr std::chrono::seconds kStartLimit{30};
constexpr std::chrono::seconds kRemoteLimit{3};

std::filesystem::path QtFrontEnd() {
    return std::filesystem::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) /
           "platforminputcontexts" / "libfcitx5platforminputcontextplugin.so";
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// This process's environment with `variables` in place of its own values of them and without
// a Wayland display, which fcitx5 would try first.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& variables) {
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

std::optional<std::string> DesktopInputMethod::missing() {
    if (!FindOnPath("fcitx5") || !FindOnPath("fcitx5-remote")) {
        return "fcitx5 is not installed (package fcitx5)";
    }
    if (!std::filesystem::exists("/usr/share/fcitx5/addon/pinyin.conf")) {
        return "fcitx5's pinyin is not installed (package fcitx5-chinese-addons)";
    }
    if (!std::filesystem::exists(QtFrontEnd())) {
        return "fcitx5's Qt 6 front end is not installed (package fcitx5-frontend-qt6)";
    }
    if (!FindOnPath("dbus-daemon")) return "dbus-daemon is not installed (package dbus-daemon)";
    return std::nullopt;
}

DesktopInputMethod::DesktopInputMethod(const std::string& display,
                                       const std::filesystem::path& folder,
                                       bool halfWidthPunctuationAfterLetters) {
    if (const auto absent = missing()) {
        problem_ = *absent;
        return;
    }
    const auto config = folder / "fcitx5-config";
    WriteFile(config / "fcitx5" / "profile",
              "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
              "[Groups/0/Items/0]\nName=pinyin\nLayout=\n\n[GroupOrder]\n0=Default\n");
    if (!halfWidthPunctuationAfterLetters) {
        WriteFile(config / "fcitx5" / "conf" / "punctuation.conf",
                  "HalfWidthPuncAfterLetterOrNumber=False\n");
    }
    if (!startBus()) return;
    fcitx_ =
        SpawnHelper({*FindOnPath("fcitx5")}, output_, problem_,
                    EnvironmentWith({"DISPLAY=" + display, "DBUS_SESSION_BUS_ADDRESS=" + address_,
                                     "XDG_CONFIG_HOME=" + config.string(),
                                     "XDG_DATA_HOME=" + (folder / "fcitx5-data").string(),
                                     "XDG_CACHE_HOME=" + (folder / "fcitx5-cache").string()}));
    if (fcitx_ < 0) {
        stop();
        return;
    }
    // Its pinyin loads after it came onto the bus; keys typed before would go in as letters.
    problem_ = AwaitHelper(
        fcitx_, "fcitx5", "come onto its bus", output_,
        std::chrono::steady_clock::now() + kStartLimit, std::chrono::milliseconds(50), [&] {
            return output_.said().find("Loaded addon pinyin") != std::string::npos && answers();
        });
    if (!problem_.empty()) stop();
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
    UniqueFd readEnd(fds[0]);
    // Kept clear of 3, where the child is to find it.
    UniqueFd writeEnd(::fcntl(fds[1], F_DUPFD_CLOEXEC, 10));
    ::close(fds[1]);
    bus_ = SpawnHelper(
        {*FindOnPath("dbus-daemon"), "--session", "--nofork", "--nopidfile", "--print-address=3"},
        busOutput_, problem_, std::nullopt, writeEnd.get());
    writeEnd.reset();
    if (bus_ < 0) return false;
    const auto address = ReadLine(readEnd.get(), std::chrono::steady_clock::now() + kStartLimit);
    if (!address || address->empty()) {
        problem_ = "dbus-daemon told no address: " + busOutput_.said();
        stop();
        return false;
    }
    address_ = *address;
    return true;
}

std::string DesktopInputMethod::remote(const std::string& option) const {
    OutputCapture said;
    std::string problem;
    pid_t remote = SpawnHelper({*FindOnPath("fcitx5-remote"), option}, said, problem,
                               EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + address_}));
    if (remote < 0) return {};
    // Each question waits for the bus, which gives up only after its own time-out: one that
    // hangs is no answer.
    const std::optional<int> status = WaitForEnd(remote, kRemoteLimit);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return {};
    std::string answer = said.said();
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
    return answer;
}

bool DesktopInputMethod::answers() const {
    // The name of its current group, once it is on the bus; nothing before.
    return remote("-q") == "Default";
}

std::string DesktopInputMethod::currentInputMethod() const {
    return remote("-n");
}

std::vector<std::pair<std::string, std::string>> DesktopInputMethod::environment() const {
    return {{"QT_IM_MODULE", "fcitx"}, {"DBUS_SESSION_BUS_ADDRESS", address_}};
}

void DesktopInputMethod::stop() {
    StopChild(fcitx_);
    StopChild(bus_);
}

}  // namespace support
