/*
 * Starts tint2 or xfce4-panel under dbus-run-session, with a home and XDG folders of its own that
 * hold settings written here. It then polls the X screen every 20 ms, for up to 20 seconds, until
 * the work area leaves out the panel's edge. The constructor records any failure in problem_ and
 * stops whatever it started. stop(), which the destructor also runs, signals the session's
 * descendants, stops the session process and removes the home.
 */
#include "desktop_panel.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/xfce_panel_settings.h"
#include "x_screen.h"

namespace app_test {

namespace {

// Xfce's panel fetches its settings over D-Bus from a settings daemon it starts first.
constexpr std::chrono::seconds kStartLimit{20};

// The name serves both as the executable looked up on PATH and, through packageOf, as the Debian
// package named in a skip message.
const char* ProgramName(DesktopPanel::Program program) {
    return program == DesktopPanel::Program::Tint2 ? "tint2" : "xfce4-panel";
}

// tint2 as a person sets it up: one panel with the task list and a clock, in the layer above
// windows, reserving its whole size.
std::string Tint2Settings(DesktopPanel::Edge edge, int thickness) {
    // For Edge::Bottom and a thickness of 30, this gives "panel_position = bottom center
    // horizontal" and "panel_size = 100% 30".
    return std::string(
               "panel_items = TC\n"
               "panel_monitor = primary\n"
               "panel_position = ") +
           (edge == DesktopPanel::Edge::Top ? "top" : "bottom") +
           " center horizontal\n"
           "panel_size = 100% " +
           std::to_string(thickness) +
           "\n"
           "panel_layer = top\n"
           "strut_policy = follow_size\n"
           "autohide = 0\n"
           "wm_menu = 1\n"
           "rounded = 0\n"
           "border_width = 0\n"
           "background_color = #222222 100\n"
           "panel_background_id = 1\n"
           "time1_format = %H:%M\n";
}

// Every process below `pid`: the panel and its bus under dbus-run-session, and what they
// started (Xfce's settings daemon, its plug-ins).
void EndDescendants(pid_t pid) {
    // The recursion comes before the kill, so the deepest processes are signalled first and each
    // parent after its children.
    for (const pid_t child : support::ChildrenOf(pid)) {
        EndDescendants(child);
        ::kill(child, SIGTERM);
    }
}

}  // namespace

bool WorkAreaLeavesOut(const XScreen& screen, DesktopPanel::Edge edge) {
    const auto area = screen.workArea();
    // QRect::bottom() is the last row, so a full-height area ends at height()-1. On a 1024-row
    // screen, a 30-pixel bottom panel leaves an area ending at 993, which is below 1023. Having no
    // work area at all counts as not left out.
    return area && (edge == DesktopPanel::Edge::Top ? area->top() > 0
                                                    : area->bottom() < screen.size().height() - 1);
}

std::optional<std::string> DesktopPanel::findExecutable(Program program) {
    // Without dbus-run-session the panel is never started, so the program counts as missing even
    // when it is on PATH.
    if (!support::FindOnPath("dbus-run-session")) return std::nullopt;
    return support::FindOnPath(ProgramName(program));
}

const char* DesktopPanel::packageOf(Program program) {
    return ProgramName(program);
}

DesktopPanel::DesktopPanel(const std::string& display, Program program, Edge edge, int thickness) {
    namespace fs = std::filesystem;
    const auto found = findExecutable(program);
    const std::string name = ProgramName(program);
    if (!found) {
        problem_ = name + " is not installed (package " + packageOf(program) + ")";
        return;
    }
    // Several panels may share a screen: each has a home of its own.
    static std::atomic<int> made{0};
    // The process id, the display without its leading colon (":99" gives "99") and a per-process
    // counter keep homes apart across processes, displays and panels. remove_all clears whatever
    // an earlier run left under the same name.
    const fs::path home =
        fs::temp_directory_path() / ("korvash-panel-" + std::to_string(::getpid()) + "-" +
                                     display.substr(1) + "-" + std::to_string(made++));
    home_ = home.string();
    std::error_code failed;
    fs::remove_all(home, failed);
    const fs::path runtime = home / "runtime";
    const fs::path settings = program == Program::Tint2
                                  ? home / ".config/tint2"
                                  : home / ".config/xfce4/xfconf/xfce-perchannel-xml";
    // One error_code carries through these steps, so the later ones are skipped after the first
    // failure. The runtime folder is owner-only because XDG_RUNTIME_DIR must be.
    fs::create_directories(runtime, failed);
    if (!failed) fs::create_directories(settings, failed);
    if (!failed) fs::permissions(runtime, fs::perms::owner_all, failed);
    if (failed) {
        problem_ = "cannot make the panel's home " + home_ + ": " + failed.message();
        return;
    }
    std::vector<std::string> arguments = {*support::FindOnPath("dbus-run-session"), "--", *found};
    if (program == Program::Tint2) {
        std::ofstream(settings / "tint2rc") << Tint2Settings(edge, thickness);
        arguments.insert(arguments.end(), {"-c", (settings / "tint2rc").string()});
    } else {
        std::ofstream(settings / "xfce4-panel.xml")
            << support::XfcePanelSettings(edge == Edge::Top, thickness);
        arguments.push_back("--sm-client-disable");
    }
    std::vector<std::string> variables = {
        "DISPLAY=" + display,
        "HOME=" + home_,
        "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_CACHE_HOME=" + (home / ".cache").string(),
        "XDG_DATA_HOME=" + (home / ".local/share").string(),
        "XDG_RUNTIME_DIR=" + runtime.string(),
    };
    variables = support::InSessionOfItsOwn(variables);
    // The display is opened before spawning, so a display that cannot be watched leaves no process
    // behind.
    const XScreen watcher(display);
    if (!watcher.ready()) {
        problem_ = "cannot open the display " + display + " to watch " + name + " start";
        return;
    }
    support::OutputCapture output;
    pid_ = support::SpawnHelper(arguments, output, problem_, variables);
    if (pid_ < 0) return;
    problem_ = support::AwaitHelper(pid_, name, "reserve its strip of the screen", output,
                                    std::chrono::steady_clock::now() + kStartLimit,
                                    std::chrono::milliseconds(20),
                                    [&] { return WorkAreaLeavesOut(watcher, edge); });
    // Once problem_ is set, running() reports false, whether the panel timed out or exited early.
    if (!problem_.empty()) stop();
}

DesktopPanel::~DesktopPanel() {
    stop();
}

void DesktopPanel::stop() {
    // dbus-run-session ends once its program has, not when it is told to.
    if (pid_ > 0) EndDescendants(pid_);
    support::StopChild(pid_);
    std::error_code ignored;
    // The home is removed even when no process started, because the constructor can fail after
    // creating it.
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

}  // namespace app_test
