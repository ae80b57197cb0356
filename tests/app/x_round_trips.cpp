#include "x_round_trips.h"

#include <poll.h>

#include <atomic>
#include <functional>
#include <initializer_list>

// Xlib last: its macros clash with other names.
#include <X11/Xlib.h>

namespace app_test {

// A connection of its own for a round trip or a watch: the answer comes as an event, which the
// connection a test looks at the screen through never reads.
class EventReader {
  public:
    explicit EventReader(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~EventReader() {
        if (display_) XCloseDisplay(display_);
    }
    EventReader(const EventReader&) = delete;
    EventReader& operator=(const EventReader&) = delete;

    Display* display() const { return display_; }

    // Hears what programs send the root for the window manager and for those that watch the
    // root (the toolkit's answers to pings) or its children (requests to move a window).
    void hearTheRoot() const {
        XSelectInput(display_, DefaultRootWindow(display_),
                     StructureNotifyMask | SubstructureNotifyMask);
        XSync(display_, False);
    }

    // Waits until an event that `answers` comes, at most `limit`.
    bool waitFor(const std::function<bool(const XEvent&)>& answers,
                 std::chrono::milliseconds limit) const {
        if (!display_) return false;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event{};
                XNextEvent(display_, &event);
                if (answers(event)) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd readable{ConnectionNumber(display_), POLLIN, 0};
            poll(&readable, 1, int(left.count()));
        }
    }

  private:
    Display* display_;
};

namespace {

XEvent ClientMessageTo(Window window, Atom type, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    int i = 0;
    for (const long item : data) event.xclient.data.l[i++] = item;
    return event;
}

}  // namespace

bool ProgramAnswersPing(const std::string& display, unsigned long window,
                        std::chrono::milliseconds limit) {
    const EventReader reader(display);
    Display* connection = reader.display();
    if (!connection || window == 0) return false;
    reader.hearTheRoot();
    const Atom protocols = XInternAtom(connection, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(connection, "_NET_WM_PING", False);
    // The answer carries the ping's time stamp back: a number of the test's own tells it from
    // the manager's pings.
    static std::atomic<long> lastStamp{0x4b000000};
    const long stamp = ++lastStamp;
    XEvent question = ClientMessageTo(window, protocols, {long(ping), stamp, long(window)});
    XSendEvent(connection, window, False, NoEventMask, &question);
    XFlush(connection);
    return reader.waitFor(
        [&](const XEvent& event) {
            return event.type == ClientMessage && event.xclient.message_type == protocols &&
                   Atom(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == stamp;
        },
        limit);
}

bool WindowManagerAnswers(const std::string& display, std::chrono::milliseconds limit) {
    const EventReader reader(display);
    Display* connection = reader.display();
    if (!connection) return false;
    const Window root = DefaultRootWindow(connection);
    const Window unmapped = XCreateSimpleWindow(connection, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(connection, unmapped, PropertyChangeMask);
    const Atom extents = XInternAtom(connection, "_NET_FRAME_EXTENTS", False);
    XEvent question =
        ClientMessageTo(unmapped, XInternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS", False), {});
    XSendEvent(connection, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &question);
    XFlush(connection);
    return reader.waitFor(
        [&](const XEvent& event) {
            return event.type == PropertyNotify && event.xproperty.window == unmapped &&
                   event.xproperty.atom == extents;
        },
        limit);
}

MoveRequestWatch::MoveRequestWatch(const std::string& display)
    : reader_(std::make_unique<EventReader>(display)) {
    if (reader_->display()) reader_->hearTheRoot();
}

MoveRequestWatch::~MoveRequestWatch() = default;

bool MoveRequestWatch::cameWithin(std::chrono::milliseconds limit) {
    Display* connection = reader_->display();
    if (!connection) return false;
    const Atom moveResize = XInternAtom(connection, "_NET_WM_MOVERESIZE", False);
    return reader_->waitFor(
        [&](const XEvent& event) {
            return event.type == ClientMessage && event.xclient.message_type == moveResize;
        },
        limit);
}

}  // namespace app_test
