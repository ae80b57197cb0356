/*
 * Opens its own X connection, subscribes to the root window's substructure notices and seeds each
 * existing root child's rectangle. takeNotices drains those notices into each child's current
 * rectangle and a copy taken at its map. placeAtLastMap drains first, climbs to the root child and
 * adds the window's present offset within it.
 */
#include "first_frames.h"

#include <X11/Xlib.h>

namespace app_test {

FirstFrames::FirstFrames(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    if (!display_) return;
    root_ = DefaultRootWindow(display_);
    // Because input is selected before the tree is read, a window created in between appears in
    // both, never in neither.
    XSelectInput(display_, root_, SubstructureNotifyMask);
    // The windows already there: their places now, as no notice will tell them.
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, children[i], &attributes)) {
                placeNow_[children[i]] =
                    QRect(attributes.x, attributes.y, attributes.width, attributes.height);
            }
        }
        if (children) XFree(children);
    }
}

FirstFrames::~FirstFrames() {
    if (display_) XCloseDisplay(display_);
}

void FirstFrames::takeNotices() {
    // XSync waits until the server has handled every request so far, so notices from before this
    // point are queued when XPending counts them.
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        switch (event.type) {
            case CreateNotify:
                if (event.xcreatewindow.parent == root_) {
                    const auto& e = event.xcreatewindow;
                    placeNow_[e.window] = QRect(e.x, e.y, e.width, e.height);
                }
                break;
            case ConfigureNotify:
                // Notices received through the root's selection concern root children, whose
                // coordinates are screen coordinates.
                if (event.xconfigure.event == root_) {
                    const auto& e = event.xconfigure;
                    placeNow_[e.window] = QRect(e.x, e.y, e.width, e.height);
                }
                break;
            case ReparentNotify:
                if (event.xreparent.parent == root_) {
                    const auto& e = event.xreparent;
                    placeNow_[e.window].moveTo(e.x, e.y);
                }
                break;
            case MapNotify:
                if (event.xmap.event == root_) {
                    placeAtMap_[event.xmap.window] = placeNow_[event.xmap.window];
                }
                break;
            case DestroyNotify:
                if (event.xdestroywindow.event == root_) {
                    // Erasing both entries keeps a later window with the same id from inheriting
                    // this window's places.
                    placeNow_.erase(event.xdestroywindow.window);
                    placeAtMap_.erase(event.xdestroywindow.window);
                }
                break;
            default:
                break;
        }
    }
}

unsigned long FirstFrames::topLevelOf(unsigned long window) const {
    Window current = window;
    for (;;) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, current, &rootReturn, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        // A parent of 0 means current is the root itself. A failed query, as for a destroyed
        // window, returns 0.
        if (parent == root_ || parent == 0) return current;
        current = parent;
    }
}

std::optional<QRect> FirstFrames::placeAtLastMap(unsigned long window) {
    if (!display_) return std::nullopt;
    takeNotices();
    const unsigned long top = topLevelOf(window);
    const auto mapped = placeAtMap_.find(top);
    if (top == 0 || mapped == placeAtMap_.end()) return std::nullopt;
    // The window's corner within its frame, as it lies there now.
    int x = 0, y = 0;
    Window child = 0;
    // A frame mapped at (100, 50) with the window at (8, 20) inside it gives (108, 70). The size
    // is the window's own, not the frame's.
    XTranslateCoordinates(display_, window, top, 0, 0, &x, &y, &child);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
    return QRect(mapped->second.topLeft() + QPoint(x, y),
                 QSize(attributes.width, attributes.height));
}

}  // namespace app_test
