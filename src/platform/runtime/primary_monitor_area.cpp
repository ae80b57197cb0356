#include "platform/runtime/primary_monitor_area.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/runtime/monitor_work_area.h"
#include "platform/xcb/monitors.h"
#include "platform/xcb/reply.h"
#include "platform/xcb/toolkit_connection.h"
#include "platform/xcb/toolkit_screen.h"

namespace platform {

namespace {

using xcb::atomNamed;
using xcb::toolkitScreen;

// More windows than any desktop lists: a bound on what a broken list makes the program read.
constexpr std::uint32_t kMostWindows = 4096;
// Panels come and go in a burst of changes (the window listed, its strut set, the work area
// named): the layout follows once they have settled.
constexpr int kSettleMs = 300;

// A window's property of 32-bit items, at most `most` of them; empty where it has none.
std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type, std::uint32_t most) {
    const auto reply =
        xcb::replyTo(connection, xcb_get_property(connection, 0, window, property, type, 0, most),
                     &xcb_get_property_reply);
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return {values, values + std::max(count, 0)};
}

// The children of each of `parents`, asked of the server all at once: at most `most` in all.
std::vector<xcb_window_t> childrenOf(xcb_connection_t* connection,
                                     const std::vector<xcb_window_t>& parents, std::size_t most) {
    std::vector<xcb_query_tree_cookie_t> asked;
    asked.reserve(parents.size());
    for (const xcb_window_t parent : parents) asked.push_back(xcb_query_tree(connection, parent));
    std::vector<xcb_window_t> children;
    for (const xcb_query_tree_cookie_t cookie : asked) {
        const auto tree = xcb::replyTo(connection, cookie, &xcb_query_tree_reply);
        if (!tree || children.size() >= most) continue;
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        const auto count = std::size_t(std::max(xcb_query_tree_children_length(tree.get()), 0));
        children.insert(children.end(), first, first + std::min(count, most - children.size()));
    }
    return children;
}

// The windows whose struts count: those the window manager lists, the root's children, among
// them docks some managers leave out of their list (openbox), and the windows just below
// those, where a manager that lists no dock keeps it inside a frame of its own (i3).
std::vector<xcb_window_t> listedWindows(xcb_connection_t* connection, xcb_window_t root) {
    auto windows = property32(connection, root, atomNamed(connection, "_NET_CLIENT_LIST"),
                              XCB_ATOM_WINDOW, kMostWindows);
    const auto topLevel = childrenOf(connection, {root}, kMostWindows);
    const auto framed = childrenOf(connection, topLevel, kMostWindows);
    windows.insert(windows.end(), topLevel.begin(), topLevel.end());
    windows.insert(windows.end(), framed.begin(), framed.end());
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

int clamped(std::uint32_t value, int most) {
    return int(std::min<std::uint32_t>(value, std::uint32_t(most)));
}

// Where a window lies on the X screen: its corner carried from its parent (a frame, say) to the
// root. Empty where it is gone.
QRect placeOnScreen(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root) {
    const auto geometry =
        xcb::replyTo(connection, xcb_get_geometry(connection, window), &xcb_get_geometry_reply);
    const auto corner =
        xcb::replyTo(connection, xcb_translate_coordinates(connection, window, root, 0, 0),
                     &xcb_translate_coordinates_reply);
    if (!geometry || !corner) return {};
    return QRect(corner->dst_x, corner->dst_y, geometry->width, geometry->height);
}

std::vector<PanelStrut> readStruts(xcb_connection_t* connection, xcb_window_t root, QSize screen) {
    const xcb_atom_t partial = atomNamed(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t whole = atomNamed(connection, "_NET_WM_STRUT");
    const int most = std::max(screen.width(), screen.height());
    std::vector<PanelStrut> struts;
    for (const xcb_window_t window : listedWindows(connection, root)) {
        const auto v = property32(connection, window, partial, XCB_ATOM_CARDINAL, 12);
        const auto c = [&](std::size_t i) { return clamped(v[i], most); };
        if (v.size() == 12) {
            struts.push_back(
                {c(0), c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9), c(10), c(11)});
        } else {
            const auto w = property32(connection, window, whole, XCB_ATOM_CARDINAL, 4);
            if (w.size() != 4) continue;
            struts.push_back(PanelStrut::alongWholeEdges(clamped(w[0], most), clamped(w[1], most),
                                                         clamped(w[2], most), clamped(w[3], most),
                                                         screen));
        }
        struts.back().window = placeOnScreen(connection, window, root);
    }
    return struts;
}

// The desktop's work area as the window manager names it (_NET_WORKAREA, its first desktop's),
// over the whole X screen; none where it names none.
std::optional<QRect> desktopWorkArea(xcb_connection_t* connection, xcb_window_t root) {
    const auto v =
        property32(connection, root, atomNamed(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 4);
    if (v.size() != 4) return std::nullopt;
    constexpr int kMost = 1 << 15;
    return QRect(clamped(v[0], kMost), clamped(v[1], kMost), clamped(v[2], kMost),
                 clamped(v[3], kMost));
}

}  // namespace

std::optional<MonitorArea> primaryMonitorArea() {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const QScreen* primary = gui ? gui->primaryScreen() : nullptr;
    if (!primary) return std::nullopt;
    MonitorArea area{primary->geometry(), primary->availableGeometry()};
    xcb_connection_t* connection = xcb::toolkitXConnection();
    xcb_screen_t* screen = connection ? toolkitScreen(connection) : nullptr;
    if (!screen) return area;
    const QSize whole(screen->width_in_pixels, screen->height_in_pixels);
    std::size_t monitorCount = QGuiApplication::screens().size();
    if (const auto server = xcb::serverPrimaryMonitor()) {
        area.place = *server;
        area.workArea = desktopWorkArea(connection, screen->root)
                            .value_or(QRect({}, whole))
                            .intersected(*server);
        monitorCount = xcb::serverMonitors().size();
    }
    const auto struts = readStruts(connection, screen->root, whole);
    const QRect free = monitorWorkArea(area.place, whole, struts);
    area.workArea = monitorCount == 1 ? free.intersected(area.workArea) : free;
    if (area.workArea.isEmpty()) area.workArea = area.place;
    return area;
}

ScreenChanges::ScreenChanges(Scheduler& scheduler, std::function<void()> changed,
                             std::function<void()> monitorsChanging)
    : changed_(std::move(changed)),
      monitorsChanging_(std::move(monitorsChanging)),
      settle_(scheduler) {
    settle_.setEnabled(false);
    settle_.setInterval(kSettleMs);
    settle_.onTimer = [this] {
        settle_.setEnabled(false);
        changed_();
    };
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui) return;
    for (const QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    QObject::connect(gui, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        monitorsNoticed();
    });
    QObject::connect(gui, &QGuiApplication::screenRemoved, this, [this] { monitorsNoticed(); });
    QObject::connect(gui, &QGuiApplication::primaryScreenChanged, this,
                     [this] { monitorsNoticed(); });
    xcb_connection_t* connection = xcb::toolkitXConnection();
    xcb_screen_t* screen = connection ? toolkitScreen(connection) : nullptr;
    if (!screen) return;
    clientListAtom_ = atomNamed(connection, "_NET_CLIENT_LIST");
    workAreaAtom_ = atomNamed(connection, "_NET_WORKAREA");
    root_ = screen->root;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    ownIds_ = {setup->resource_id_base, setup->resource_id_mask};
    listedOthers_ = othersListed(connection);
    xcb::selectMoreOf(connection, screen->root,
                      XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    gui->installNativeEventFilter(this);
}

ScreenChanges::~ScreenChanges() {
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        gui->removeNativeEventFilter(this);
    }
}

bool ScreenChanges::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // xrandr's monitors defined anew reach the toolkit's screens late or, under a name they
    // had before, not at all: the root's configure notice is the server's word of them.
    if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
        if (static_cast<const xcb_configure_notify_event_t*>(message)->window == root_) {
            monitorsNoticed();
        }
        return false;
    }
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->atom == XCB_ATOM_NONE || change->window != root_) return false;
    if (change->atom == workAreaAtom_) {
        noticed();
    } else if (change->atom == clientListAtom_) {
        // The game's own windows come and go all the time (a bubble at every line said) and
        // carry no strut: only another program's window listed or gone may be a panel's.
        xcb_connection_t* connection = xcb::toolkitXConnection();
        if (!connection) return false;
        auto others = othersListed(connection);
        if (others != listedOthers_) {
            listedOthers_ = std::move(others);
            noticed();
        }
    }
    return false;
}

std::vector<std::uint32_t> ScreenChanges::othersListed(xcb_connection_t* connection) const {
    auto listed = property32(connection, root_, clientListAtom_, XCB_ATOM_WINDOW, kMostWindows);
    const auto [base, mask] = ownIds_;
    std::erase_if(listed, [base, mask](std::uint32_t window) { return (window & ~mask) == base; });
    std::sort(listed.begin(), listed.end());
    return listed;
}

void ScreenChanges::watchScreen(const QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, this, [this] { monitorsNoticed(); });
}

void ScreenChanges::monitorsNoticed() {
    if (monitorsChanging_) monitorsChanging_();
    noticed();
}

void ScreenChanges::noticed() {
    settle_.setInterval(kSettleMs);
    settle_.setEnabled(true);
}

}  // namespace platform
