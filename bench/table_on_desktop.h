#pragma once

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "started_program.h"
#include "support/desktop_window_manager.h"
#include "support/fake_game_server.h"
#include "support/server_frames.h"
#include "support/xvfb_server.h"

// Xlib last: its macros clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// What the desktop benchmarks share: the client seated at its table on a private X server under
// a window manager, and the benchmark's own X connection, which looks at the desktop and plays
// the other programs on it.
namespace bench {

using Clock = std::chrono::steady_clock;

inline constexpr auto kDesktopLimit = std::chrono::seconds(40);
inline const char* const kTableCaption = "korvash";
inline const char* const kSheetCaption = "战绩板";
inline const char* const kHallCaption = "Brenmoor山庄";

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = kDesktopLimit) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Windows that went away while the benchmark looked at them are of no interest.
inline int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// The private desktop, the fake game server, the hall window the client looks for, and the
// benchmark's own connection. The client is the one built beside the benchmark (KORVASH_EXE,
// which the benchmark's target defines) or the one KORVASH_BENCH_CLIENT names.
class TableDesktop {
  public:
    support::XvfbServer xvfb;
    std::unique_ptr<support::DesktopWindowManager> manager;
    support::FakeGameServer server;
    Display* display = nullptr;
    ClientFolder client{clientProgram(KORVASH_EXE)};
    std::vector<std::string> environment;
    std::string problem;

    explicit TableDesktop(
        support::ScreenSize size,
        support::DesktopWindowManager::Kind kind = support::DesktopWindowManager::Kind::Openbox)
        : xvfb(1, size) {
        if (!xvfb.running()) {
            problem = "no Xvfb: " + xvfb.problem();
            return;
        }
        manager = std::make_unique<support::DesktopWindowManager>(xvfb.display(), kind);
        if (!manager->running()) {
            problem = manager->problem();
            return;
        }
        if (!client.ready()) {
            problem = "cannot make a temporary folder";
            return;
        }
        environment = client.environment(xvfb.display());
        display = XOpenDisplay(xvfb.display().c_str());
        if (!display) {
            problem = "cannot open " + xvfb.display();
            return;
        }
        XSetErrorHandler(ignoreXErrors);
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        openHallWindow(size);
    }
    ~TableDesktop() {
        if (display) XCloseDisplay(display);
    }
    TableDesktop(const TableDesktop&) = delete;
    TableDesktop& operator=(const TableDesktop&) = delete;

    std::string commandLine() const {
        return "player1$pw$127.0.0.1$" + std::to_string(server.port()) +
               "$北京$0$127.0.0.1$1080$$$0$" + kHallCaption + "$Korvash$0$0$";
    }

    // The client, with `extraEnvironment` besides the desktop's.
    std::unique_ptr<Child> startClient(
        const std::vector<std::string>& extraEnvironment = {}) const {
        std::vector<std::string> all = environment;
        all.insert(all.end(), extraEnvironment.begin(), extraEnvironment.end());
        return client.start(commandLine(), all);
    }

    // Seats the client at the table as a server does: the login answer and four players.
    bool seatClient() {
        if (!waitUntil([&] { return server.frameCount() > 0; })) return false;
        server.send(support::BuildLoginReply({.loginResult = 1}));
        for (const std::uint8_t seat : {1, 2, 4, 8}) {
            server.send(support::BuildPlayerInfo({.seat = 1,
                                                  .nickname = "player" + std::to_string(seat),
                                                  .gold = 5000,
                                                  .account = "player" + std::to_string(seat),
                                                  .playerSeat = seat}));
        }
        server.waitUntilSent();
        return waitUntil([&] { return findWindow(kTableCaption) != 0; });
    }

    void name(::Window window, const std::string& caption) const {
        XChangeProperty(display, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(caption.data()),
                        static_cast<int>(caption.size()));
    }

    Atom atom(const char* atomName) const { return XInternAtom(display, atomName, False); }

    // The windows the manager manages.
    std::vector<::Window> managed() const { return rootWindows("_NET_CLIENT_LIST", 4096); }

    // The windows a property of the root lists, at most `most`.
    std::vector<::Window> rootWindows(const char* property, long most) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, DefaultRootWindow(display), atom(property), 0, most, False,
                           XA_WINDOW, &type, &format, &count, &after, &data);
        const auto* windows = reinterpret_cast<const ::Window*>(data);
        std::vector<::Window> all(windows, windows + (data ? count : 0));
        if (data) XFree(data);
        return all;
    }

    // The managed window of that caption the server shows, or 0.
    ::Window findWindow(const std::string& caption) const {
        for (const ::Window window : managed()) {
            if (captionOf(window) == caption && viewable(window)) return window;
        }
        return 0;
    }

    // What the desktop shows, for a failure's message.
    std::string shown() const {
        std::string all =
            "frames from the client: " + std::to_string(server.frameCount()) + "; managed windows:";
        for (const ::Window window : managed()) {
            all += " \"" + captionOf(window) + (viewable(window) ? "\"" : "\" (unmapped)");
        }
        return all;
    }

    std::string captionOf(::Window window) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, atom("_NET_WM_NAME"), 0, 1024, False, AnyPropertyType,
                           &type, &format, &count, &after, &data);
        std::string caption = data ? std::string(reinterpret_cast<char*>(data), count) : "";
        if (data) XFree(data);
        return caption;
    }

    bool viewable(::Window window) const {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    // The root's child holding the window: the manager's frame.
    ::Window frameOf(::Window window) const {
        for (;;) {
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
            if (children) XFree(children);
            if (parent == root || parent == 0) return window;
            window = parent;
        }
    }

    // The window's place in its parent (for a child of the root: on the screen).
    Rect placeOf(::Window window) const {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) return {};
        return {attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                attributes.height + 2 * attributes.border_width};
    }

    // The window's place on the screen, wherever it lies in the tree.
    Rect screenPlaceOf(::Window window) const {
        XWindowAttributes attributes;
        int x = 0, y = 0;
        ::Window child = 0;
        if (!XGetWindowAttributes(display, window, &attributes) ||
            !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                   &child)) {
            return {};
        }
        return {x, y, attributes.width, attributes.height};
    }

    // The root's children and the windows inside them, two levels down: the windows the manager
    // frames, and those it leaves alone.
    std::vector<::Window> topLevelWindows() const {
        std::vector<::Window> all;
        const std::function<void(::Window, int)> walk = [&](::Window parent, int depth) {
            ::Window root = 0, up = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, parent, &root, &up, &children, &count)) return;
            const std::vector<::Window> below(children, children + count);
            if (children) XFree(children);
            for (const ::Window child : below) {
                all.push_back(child);
                if (depth > 1) walk(child, depth - 1);
            }
        };
        walk(DefaultRootWindow(display), 3);
        return all;
    }

    // The window the manager names active (_NET_ACTIVE_WINDOW), or 0.
    ::Window activeWindow() const {
        const auto active = rootWindows("_NET_ACTIVE_WINDOW", 1);
        return active.empty() ? 0 : active.front();
    }

    // Asks the manager to make `window` the active one, as a taskbar or a pager asks.
    void activate(::Window window) const {
        constexpr long kFromAPager = 2;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = kFromAPager;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(display, False);
    }

    // The events the benchmark's connection holds are of no interest.
    void drain() const {
        XSync(display, False);
        while (XPending(display)) {
            XEvent ignored;
            XNextEvent(display, &ignored);
        }
    }

    // Waits until `frame` (a child of the root) has been configured, at most `limit`.
    void waitConfigured(::Window frame, std::chrono::milliseconds limit) const {
        const auto until = Clock::now() + limit;
        for (;;) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == ConfigureNotify && event.xconfigure.window == frame) return;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0) return;
            pollfd entry{ConnectionNumber(display), POLLIN, 0};
            ::poll(&entry, 1, int(left.count()));
        }
    }

  private:
    // In the screen's bottom right corner, out of the table's way.
    void openHallWindow(support::ScreenSize size) const {
        const ::Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), size.width - 400,
                                size.height - 224, 300, 200, 0, 0, 0);
        name(window, kHallCaption);
        XMapWindow(display, window);
        XSync(display, False);
    }
};

}  // namespace bench
