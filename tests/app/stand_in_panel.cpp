/*
 * Opens its own X connection, creates a strip-shaped window along the monitor's top or bottom
 * edge, marks it as a dock and reserves its strip through strut properties, pins its place and
 * size with size hints, then maps it. The destructor closes that connection, and the X server
 * frees the window with it. `viewable` asks the server for the window's map state, and `workArea`
 * reads what the window manager has left for other windows from the root window.
 */
#include "stand_in_panel.h"

#include <array>

// Xlib last: its macros clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace app_test {

StandInPanel::StandInPanel(const std::string& display, QSize screen, QRect monitor, Edge edge,
                           int thickness)
    : display_(XOpenDisplay(display.c_str())) {
    if (!display_) return;
    const bool top = edge == Edge::Top;
    // QRect's bottom() is top + height - 1. Example: a monitor at y 0, 768 high, bottom edge,
    // thickness 30 gives y = 0 + 767 + 1 - 30 = 738, so rows 738 to 767.
    place_ = QRect(monitor.left(), top ? monitor.top() : monitor.bottom() + 1 - thickness,
                   monitor.width(), thickness);
    XSetWindowAttributes attributes{};
    // QRgb carries alpha in its top byte; the mask keeps only the red, green and blue bits for the
    // background pixel.
    attributes.background_pixel = kColour & 0xffffff;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), place_.x(), place_.y(),
                            unsigned(place_.width()), unsigned(place_.height()), 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWBackPixel, &attributes);
    const auto atom = [&](const char* name) { return XInternAtom(display_, name, False); };
    const Atom dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(display_, window_, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, from the X screen's edges; then each strip's extent along its
    // edge, the monitor's.
    std::array<long, 12> strut{};
    if (top) {
        // The top strut is measured down from the X screen's top: a 30-pixel strip at y 0 reserves
        // 30.
        strut[2] = place_.bottom() + 1;
        strut[8] = place_.left();
        strut[9] = place_.right();
    } else {
        // The bottom strut counts up from the X screen's bottom, not the monitor's: with a
        // 768-high screen and the strip at 738, that is 30.
        strut[3] = screen.height() - place_.top();
        strut[10] = place_.left();
        strut[11] = place_.right();
    }
    XChangeProperty(display_, window_, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut.data()), 12);
    // The same array's first four values give the older whole-edge property, for managers that
    // read only `_NET_WM_STRUT`.
    XChangeProperty(display_, window_, atom("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut.data()), 4);
    // Where it stands, as the program chose: a manager would otherwise place it like any window.
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | PMinSize | PMaxSize;
    hints.x = place_.x();
    hints.y = place_.y();
    hints.min_width = hints.max_width = place_.width();
    hints.min_height = hints.max_height = place_.height();
    XSetWMNormalHints(display_, window_, &hints);
    askToShow();
}

void StandInPanel::askToShow() {
    if (!display_ || !window_) return;
    XMapWindow(display_, window_);
    // Waits until the server has handled the map request, so a later `viewable` check sees it.
    XSync(display_, False);
}

StandInPanel::~StandInPanel() {
    if (display_) XCloseDisplay(display_);
}

bool StandInPanel::viewable() const {
    XWindowAttributes attributes{};
    return display_ && window_ && XGetWindowAttributes(display_, window_, &attributes) &&
           attributes.map_state == IsViewable;
}

std::optional<QRect> StandInPanel::workArea() const {
    if (!display_) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom workArea = XInternAtom(display_, "_NET_WORKAREA", False);
    // The length is in 32-bit units: four values, the first desktop's x, y, width and height.
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), workArea, 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
        !data) {
        return std::nullopt;
    }
    std::optional<QRect> area;
    if (type == XA_CARDINAL && format == 32 && count == 4) {
        // Xlib hands format-32 property data back as an array of longs, hence the cast.
        const auto* values = reinterpret_cast<const long*>(data);
        area = QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
    }
    XFree(data);
    return area;
}

}  // namespace app_test
