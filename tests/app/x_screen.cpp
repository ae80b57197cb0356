#include "x_screen.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include "stand_in_hall.h"

// Xlib last: its macros clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace app_test {
namespace {

QString TextProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                           &count, &after, &data) != Success ||
        data == nullptr) {
        return {};
    }
    const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    if (actualType != type || format != 8) return {};
    const auto* bytes = reinterpret_cast<const char*>(data);
    return type == XA_STRING ? QString::fromLatin1(bytes, int(count))
                             : QString::fromUtf8(bytes, int(count));
}

QString Caption(Display* display, Window window) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const QString name = TextProperty(display, window, netName, utf8);
    return name.isEmpty() ? TextProperty(display, window, XA_WM_NAME, XA_STRING) : name;
}

// The programs' top-level windows from the bottom to the top: those a window manager keeps (it
// puts each into a frame of its own, a child of the root), else the children of the root.
std::vector<Window> TopLevelWindows(Display* display) {
    const Window root = DefaultRootWindow(display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False),
                           0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
        if (format == 32 && count > 0) {
            const auto* windows = reinterpret_cast<const Window*>(data);
            return {windows, windows + count};
        }
    }
    Window parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    Window ignored = 0;
    if (!XQueryTree(display, root, &ignored, &parent, &children, &childCount)) return {};
    const std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
    return {children, children + childCount};
}

void SendToRoot(Display* display, Window window, const char* message,
                std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    int i = 0;
    for (long value : data) event.xclient.data.l[i++] = value;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

}  // namespace

XScreen::XScreen(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (!display_) return;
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
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, *it, &attributes)) continue;
        if (attributes.map_state != IsViewable) continue;
        if (Caption(display_, *it) == caption) return *it;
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

void XScreen::click(QPoint at) {
    if (!ready()) return;
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    XSync(display_, False);
    pressAndRelease();
}

void XScreen::doubleClick(QPoint at) {
    if (!ready()) return;
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
    XSync(display_, False);
    pressAndRelease();
    pressAndRelease();
}

void XScreen::pressAndRelease() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void XScreen::park() {
    if (!ready()) return;
    const int screen = DefaultScreen(display_);
    XTestFakeMotionEvent(display_, -1, DisplayWidth(display_, screen) - 1,
                         DisplayHeight(display_, screen) - 1, CurrentTime);
    XSync(display_, False);
}

void XScreen::moveWindow(unsigned long window, QPoint to) {
    if (!display_ || window == 0) return;
    XMoveWindow(display_, window, to.x(), to.y());
    XSync(display_, False);
}

void XScreen::closeByManager(unsigned long window) {
    if (!display_ || window == 0) return;
    // Source 2: a pager or a person's action, as the close button of a frame or Alt+F4.
    SendToRoot(display_, window, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
}

void XScreen::activateByManager(unsigned long window) {
    if (!display_ || window == 0) return;
    SendToRoot(display_, window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

void XScreen::tapKey(const char* keyName, const std::vector<const char*>& held) {
    if (!ready()) return;
    const auto code = [&](const char* name) {
        return XKeysymToKeycode(display_, XStringToKeysym(name));
    };
    for (const char* modifier : held)
        XTestFakeKeyEvent(display_, code(modifier), True, CurrentTime);
    XTestFakeKeyEvent(display_, code(keyName), True, CurrentTime);
    XTestFakeKeyEvent(display_, code(keyName), False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        XTestFakeKeyEvent(display_, code(*it), False, CurrentTime);
    }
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

void MoveHallAside(XScreen& screen) {
    if (const unsigned long hall = screen.findWindow(kHallCaption)) {
        screen.moveWindow(hall, QPoint(1045, 0));
    }
}

}  // namespace app_test
