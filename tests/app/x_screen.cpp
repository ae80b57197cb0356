#include "x_screen.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "stand_in_hall.h"
#include "x_round_trips.h"

// Xlib last: its macros clash with other names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace app_test {
namespace {

// A window's property of `type`, as Xlib hands it out: `format` bits an item, `count` items.
struct Property {
    std::unique_ptr<unsigned char, int (*)(void*)> data{nullptr, XFree};
    int format = 0;
    unsigned long count = 0;
};

Property ReadProperty(Display* display, Window window, Atom property, Atom type, long length) {
    Property read;
    Atom actualType = None;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, length, False, type, &actualType,
                           &read.format, &read.count, &after, &data) != Success ||
        data == nullptr) {
        return {};
    }
    read.data.reset(data);
    if (actualType != type) return {};
    return read;
}

QString TextProperty(Display* display, Window window, Atom property, Atom type) {
    const Property read = ReadProperty(display, window, property, type, 1024);
    if (!read.data || read.format != 8) return {};
    const auto* bytes = reinterpret_cast<const char*>(read.data.get());
    return type == XA_STRING ? QString::fromLatin1(bytes, int(read.count))
                             : QString::fromUtf8(bytes, int(read.count));
}

QString Caption(Display* display, Window window) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const QString name = TextProperty(display, window, netName, utf8);
    return name.isEmpty() ? TextProperty(display, window, XA_WM_NAME, XA_STRING) : name;
}

// The program's windows come and go while the person looks at them: an X error about a window
// that is gone is no reason to end the test program, as Xlib's own handler would.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

std::vector<Window> WindowList(Display* display, Window window, const char* property) {
    const Property read =
        ReadProperty(display, window, XInternAtom(display, property, False), XA_WINDOW, 4096);
    if (!read.data || read.format != 32) return {};
    const auto* ids = reinterpret_cast<const unsigned long*>(read.data.get());
    return {ids, ids + read.count};
}

// The children of the root, bottom to top, as the X server stacks them.
std::vector<Window> RootChildren(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return {};
    }
    const std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
    return {children, children + count};
}

// The program's window in a child of the root: the child itself or the first window inside it,
// depth first, that the window manager has marked with WM_STATE; 0 where there is none.
Window MarkedWithin(Display* display, Window window, Atom wmState) {
    if (ReadProperty(display, window, wmState, wmState, 2).data) return window;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    const std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
    for (unsigned int i = 0; i < count; ++i) {
        if (const Window marked = MarkedWithin(display, children[i], wmState)) return marked;
    }
    return 0;
}

// The programs' top-level windows from the bottom to the top: those a window manager keeps (it
// puts each into a frame of its own, a child of the root), else the children of the root, each
// frame among them standing for the program's window inside it (a manager that keeps no list).
std::vector<Window> TopLevelWindows(Display* display) {
    const Window root = DefaultRootWindow(display);
    if (auto managed = WindowList(display, root, "_NET_CLIENT_LIST_STACKING"); !managed.empty()) {
        return managed;
    }
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window ignored = 0;
    if (!XQueryTree(display, root, &ignored, &parent, &children, &count)) return {};
    const std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
    std::vector<Window> windows;
    for (unsigned int i = 0; i < count; ++i) {
        const Window client =
            MarkedWithin(display, children[i], XInternAtom(display, "WM_STATE", False));
        windows.push_back(client != 0 ? client : children[i]);
    }
    return windows;
}

// The child of the root that holds `window` (a window manager's frame, or the window itself),
// or 0.
Window HolderOf(Display* display, Window window) {
    for (int depth = 0; depth < 16 && window != 0; ++depth) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root) return window;
        window = parent;
    }
    return 0;
}

// Whether the person sees the window: viewable, and not minimised. mutter keeps a minimised
// window mapped, beneath a guard window of its own that covers the screen, and only its WM_STATE
// (IconicState) says that it is down.
bool ShownOnScreen(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    if (attributes.map_state != IsViewable) return false;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const Property read = ReadProperty(display, window, wmState, wmState, 2);
    return !(read.data && read.format == 32 && read.count >= 1 &&
             reinterpret_cast<const long*>(read.data.get())[0] == IconicState);
}

std::optional<long> Cardinal(Display* display, Window window, const char* property) {
    const Property read =
        ReadProperty(display, window, XInternAtom(display, property, False), XA_CARDINAL, 1);
    if (!read.data || read.format != 32 || read.count != 1) return std::nullopt;
    return *reinterpret_cast<const long*>(read.data.get());
}

// The child of the root that holds the pointer (a manager's frame, or a window it does not
// frame), or 0.
Window RootChildUnderPointer(Display* display) {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                       &buttons)) {
        return 0;
    }
    return child;
}

// A child of the root's corner on the screen, none where it is gone.
std::optional<QPoint> CornerOf(Display* display, Window child) {
    XWindowAttributes attributes{};
    if (child == 0 || !XGetWindowAttributes(display, child, &attributes)) return std::nullopt;
    return QPoint(attributes.x, attributes.y);
}

// Whether the window manager moves the program's window in `child` for no one: a full-screen
// window, or one whose allowed actions (_NET_WM_ALLOWED_ACTIONS) leave moving out.
bool MovedByNoOne(Display* display, Window child) {
    const Window marked = MarkedWithin(display, child, XInternAtom(display, "WM_STATE", False));
    const Window client = marked != 0 ? marked : child;
    const auto lists = [&](const char* property, const char* atom) -> std::optional<bool> {
        const Property read =
            ReadProperty(display, client, XInternAtom(display, property, False), XA_ATOM, 64);
        if (!read.data || read.format != 32 || read.count == 0) return std::nullopt;
        const auto* atoms = reinterpret_cast<const Atom*>(read.data.get());
        return std::find(atoms, atoms + read.count, XInternAtom(display, atom, False)) !=
               atoms + read.count;
    };
    return lists("_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN").value_or(false) ||
           !lists("_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MOVE").value_or(true);
}

}  // namespace

XScreen::XScreen(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (!display_) return;
    XSetErrorHandler(IgnoreXError);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    hasTest_ = XTestQueryExtension(display_, &event, &error, &major, &minor) != 0;
}

XScreen::~XScreen() {
    if (display_) XCloseDisplay(display_);
}

unsigned long XScreen::findWindow(const QString& caption) const {
    if (!display_) return 0;
    // The topmost match: both lists run from the bottom to the top.
    const std::vector<Window> candidates = TopLevelWindows(display_);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (ShownOnScreen(display_, *it) && Caption(display_, *it) == caption) return *it;
    }
    return 0;
}

std::optional<QPoint> XScreen::origin(unsigned long window) const {
    if (!display_ || window == 0) return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y,
                               &child)) {
        return std::nullopt;
    }
    return QPoint(x, y);
}

std::optional<QRect> XScreen::placeOf(unsigned long window) const {
    const auto corner = origin(window);
    XWindowAttributes attributes{};
    if (!corner || !XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
    return QRect(*corner, QSize(attributes.width, attributes.height));
}

QImage XScreen::grab(const QRect& area) const {
    if (!display_) return {};
    const int screen = DefaultScreen(display_);
    const QRect clipped = area.intersected(
        QRect(0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)));
    if (clipped.isEmpty()) return {};
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), clipped.x(), clipped.y(),
                  unsigned(clipped.width()), unsigned(clipped.height()), AllPlanes, ZPixmap);
    if (!image) return {};
    QImage shot(clipped.size(), QImage::Format_RGB32);
    for (int y = 0; y < clipped.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shot.scanLine(y));
        for (int x = 0; x < clipped.width(); ++x) {
            line[x] = QRgb(XGetPixel(image, x, y)) | 0xff000000u;
        }
    }
    XDestroyImage(image);
    return shot;
}

QImage XScreen::grabScreen() const {
    if (!display_) return {};
    const int screen = DefaultScreen(display_);
    return grab(QRect(0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)));
}

QImage XScreen::settledGrab(const QRect& area) const {
    const auto take = [&] { return area.isEmpty() ? grabScreen() : grab(area); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    QImage last = take();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        QImage next = take();
        if (next == last) break;
        last = std::move(next);
    }
    return last;
}

void XScreen::click(QPoint at) {
    if (!ready()) return;
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    XSync(display_, False);
    pressAndRelease();
    settlePointer();
}

void XScreen::doubleClick(QPoint at) {
    if (!ready()) return;
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    XSync(display_, False);
    settlePointer();
    // Both clicks go to the server in one go: a round trip after each press, on a busy machine,
    // could let the person's two clicks fall further apart than the double-click time.
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
        XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
    }
    XSync(display_, False);
    settlePointer();
}

void XScreen::pressAndRelease(unsigned int button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

unsigned long XScreen::focusWindow() const {
    if (!display_) return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus == PointerRoot ? 0 : focus;
}

unsigned long XScreen::keyboardWindow() const {
    if (!display_) return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus != PointerRoot) return focus;
    Window root = 0;
    Window beneath = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &beneath, &rootX, &rootY, &x,
                       &y, &buttons) ||
        beneath == 0) {
        return 0;
    }
    const Window marked = MarkedWithin(display_, beneath, XInternAtom(display_, "WM_STATE", False));
    return marked != 0 ? marked : beneath;
}

unsigned long XScreen::activeWindow() const {
    if (!display_) return 0;
    const auto active = WindowList(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

void XScreen::key(unsigned long keysym, bool down) {
    const KeyCode code = XKeysymToKeycode(display_, KeySym(keysym));
    if (code == 0) return;
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XScreen::pressKeys(std::initializer_list<unsigned long> keysyms) {
    if (!ready()) return;
    for (unsigned long keysym : keysyms) key(keysym, true);
    for (auto it = std::rbegin(keysyms); it != std::rend(keysyms); ++it) key(*it, false);
}

void XScreen::sendKey(unsigned long window, unsigned long keysym) {
    if (!display_) return;
    for (const int type : {KeyPress, KeyRelease}) {
        XKeyEvent key{};
        key.type = type;
        key.display = display_;
        key.window = Window(window);
        key.root = DefaultRootWindow(display_);
        key.same_screen = True;
        key.keycode = XKeysymToKeycode(display_, KeySym(keysym));
        XEvent event{};
        event.xkey = key;
        XSendEvent(display_, Window(window), True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   &event);
    }
    XSync(display_, False);
}

void XScreen::typeText(const std::string& text) {
    if (!ready()) return;
    for (char ch : text) {
        const KeySym keysym = ch == ' ' ? XK_space : KeySym(static_cast<unsigned char>(ch));
        const KeyCode code = XKeysymToKeycode(display_, keysym);
        // Capitals and most symbols are the key's second level.
        const bool shifted = code != 0 && XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
        if (shifted) {
            pressKeys({XK_Shift_L, keysym});
        } else {
            pressKeys({keysym});
        }
    }
}

void XScreen::park() {
    if (!ready()) return;
    const int screen = DefaultScreen(display_);
    XTestFakeMotionEvent(display_, -1, DisplayWidth(display_, screen) - 1,
                         DisplayHeight(display_, screen) - 1, CurrentTime);
    XSync(display_, False);
}

void XScreen::hover(QPoint at) {
    if (!ready()) return;
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    XSync(display_, False);
}

void XScreen::drag(QPoint from, QPoint to) {
    using namespace std::chrono_literals;
    if (!ready()) return;
    XTestFakeMotionEvent(display_, -1, from.x(), from.y(), CurrentTime);
    XSync(display_, False);
    settlePointer();
    // The window dragged: the child of the root beneath the pointer (a manager's frame, or the
    // window itself).
    const Window held = RootChildUnderPointer(display_);
    const std::optional<QPoint> start = CornerOf(display_, held);
    const bool movable = start && !MovedByNoOne(display_, held);
    const std::string display = DisplayString(display_);
    MoveRequestWatch handOver(display);
    XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
    XSync(display_, False);
    // The program hands a press on its drag area to the window manager, which takes the
    // pointer and moves the window from then on, by as far as the pointer goes from where it
    // was then: the pointer stays until the manager has had the program's request.
    const bool handedOver = movable && handOver.cameWithin(3s);
    if (handedOver) WindowManagerAnswers(display, 1s);
    // A manager moves a window along with motion that comes in steps a moment apart.
    constexpr int kSteps = 20;
    for (int step = 1; step <= kSteps; ++step) {
        const QPoint at = from + (to - from) * step / kSteps;
        std::this_thread::sleep_for(30ms);
        XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
        XSync(display_, False);
    }
    // Released once the window stands where the pointer took it: the manager had the last step.
    if (handedOver) {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (CornerOf(display_, held) != *start + (to - from) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
    }
    XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
    XSync(display_, False);
    settlePointer();
}

void XScreen::moveWindow(unsigned long window, QPoint to) {
    if (!display_ || window == 0) return;
    XMoveWindow(display_, window, to.x(), to.y());
    XSync(display_, False);
}

void XScreen::postMessage(unsigned long window, std::uint32_t message) {
    if (!display_ || window == 0) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_KORVASH_WINDOW_MESSAGE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(message);
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

void XScreen::rightClick(QPoint at) {
    if (!ready()) return;
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    XSync(display_, False);
    pressAndRelease(3);
    settlePointer();
}

void XScreen::settlePointer() {
    // A window manager takes each press on a window first (its click to focus holds the pointer
    // until it lets the press through); keys pressed meanwhile would reach the program before
    // the click. Once nobody holds the pointer, the press and release have been delivered.
    const Window root = DefaultRootWindow(display_);
    for (int attempt = 0; attempt < 400; ++attempt) {
        const int grabbed = XGrabPointer(display_, root, False, 0, GrabModeAsync, GrabModeAsync,
                                         None, None, CurrentTime);
        if (grabbed == GrabSuccess) {
            XUngrabPointer(display_, CurrentTime);
            XSync(display_, False);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void XScreen::pressKeys(const std::vector<std::string>& keys) {
    if (!ready()) return;
    std::vector<unsigned long> keysyms;
    for (const std::string& name : keys) {
        if (const KeySym keysym = XStringToKeysym(name.c_str()); keysym != NoSymbol) {
            keysyms.push_back(keysym);
        }
    }
    for (unsigned long keysym : keysyms) key(keysym, true);
    for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it) key(*it, false);
}

std::vector<XScreen::ProgramWindow> XScreen::windowsOf(std::int64_t pid) const {
    std::vector<ProgramWindow> windows;
    if (!display_) return windows;
    const Window root = DefaultRootWindow(display_);
    const auto add = [&](Window window) {
        if (Cardinal(display_, window, "_NET_WM_PID") != pid) return;
        ProgramWindow found;
        found.id = window;
        found.caption = Caption(display_, window);
        found.shown = ShownOnScreen(display_, window);
        if (const auto place = placeOf(window)) found.place = *place;
        windows.push_back(found);
    };
    for (const Window window : WindowList(display_, root, "_NET_CLIENT_LIST_STACKING")) add(window);
    // Windows the manager leaves alone (override-redirect) lie above the managed ones.
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, root, &rootReturn, &parent, &children, &count)) {
        const std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, children[i], &attributes) &&
                attributes.override_redirect) {
                add(children[i]);
            }
        }
    }
    return windows;
}

std::vector<unsigned long> XScreen::taskbarEntriesOf(std::int64_t pid) const {
    std::vector<unsigned long> entries;
    if (!display_) return entries;
    for (const Window window :
         WindowList(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST")) {
        if (Cardinal(display_, window, "_NET_WM_PID") != pid) continue;
        const auto states = statesOf(window);
        if (std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR") == states.end()) {
            entries.push_back(window);
        }
    }
    return entries;
}

bool XScreen::stackedAbove(std::int64_t pid, unsigned long upper, unsigned long lower) const {
    const auto windows = windowsOf(pid);
    const auto listed = [&](unsigned long id) {
        return std::any_of(windows.begin(), windows.end(),
                           [&](const ProgramWindow& window) { return window.id == id; });
    };
    if (!listed(upper) || !listed(lower)) return false;
    // The server's order of the root's children, which the screen shows: a manager's list may
    // say otherwise where a program restacked its windows' frames itself.
    const std::vector<Window> stack = RootChildren(display_);
    const auto placeOf = [&](unsigned long id) {
        return std::find(stack.begin(), stack.end(), HolderOf(display_, id));
    };
    const auto below = placeOf(lower);
    const auto above = placeOf(upper);
    return below != stack.end() && above != stack.end() && above > below;
}

unsigned long XScreen::windowSized(std::int64_t pid, QSize size) const {
    for (const ProgramWindow& shown : windowsOf(pid)) {
        if (shown.shown && shown.place.size() == size) return shown.id;
    }
    return 0;
}

std::vector<std::string> XScreen::statesOf(unsigned long window) const {
    std::vector<std::string> states;
    if (!display_ || window == 0) return states;
    const Property read =
        ReadProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 64);
    if (!read.data || read.format != 32) return states;
    const auto* atoms = reinterpret_cast<const Atom*>(read.data.get());
    for (unsigned long i = 0; i < read.count; ++i) {
        const std::unique_ptr<char, int (*)(void*)> name(XGetAtomName(display_, atoms[i]), XFree);
        if (name) states.emplace_back(name.get());
    }
    return states;
}

QSize XScreen::size() const {
    if (!display_) return {};
    return QSize(DisplayWidth(display_, DefaultScreen(display_)),
                 DisplayHeight(display_, DefaultScreen(display_)));
}

std::optional<QRect> XScreen::workArea() const {
    if (!display_) return std::nullopt;
    const Property read =
        ReadProperty(display_, DefaultRootWindow(display_),
                     XInternAtom(display_, "_NET_WORKAREA", False), XA_CARDINAL, 4);
    if (!read.data || read.format != 32 || read.count < 4) return std::nullopt;
    const auto* values = reinterpret_cast<const long*>(read.data.get());
    return QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
}

bool XScreen::mappedByWindowManager(unsigned long window) const {
    if (!display_ || window == 0) return false;
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    const Property read = ReadProperty(display_, window, wmState, wmState, 2);
    constexpr long kNormalState = 1;
    return read.data && read.format == 32 && read.count >= 1 &&
           reinterpret_cast<const long*>(read.data.get())[0] == kNormalState;
}

bool XScreen::takenInByWindowManager(unsigned long window) const {
    if (!display_ || window == 0) return false;
    // mutter leaves WM_STATE on a window it let go, reading WithdrawnState, as ICCCM allows.
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    const Property read = ReadProperty(display_, window, wmState, wmState, 2);
    if (read.data && read.format == 32 && read.count >= 1 &&
        reinterpret_cast<const long*>(read.data.get())[0] != WithdrawnState) {
        return true;
    }
    const auto listed = WindowList(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST");
    return std::find(listed.begin(), listed.end(), window) != listed.end();
}

void XScreen::sendToRoot(unsigned long window, const char* messageType, std::vector<long> data) {
    if (!display_ || window == 0) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, messageType, False);
    event.xclient.format = 32;
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 5), event.xclient.data.l);
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
}

void XScreen::setState(unsigned long window, const char* state, bool on) {
    constexpr long kFromPager = 2;
    if (!display_) return;
    const long atom = long(XInternAtom(display_, state, False));
    sendToRoot(window, "_NET_WM_STATE", {on ? 1L : 0L, atom, 0, kFromPager});
}

void XScreen::minimise(unsigned long window) {
    sendToRoot(window, "WM_CHANGE_STATE", {IconicState});
}

void XScreen::activate(unsigned long window) {
    constexpr long kFromPager = 2;
    sendToRoot(window, "_NET_ACTIVE_WINDOW", {kFromPager, CurrentTime, 0});
}

void XScreen::moveTo(unsigned long window, QPoint to) {
    // North-west gravity, x and y given, from a pager.
    constexpr long kFlags = NorthWestGravity | (1L << 8) | (1L << 9) | (2L << 12);
    sendToRoot(window, "_NET_MOVERESIZE_WINDOW", {kFlags, to.x(), to.y(), 0, 0});
}

void XScreen::close(unsigned long window) {
    constexpr long kFromPager = 2;
    sendToRoot(window, "_NET_CLOSE_WINDOW", {CurrentTime, kFromPager});
}

std::vector<XScreen::StackedWindow> XScreen::shownStack() const {
    std::vector<StackedWindow> stack;
    if (!display_) return stack;
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    const QRect onScreen(QPoint(0, 0), size());
    for (const Window child : RootChildren(display_)) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, child, &attributes) ||
            attributes.map_state != IsViewable || attributes.c_class != InputOutput) {
            continue;
        }
        const QRect frame(attributes.x, attributes.y, attributes.width, attributes.height);
        if (!frame.intersects(onScreen)) continue;
        const Window marked = MarkedWithin(display_, child, wmState);
        const Window client = marked != 0 ? marked : child;
        if (!ShownOnScreen(display_, client)) continue;
        StackedWindow shown;
        shown.id = client;
        shown.pid = Cardinal(display_, client, "_NET_WM_PID").value_or(0);
        shown.caption = Caption(display_, client);
        XClassHint hint{};
        if (XGetClassHint(display_, client, &hint)) {
            shown.program = QString::fromLatin1(hint.res_class ? hint.res_class : "");
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
        }
        if (shown.program.isEmpty()) shown.program = shown.caption;
        shown.place = client == child ? frame : placeOf(client).value_or(frame);
        stack.push_back(shown);
    }
    return stack;
}

unsigned long XScreen::ownerOf(unsigned long window) const {
    Window owner = None;
    if (!display_ || !XGetTransientForHint(display_, window, &owner)) return 0;
    return owner;
}

unsigned long XScreen::keysHolder() const {
    const unsigned long focus = focusWindow();
    if (focus == 0 || focus == DefaultRootWindow(display_)) return 0;
    const Window holder = HolderOf(display_, focus);
    if (holder == 0) return 0;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, holder, &attributes) ||
        attributes.map_state != IsViewable) {
        return 0;
    }
    const Window marked = MarkedWithin(display_, holder, XInternAtom(display_, "WM_STATE", False));
    return marked != 0 ? marked : holder;
}

std::int64_t XScreen::pidOf(unsigned long window) const {
    if (!display_ || window == 0) return 0;
    return Cardinal(display_, window, "_NET_WM_PID").value_or(0);
}

void MoveHallAside(XScreen& screen) {
    if (const unsigned long hall = screen.findWindow(kHallCaption)) {
        screen.moveWindow(hall, QPoint(1045, 0));
    }
}

}  // namespace app_test
