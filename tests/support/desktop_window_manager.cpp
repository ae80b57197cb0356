#include "support/desktop_window_manager.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"

// Xlib last: its macros clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace support {

namespace {

constexpr std::chrono::seconds kStartLimit{15};

}  // namespace

// Whether a window manager has named itself on the root window: _NET_SUPPORTING_WM_CHECK
// names a child window that carries the same property.
bool WindowManagerAnnounced(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool announced = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        announced = count == 1;
        XFree(data);
    }
    return announced;
}

const char* DesktopWindowManager::packageOf(Kind kind) {
    switch (kind) {
        case Kind::Mutter:
            return "mutter";
        case Kind::Xfwm4:
            return "xfwm4";
        case Kind::KWin:
            return "kwin-x11";
        case Kind::I3:
            return "i3-wm";
        case Kind::Openbox:
            break;
    }
    return "openbox";
}

namespace {

// mutter and KWin, and xfwm4 for its settings daemon (xfconf), want a session bus; a test's
// environment has none, and xfwm4 without its settings ends at its start.
bool NeedsSessionBus(DesktopWindowManager::Kind kind) {
    return kind != DesktopWindowManager::Kind::Openbox && kind != DesktopWindowManager::Kind::I3;
}

// The managers that composite the screen themselves.
bool Composites(DesktopWindowManager::Kind kind) {
    return kind == DesktopWindowManager::Kind::Mutter || kind == DesktopWindowManager::Kind::KWin;
}

const char* ProgramOf(DesktopWindowManager::Kind kind) {
    switch (kind) {
        case DesktopWindowManager::Kind::KWin:
            return "kwin_x11";
        case DesktopWindowManager::Kind::I3:
            return "i3";
        default:
            return DesktopWindowManager::packageOf(kind);
    }
}

// i3 as it comes, less its status bar (the system's configuration starts i3bar and i3status,
// programs a test's screen has no use for).
constexpr const char* kI3Configuration = "font pango:monospace 8\n";

// Whether a compositing manager owns the screen's compositing selection, as EWMH asks.
bool CompositingAnnounced(Display* display) {
    const Atom selection = XInternAtom(display, "_NET_WM_CM_S0", False);
    return XGetSelectionOwner(display, selection) != None;
}

}  // namespace

std::optional<std::string> DesktopWindowManager::findExecutable(Kind kind) {
    if (NeedsSessionBus(kind) && !FindOnPath("dbus-run-session")) return std::nullopt;
    return FindOnPath(ProgramOf(kind));
}

namespace {

std::vector<std::string> CommandLine(DesktopWindowManager::Kind kind, const std::string& program,
                                     const std::string& configFile) {
    switch (kind) {
        case DesktopWindowManager::Kind::I3:
            return {program, "-c", configFile};
        case DesktopWindowManager::Kind::Mutter:
            return {*FindOnPath("dbus-run-session"),
                    "--",
                    program,
                    "--x11",
                    "--replace",
                    "--sm-disable"};
        case DesktopWindowManager::Kind::Xfwm4:
            return {*FindOnPath("dbus-run-session"),
                    "--",
                    program,
                    "--replace",
                    "--compositor=off",
                    "--sm-client-disable"};
        case DesktopWindowManager::Kind::KWin:
            return {*FindOnPath("dbus-run-session"), "--", program, "--replace"};
        case DesktopWindowManager::Kind::Openbox:
            break;
    }
    return {program, "--sm-disable"};
}

}  // namespace

DesktopWindowManager::DesktopWindowManager(const std::string& display, Kind kind) : kind_(kind) {
    const auto program = findExecutable(kind);
    const std::string name = packageOf(kind);
    if (!program) {
        problem_ = name + " is not installed (package " + name + ")";
        return;
    }
    // The manager's own environment: the test's display, and no session manager to find.
    std::vector<std::string> variables = {"DISPLAY=" + display};
    // KWin composites through OpenGL 2 or not at all (never falling back on XRender quietly).
    if (kind == Kind::KWin) variables.push_back("KWIN_COMPOSE=O2");
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("DISPLAY=", 0) == 0 || variable.rfind("SESSION_MANAGER=", 0) == 0) {
            continue;
        }
        variables.push_back(variable);
    }
    // The wait watches the screen through one connection, opened before the manager starts and
    // kept to the end. An X server resets when its last client leaves, and drops every
    // connection still being set up as it does: a probe that connected and left again and
    // again, the screen's only client until the manager is in, cut the manager's own connection
    // now and then, and openbox ended with "Failed to open the display".
    const std::unique_ptr<Display, int (*)(Display*)> watcher(XOpenDisplay(display.c_str()),
                                                              &XCloseDisplay);
    if (!watcher) {
        problem_ = "cannot open the display " + display + " to watch " + name + " start";
        return;
    }
    // Everything it says, on either output (openbox says why it fails on standard output), is
    // kept for the failure message.
    OutputCapture output;
    if (kind == Kind::I3) {
        configFile_ = (std::filesystem::temp_directory_path() /
                       ("korvash-i3-" + std::to_string(::getpid()) + "-" + display.substr(1)))
                          .string();
        std::ofstream(configFile_) << kI3Configuration;
    }
    pid_ = SpawnHelper(CommandLine(kind, *program, configFile_), output, problem_, variables);
    if (pid_ < 0) return;
    problem_ = AwaitHelper(pid_, name, "take the screen", output,
                           std::chrono::steady_clock::now() + kStartLimit,
                           std::chrono::milliseconds(20), [&] {
                               return WindowManagerAnnounced(watcher.get()) &&
                                      (!Composites(kind) || CompositingAnnounced(watcher.get()));
                           });
    if (!problem_.empty()) stop();
}

DesktopWindowManager::~DesktopWindowManager() {
    stop();
}

bool DesktopWindowManager::alive() {
    if (pid_ <= 0) return false;
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void DesktopWindowManager::hold() {
    signalAll(SIGSTOP);
}

void DesktopWindowManager::release() {
    signalAll(SIGCONT);
}

void DesktopWindowManager::signalAll(int signal) {
    if (pid_ <= 0) return;
    // The manager itself may be a child of the program started (dbus-run-session).
    for (const pid_t child : ChildrenOf(pid_)) ::kill(child, signal);
    ::kill(pid_, signal);
}

void DesktopWindowManager::stop() {
    // A held manager would not hear that it is to end.
    release();
    // dbus-run-session ends its daemon once its program ends, not when it is told to end.
    if (NeedsSessionBus(kind_) && pid_ > 0) {
        for (const pid_t child : ChildrenOf(pid_)) ::kill(child, SIGTERM);
    }
    StopChild(pid_);
    if (!configFile_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(configFile_, ignored);
    }
}

}  // namespace support
