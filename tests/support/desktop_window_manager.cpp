#include "support/desktop_window_manager.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/xfce_panel_settings.h"

// Xlib last: its macros clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace support {

namespace {

constexpr std::chrono::seconds kStartLimit{15};

// marco ends at its start without the mouse settings of MATE's settings daemon (package
// mate-settings-daemon-common), which a MATE desktop always has and marco does not depend on.
constexpr const char* kMateMouseSettings =
    "/usr/share/glib-2.0/schemas/org.mate.peripherals-mouse.gschema.xml";

// openbox's configuration in LXDE's session (package openbox-lxde-session).
constexpr const char* kLxdeOpenboxSettings = "/etc/xdg/openbox/LXDE/rc.xml";

// The panel layout Debian's Xfce starts from (package xfce4-panel).
constexpr const char* kXfceDefaultPanel = "/etc/xdg/xfce4/panel/default.xml";

// The root window's 32-bit property of that type, as Xlib hands its items: longs (empty where
// it is missing or of another type).
std::vector<long> RootProperty(Display* display, const char* name, Atom type, long length) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False),
                           0, length, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (format == 32) {
            const auto* first = reinterpret_cast<const long*>(data);
            items.assign(first, first + count);
        }
        XFree(data);
    }
    return items;
}

}  // namespace

// Whether a window manager has named itself on the root window: _NET_SUPPORTING_WM_CHECK
// names a child window that carries the same property.
bool WindowManagerAnnounced(Display* display) {
    return RootProperty(display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).size() == 1;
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
        case Kind::I3AsShipped:
            return "i3";
        case Kind::GnomeShell:
            return "gnome-shell";
        case Kind::Mate:
            return std::filesystem::exists(kMateMouseSettings) ? "mate-panel"
                                                               : "mate-settings-daemon-common";
        case Kind::XfceBottomPanel:
        case Kind::XfceTopPanel:
        case Kind::XfceAsShipped:
            return "xfce4-panel";
        case Kind::OpenboxTint2:
            return "tint2";
        case Kind::Lxde:
            return std::filesystem::exists(kLxdeOpenboxSettings) ? "lxpanel"
                                                                 : "openbox-lxde-session";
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
    using enum DesktopWindowManager::Kind;
    return kind == Mutter || kind == KWin || kind == GnomeShell || kind == Mate ||
           kind == XfceBottomPanel || kind == XfceTopPanel || kind == XfceAsShipped;
}

// The desktops that bring a panel of their own, started beside the manager.
bool WithPanel(DesktopWindowManager::Kind kind) {
    using enum DesktopWindowManager::Kind;
    return kind == Mate || kind == XfceBottomPanel || kind == XfceTopPanel ||
           kind == XfceAsShipped || kind == OpenboxTint2 || kind == Lxde;
}

// The whole desktops, each in a home of its own.
bool WholeDesktop(DesktopWindowManager::Kind kind) {
    using enum DesktopWindowManager::Kind;
    return kind == I3AsShipped || kind == GnomeShell || WithPanel(kind);
}

// The panel of a desktop that has one.
const char* PanelOf(DesktopWindowManager::Kind kind) {
    using enum DesktopWindowManager::Kind;
    switch (kind) {
        case Mate:
            return "mate-panel";
        case OpenboxTint2:
            return "tint2";
        case Lxde:
            return "lxpanel";
        default:
            return "xfce4-panel";
    }
}

const char* ProgramOf(DesktopWindowManager::Kind kind) {
    switch (kind) {
        case DesktopWindowManager::Kind::KWin:
            return "kwin_x11";
        case DesktopWindowManager::Kind::I3:
        case DesktopWindowManager::Kind::I3AsShipped:
            return "i3";
        case DesktopWindowManager::Kind::GnomeShell:
            return "gnome-shell";
        case DesktopWindowManager::Kind::Mate:
            return "marco";
        case DesktopWindowManager::Kind::XfceBottomPanel:
        case DesktopWindowManager::Kind::XfceTopPanel:
        case DesktopWindowManager::Kind::XfceAsShipped:
            return "xfwm4";
        case DesktopWindowManager::Kind::OpenboxTint2:
        case DesktopWindowManager::Kind::Lxde:
            return "openbox";
        default:
            return DesktopWindowManager::packageOf(kind);
    }
}

// i3 as it comes, less its status bar (the system's configuration starts i3bar and i3status,
// programs a test's screen has no use for).
constexpr const char* kI3Configuration = "font pango:monospace 8\n";

// Whether i3bar shows on the screen: a viewable window of its class, which i3 took in as a
// dock (into a frame of its own, so looked for below the root's children too).
bool BarShown(Display* display) {
    const auto search = [&](auto& self, Window parent, int depth) -> bool {
        Window root = 0, above = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, parent, &root, &above, &children, &count)) return false;
        const std::unique_ptr<Window, int (*)(void*)> kept(children, &XFree);
        for (unsigned int i = 0; i < count; ++i) {
            XClassHint hint{};
            XWindowAttributes attributes{};
            if (XGetClassHint(display, children[i], &hint)) {
                const bool bar = hint.res_class && std::string(hint.res_class) == "i3bar";
                XFree(hint.res_name);
                XFree(hint.res_class);
                if (bar && XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable) {
                    return true;
                }
            }
            if (depth > 0 && self(self, children[i], depth - 1)) return true;
        }
        return false;
    };
    return search(search, DefaultRootWindow(display), 1);
}

// Whether the pixel at (x, y) of the screen is a shade of grey (GNOME Shell's overview and its
// banners are; its desktop, the default blue background, is not).
bool GreyAt(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return true;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    const int red = int((pixel >> 16) & 0xFF), green = int((pixel >> 8) & 0xFF),
              blue = int(pixel & 0xFF);
    return std::max({red, green, blue}) - std::min({red, green, blue}) < 24;
}

// GNOME Shell opens its overview as a session starts, and shows a banner at the top while the
// person has not moved (here: that the session runs as root). A player leaves the overview with
// Esc and moves the pointer: so does the test, until the desktop shows at the screen's bottom
// corner and where the banner was.
bool LeaveTheOverview(Display* display, std::chrono::steady_clock::time_point deadline) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    for (int step = 0; std::chrono::steady_clock::now() < deadline; ++step) {
        if (!GreyAt(display, 10, height - 10) && !GreyAt(display, width / 2, 70)) return true;
        if (step % 4 == 0) {
            XTestFakeKeyEvent(display, escape, True, CurrentTime);
            XTestFakeKeyEvent(display, escape, False, CurrentTime);
        }
        XTestFakeMotionEvent(display, -1, width / 2 + (step % 2) * 8, height / 2, CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

// Whether a compositing manager owns the screen's compositing selection, as EWMH asks.
bool CompositingAnnounced(Display* display) {
    const Atom selection = XInternAtom(display, "_NET_WM_CM_S0", False);
    return XGetSelectionOwner(display, selection) != None;
}

// Whether the manager names a work area that leaves out part of the screen: a panel has mapped
// and reserved its strip.
bool PanelLeftOutOfWorkArea(Display* display) {
    const std::vector<long> area = RootProperty(display, "_NET_WORKAREA", XA_CARDINAL, 4);
    const Screen* screen = DefaultScreenOfDisplay(display);
    return area.size() == 4 &&
           (area[2] < WidthOfScreen(screen) || area[3] < HeightOfScreen(screen));
}

}  // namespace

std::optional<std::string> DesktopWindowManager::findExecutable(Kind kind) {
    if (NeedsSessionBus(kind) && !FindOnPath("dbus-run-session")) return std::nullopt;
    // i3's bar and what feeds it, as Debian's i3 package brings them.
    if (kind == Kind::I3AsShipped && (!FindOnPath("i3bar") || !FindOnPath("i3status"))) {
        return std::nullopt;
    }
    if (kind == Kind::GnomeShell && !FindOnPath("dbus-daemon")) return std::nullopt;
    if (WithPanel(kind) && (!FindOnPath(PanelOf(kind)) || !FindOnPath("sh"))) return std::nullopt;
    if (kind == Kind::Mate && !std::filesystem::exists(kMateMouseSettings)) return std::nullopt;
    if (kind == Kind::Lxde && !std::filesystem::exists(kLxdeOpenboxSettings)) return std::nullopt;
    return FindOnPath(ProgramOf(kind));
}

namespace {

std::vector<std::string> CommandLine(DesktopWindowManager::Kind kind, const std::string& program,
                                     const std::string& configFile) {
    switch (kind) {
        case DesktopWindowManager::Kind::I3:
            return {program, "-c", configFile};
        // GNOME Shell is mutter with its shell: started the same way.
        case DesktopWindowManager::Kind::Mutter:
        case DesktopWindowManager::Kind::GnomeShell:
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
        // i3 reads its configuration from the home, where its first start put it.
        case DesktopWindowManager::Kind::I3AsShipped:
            return {*FindOnPath("dbus-run-session"), "--", program};
        // The panel beside the manager, in the same session, as the desktop's session starts
        // them; marco with its compositing on, as MATE's settings have it where the screen can.
        case DesktopWindowManager::Kind::Mate:
            return {*FindOnPath("dbus-run-session"),
                    "--",
                    *FindOnPath("sh"),
                    "-c",
                    "mate-panel & exec \"$0\" --replace --sm-disable --composite",
                    program};
        case DesktopWindowManager::Kind::XfceBottomPanel:
        case DesktopWindowManager::Kind::XfceTopPanel:
        case DesktopWindowManager::Kind::XfceAsShipped:
            return {*FindOnPath("dbus-run-session"),
                    "--",
                    *FindOnPath("sh"),
                    "-c",
                    "xfce4-panel --sm-client-disable & "
                    "exec \"$0\" --replace --compositor=on --sm-client-disable",
                    program};
        case DesktopWindowManager::Kind::OpenboxTint2:
            return {*FindOnPath("dbus-run-session"),    "--",   *FindOnPath("sh"), "-c",
                    "tint2 & exec \"$0\" --sm-disable", program};
        case DesktopWindowManager::Kind::Lxde:
            return {*FindOnPath("dbus-run-session"),
                    "--",
                    *FindOnPath("sh"),
                    "-c",
                    std::string("lxpanel --profile LXDE & exec \"$0\" --config-file ") +
                        kLxdeOpenboxSettings + " --sm-disable",
                    program};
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
    if (WholeDesktop(kind)) {
        const std::vector<std::string> session = prepareSession(display);
        if (session.empty()) return;
        variables.insert(variables.end(), session.begin(), session.end());
    }
    variables = InSessionOfItsOwn(variables);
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
    // A window the watch reads may go between its listing and the read (a bar or a panel
    // restarting at its start): Xlib's default handler would end the whole test program for it.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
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
                                      (!Composites(kind) || CompositingAnnounced(watcher.get())) &&
                                      (kind != Kind::I3AsShipped || BarShown(watcher.get())) &&
                                      (!WithPanel(kind) || PanelLeftOutOfWorkArea(watcher.get()));
                           });
    if (problem_.empty() && kind == Kind::GnomeShell &&
        !LeaveTheOverview(watcher.get(), std::chrono::steady_clock::now() + 2 * kStartLimit)) {
        problem_ = "GNOME Shell's overview or banner stayed on the screen";
    }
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
    // dbus-run-session ends its daemon once its program ends, not when it is told to end; a
    // desktop's panel is the manager's child.
    std::vector<pid_t> grandchildren;
    if (NeedsSessionBus(kind_) && pid_ > 0) {
        for (const pid_t child : ChildrenOf(pid_)) {
            for (const pid_t grandchild : ChildrenOf(child)) {
                ::kill(grandchild, SIGTERM);
                grandchildren.push_back(grandchild);
            }
            ::kill(child, SIGTERM);
        }
    }
    StopChild(pid_);
    // xfce4-panel, its X server about to go, now and then leaves SIGTERM unanswered and would
    // outlive the test: what still runs of them a second later is killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (const pid_t grandchild : grandchildren) {
        // An ended one the system has not reaped yet counts as ended.
        const auto running = [&] {
            std::ifstream stat("/proc/" + std::to_string(grandchild) + "/stat");
            std::string pid, name, state;
            return stat >> pid >> name >> state && state != "Z";
        };
        while (running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (running()) ::kill(grandchild, SIGKILL);
    }
    StopChild(systemBus_);
    std::error_code ignored;
    if (!configFile_.empty()) std::filesystem::remove(configFile_, ignored);
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

std::vector<std::string> DesktopWindowManager::prepareSession(const std::string& display) {
    namespace fs = std::filesystem;
    const fs::path home =
        fs::temp_directory_path() /
        ("korvash-desktop-" + std::to_string(::getpid()) + "-" + display.substr(1));
    home_ = home.string();
    std::error_code failed;
    fs::remove_all(home, failed);
    const fs::path runtime = home / "runtime";
    fs::create_directories(runtime, failed);
    if (!failed) fs::permissions(runtime, fs::perms::owner_all, failed);
    if (failed) {
        problem_ = "cannot make the desktop's home " + home_ + ": " + failed.message();
        return {};
    }
    std::vector<std::string> variables = {
        "HOME=" + home_,
        "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_CACHE_HOME=" + (home / ".cache").string(),
        "XDG_DATA_HOME=" + (home / ".local/share").string(),
        "XDG_RUNTIME_DIR=" + runtime.string(),
    };
    if (kind_ == Kind::I3AsShipped) {
        // What i3's first-start wizard leaves: the system's configuration, in the home. Without
        // one there the wizard asks the player for a modifier key in a window of its own.
        fs::create_directories(home / ".config/i3", failed);
        fs::copy_file("/etc/i3/config", home / ".config/i3/config", failed);
        if (failed) {
            problem_ = "cannot copy i3's configuration /etc/i3/config: " + failed.message();
            return {};
        }
        variables.push_back("XDG_CURRENT_DESKTOP=i3");
        return variables;
    }
    if (kind_ == Kind::XfceBottomPanel || kind_ == Kind::XfceTopPanel) {
        const fs::path channels = home / ".config/xfce4/xfconf/xfce-perchannel-xml";
        fs::create_directories(channels, failed);
        if (failed) {
            problem_ = "cannot make Xfce's settings folder: " + failed.message();
            return {};
        }
        std::ofstream(channels / "xfce4-panel.xml")
            << XfcePanelSettings(kind_ == Kind::XfceTopPanel, 30);
    }
    if (kind_ == Kind::XfceAsShipped) {
        // What the panel's first start asks the person, answered "Use default config": the
        // system's layout becomes the person's settings.
        const fs::path channels = home / ".config/xfce4/xfconf/xfce-perchannel-xml";
        fs::create_directories(channels, failed);
        fs::copy_file(kXfceDefaultPanel, channels / "xfce4-panel.xml", failed);
        if (failed) {
            problem_ = std::string("cannot copy Xfce's default panel layout ") + kXfceDefaultPanel +
                       ": " + failed.message();
            return {};
        }
    }
    if (kind_ != Kind::GnomeShell) return variables;
    // GNOME Shell on X11, as a session started by a display manager: with a system bus (which
    // it asks for logind and the accounts service; here nobody answers there).
    const fs::path socket = home / "system_bus_socket";
    std::ofstream(home / "system-bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>system</type><listen>unix:path="
        << socket.string()
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
    OutputCapture output;
    systemBus_ = SpawnHelper({*FindOnPath("dbus-daemon"), "--nofork", "--nopidfile",
                              "--config-file=" + (home / "system-bus.conf").string()},
                             output, problem_);
    if (systemBus_ < 0) return {};
    problem_ = AwaitHelper(systemBus_, "dbus-daemon", "listen as the system bus", output,
                           std::chrono::steady_clock::now() + kStartLimit,
                           std::chrono::milliseconds(20), [&] { return fs::exists(socket); });
    if (!problem_.empty()) return {};
    variables.insert(variables.end(),
                     {"DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + socket.string(),
                      "XDG_SESSION_TYPE=x11", "XDG_CURRENT_DESKTOP=GNOME",
                      "XDG_SESSION_DESKTOP=gnome", "GNOME_SHELL_SESSION_MODE=user"});
    return variables;
}

}  // namespace support
