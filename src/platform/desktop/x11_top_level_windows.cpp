#include "platform/desktop/x11_top_level_windows.h"

#include <deque>
#include <memory>
#include <vector>

// Xlib's macros clash with other names: its headers come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::x11 {

namespace {

using XFreed = std::unique_ptr<unsigned char, int (*)(void*)>;

std::vector<::Window> Children(Display* display, ::Window window) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count) || !children) return {};
    const XFreed owned(reinterpret_cast<unsigned char*>(children), XFree);
    return {children, children + count};
}

std::vector<::Window> ClientList(Display* display) {
    const Atom name = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), name, 0, 65536, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) != Success ||
        !data) {
        return {};
    }
    const XFreed owned(data, XFree);
    if (type != XA_WINDOW || format != 32) return {};
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    return {ids, ids + count};
}

bool CarriesWmState(Display* display, ::Window window, Atom wmState) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType,
                                         &type, &format, &count, &after, &data) == Success;
    if (data) XFree(data);
    return read && type != None;
}

}  // namespace

unsigned long ClientWindowWithin(Display* display, unsigned long window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    // Breadth first, as the nearest marked window is the program's: a manager's frame holds
    // decorations and the program's window, which holds the program's own children.
    std::deque<::Window> pending{window};
    while (!pending.empty()) {
        const ::Window next = pending.front();
        pending.pop_front();
        if (CarriesWmState(display, next, wmState)) return next;
        for (const ::Window child : Children(display, next)) pending.push_back(child);
    }
    return 0;
}

unsigned long FindTopLevelWindow(Display* display,
                                 const std::function<bool(unsigned long)>& matches) {
    for (const ::Window window : ClientList(display)) {
        if (matches(window)) return window;
    }
    const std::vector<::Window> children = Children(display, DefaultRootWindow(display));
    for (const ::Window window : children) {
        if (matches(window)) return window;
    }
    for (const ::Window window : children) {
        const ::Window client = ClientWindowWithin(display, window);
        if (client != 0 && client != window && matches(client)) return client;
    }
    return 0;
}

}  // namespace platform::x11
