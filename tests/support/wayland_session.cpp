#include "support/wayland_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <QString>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <vector>

#include "support/desktop_window_manager.h"

// Xlib last: its macros clash with other names.
#include <X11/Xlib.h>

extern char** environ;

namespace support {

namespace {

// A compositor starts XWayland in a second or two; a sanitizer build of many tests side by
// side on a loaded machine makes that much longer.
constexpr std::chrono::seconds kStartLimit{60};

bool IsMutter(WaylandSession::Kind kind) {
    return kind == WaylandSession::Kind::Mutter || kind == WaylandSession::Kind::MutterNested;
}

// The compositor's program on PATH.
const char* CompositorOf(WaylandSession::Kind kind) {
    if (kind == WaylandSession::Kind::KWin) return "kwin_wayland";
    if (kind == WaylandSession::Kind::Sway) return "sway";
    return IsMutter(kind) ? "mutter" : "weston";
}

const char* PackageOf(WaylandSession::Kind kind) {
    return kind == WaylandSession::Kind::KWin ? "kwin-wayland" : CompositorOf(kind);
}

// KWin starts the session's programs once XWayland is up, with DISPLAY naming it: this one
// says it on KWin's output.
constexpr const char* kKWinDisplayTeller = "#!/bin/sh\necho \"KWin's X display $DISPLAY\"\n";

// Debian's kwin_wayland carries a file capability (to raise its limits), and a container that
// may not grant it refuses to run it at all ("Operation not permitted"). A copy carries none
// and runs everywhere; KWin takes its own platform plug-in only in a program of its name.
std::string RunnableKWinIn(const std::filesystem::path& folder, std::string& problem) {
    const auto copy = folder / "kwin" / "kwin_wayland";
    std::error_code error;
    std::filesystem::create_directories(copy.parent_path(), error);
    if (!error) std::filesystem::copy_file(*FindOnPath("kwin_wayland"), copy, error);
    if (error) problem = "cannot copy kwin_wayland to " + copy.string() + ": " + error.message();
    return copy.string();
}

// sway starts the session's programs once its outputs are up, with DISPLAY naming the X display
// its XWayland takes at the first connection and SWAYSOCK its command socket: this one says them
// on sway's output. The output is the size the other sessions have.
constexpr const char* kSwayConfiguration =
    "xwayland enable\n"
    "output HEADLESS-1 resolution 1280x1024\n"
    "exec sh -c 'echo \"sway: X display $DISPLAY, Wayland display $WAYLAND_DISPLAY, commands "
    "at $SWAYSOCK\"'\n";

std::vector<std::string> CommandLine(WaylandSession::Kind kind) {
    if (kind == WaylandSession::Kind::Sway) {
        // sway refuses root: in a user namespace of its own the test's user (root in a
        // container) is an ordinary one, who still owns the runtime folder and /tmp/.X11-unix.
        return {*FindOnPath("unshare"), "--user",  "--map-user=1000", "--map-group=1000",
                *FindOnPath("sway"),    "--config"};
    }
    if (kind == WaylandSession::Kind::KWin) {
        return {*FindOnPath("dbus-run-session"),
                "--",
                "(the copy of kwin_wayland)",
                "--virtual",
                "--xwayland",
                "--width=1280",
                "--height=1024",
                "--no-lockscreen",
                "--no-global-shortcuts"};
    }
    if (kind == WaylandSession::Kind::MutterNested) {
        return {*FindOnPath("dbus-run-session"),
                "--",
                *FindOnPath("mutter"),
                "--wayland",
                "--nested",
                "--sm-disable"};
    }
    if (kind == WaylandSession::Kind::Mutter) {
        return {*FindOnPath("dbus-run-session"),
                "--",
                *FindOnPath("mutter"),
                "--wayland",
                "--headless",
                "--virtual-monitor",
                "1280x1024",
                "--sm-disable"};
    }
    return {*FindOnPath("weston"), "--backend=headless-backend.so",
            "--xwayland",          "--width=1280",
            "--height=1024",       "--idle-time=0"};
}

// The X display the compositor's log names once it listens.
std::string DisplayInLog(WaylandSession::Kind kind, const std::string& log) {
    static const std::regex mutter("public X11 display (:[0-9]+)");
    static const std::regex weston("xserver listening on display (:[0-9]+)");
    static const std::regex kwin("KWin's X display (:[0-9]+)");
    static const std::regex sway("sway: X display (:[0-9]+)");
    std::smatch found;
    const std::regex& said = kind == WaylandSession::Kind::KWin   ? kwin
                             : kind == WaylandSession::Kind::Sway ? sway
                             : IsMutter(kind)                     ? mutter
                                                                  : weston;
    return std::regex_search(log, found, said) ? found[1].str() : std::string();
}

// mutter writes XWayland's authority file into the runtime folder; weston's XWayland asks for
// none.
std::string AuthorityFileIn(const std::filesystem::path& runtimeFolder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(runtimeFolder, error)) {
        if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth.")) {
            return entry.path().string();
        }
    }
    return {};
}

// XWayland puts its socket into /tmp/.X11-unix, which a compositor that makes the folder itself
// leaves writable only by its owner (under the umask) and then refuses; a desktop's system makes
// it at boot, writable by all with the sticky bit, as X servers expect.
void PrepareX11SocketFolder() {
    constexpr const char* kFolder = "/tmp/.X11-unix";
    ::mkdir(kFolder, 01777);
    struct stat status {};
    if (::stat(kFolder, &status) == 0 && status.st_uid == ::geteuid() &&
        (status.st_mode & 01777) != 01777) {
        ::chmod(kFolder, 01777);
    }
}

}  // namespace

std::optional<std::string> WaylandSession::missingPackage(Kind kind) {
    if (!FindOnPath(CompositorOf(kind))) return PackageOf(kind);
    if (kind != Kind::Weston && kind != Kind::Sway && !FindOnPath("dbus-run-session")) {
        return "dbus-daemon";
    }
    if (kind == Kind::Sway && !FindOnPath("unshare")) return "util-linux";
    if (!FindOnPath("Xwayland")) return "xwayland";
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    if (!std::filesystem::exists(
            (plugins + QStringLiteral("/platforms/libqwayland-generic.so")).toStdString())) {
        return "qt6-wayland";
    }
    return std::nullopt;
}

WaylandSession::WaylandSession(Kind kind, const std::string& hostDisplay) : kind_(kind) {
    if (const auto missing = missingPackage(kind)) {
        problem_ = *missing + " is not installed (package " + *missing + ")";
        return;
    }
    std::string folder = "/tmp/korvash-session-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        problem_ = "cannot make a runtime folder in /tmp";
        return;
    }
    runtimeFolder_ = folder;
    PrepareX11SocketFolder();
    const std::string socket =
        kind == Kind::KWin ? "kwin-0" : std::string(CompositorOf(kind)) + "-0";
    std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtimeFolder_.string()};
    if (kind == Kind::Weston) environment.push_back("WAYLAND_DISPLAY=" + socket);
    if (kind == Kind::Sway) {
        // wlroots' headless output, drawn in memory, and no input devices to look for.
        for (const char* variable :
             {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"}) {
            environment.emplace_back(variable);
        }
    }
    if (kind == Kind::MutterNested) {
        environment.push_back("DISPLAY=" + hostDisplay);
        // The nested output's size (mutter's own setting for it; 800 x 600 without).
        environment.push_back("MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x1024");
    }
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        bool replaced = false;
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "XAUTHORITY=", "XDG_RUNTIME_DIR=",
                                 "SESSION_MANAGER=", "WAYLAND_SOCKET="}) {
            replaced = replaced || variable.starts_with(name);
        }
        if (!replaced) environment.push_back(variable);
    }
    std::vector<std::string> arguments = CommandLine(kind);
    if (kind == Kind::Sway) {
        const auto configuration = runtimeFolder_ / "sway.config";
        std::ofstream(configuration) << kSwayConfiguration;
        arguments.push_back(configuration.string());
    } else if (kind != Kind::MutterNested && kind != Kind::Mutter) {
        arguments.push_back("--socket=" + socket);
    }
    if (kind == Kind::KWin) {
        arguments[2] = RunnableKWinIn(runtimeFolder_, problem_);
        if (!problem_.empty()) return;
        const auto teller = runtimeFolder_ / "tell-display";
        std::ofstream(teller) << kKWinDisplayTeller;
        std::filesystem::permissions(teller, std::filesystem::perms::owner_all);
        arguments.push_back(teller.string());
    }
    pid_ = SpawnHelper(arguments, output_, problem_, environment);
    if (pid_ < 0) return;
    if (!awaitDisplay()) {
        stop();
        return;
    }
    // mutter and sway name their socket themselves, the first free name in the runtime folder,
    // and say it.
    const std::regex named(kind == Kind::Sway ? "Wayland display ([^ ,\n]+)"
                                              : "Wayland display name '([^']+)'");
    std::smatch found;
    const std::string log = output_.said();
    const std::string wayland =
        (IsMutter(kind) || kind == Kind::Sway) && std::regex_search(log, found, named)
            ? found[1].str()
            : socket;
    variables_ = {{"XDG_SESSION_TYPE", "wayland"},
                  {"WAYLAND_DISPLAY", wayland},
                  {"DISPLAY", display_},
                  {"XDG_RUNTIME_DIR", runtimeFolder_.string()}};
    if (IsMutter(kind)) variables_.emplace("XDG_CURRENT_DESKTOP", "GNOME");
    if (kind == Kind::KWin) variables_.emplace("XDG_CURRENT_DESKTOP", "KDE");
    // A program sway starts finds its command socket so.
    static const std::regex commands("commands at ([^ \n]+)");
    if (kind == Kind::Sway && std::regex_search(log, found, commands)) {
        variables_.emplace("SWAYSOCK", found[1].str());
    }
    if (const char* authority = std::getenv("XAUTHORITY")) {
        variables_.emplace("XAUTHORITY", authority);
    }
}

bool WaylandSession::awaitDisplay() {
    const std::string name = CompositorOf(kind_);
    std::string authority;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    problem_ = AwaitHelper(pid_, name, "start XWayland", output_, deadline,
                           std::chrono::milliseconds(50), [&] {
                               display_ = DisplayInLog(kind_, output_.said());
                               authority = AuthorityFileIn(runtimeFolder_);
                               return !display_.empty() && (!IsMutter(kind_) || !authority.empty());
                           });
    if (!problem_.empty()) return false;
    joined_.set("DISPLAY", QByteArray::fromStdString(display_));
    if (!authority.empty()) joined_.set("XAUTHORITY", QByteArray::fromStdString(authority));
    // One connection watches the screen until the window manager is in (weston starts XWayland
    // at the first connection).
    const std::unique_ptr<Display, int (*)(Display*)> watcher(XOpenDisplay(display_.c_str()),
                                                              &XCloseDisplay);
    if (!watcher) {
        problem_ = "cannot open XWayland's display " + display_ + ": " + output_.said();
        return false;
    }
    problem_ = AwaitHelper(pid_, name, "manage XWayland's screen", output_, deadline,
                           std::chrono::milliseconds(50),
                           [&] { return WindowManagerAnnounced(watcher.get()); });
    return problem_.empty();
}

WaylandSession::~WaylandSession() {
    stop();
}

void WaylandSession::stop() {
    // dbus-run-session ends its daemon once its program ends, not when it is told to end.
    if (kind_ != Kind::Weston && kind_ != Kind::Sway && pid_ > 0) {
        for (const pid_t child : ChildrenOf(pid_)) ::kill(child, SIGTERM);
    }
    StopChild(pid_);
    if (!runtimeFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeFolder_, ignored);
        runtimeFolder_.clear();
    }
}

}  // namespace support
