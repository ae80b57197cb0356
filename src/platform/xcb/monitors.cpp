/*
 * Keeps the server's RandR monitor list for each toolkit connection and reads it again only after
 * a notice says it may have changed. On the first call for a connection, serverMonitors checks for
 * RandR 1.5. It then installs a MonitorNotices filter, whose stale flag root configure and RandR
 * notices set. While that flag is set, it asks GetMonitors again. serverPrimaryMonitor chooses
 * from that cached list.
 */
#include "platform/xcb/monitors.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/xcb/reply.h"
#include "platform/xcb/toolkit_connection.h"
#include "platform/xcb/toolkit_screen.h"

namespace platform::xcb {

namespace {

// Forgets the list at every notice that the monitors may have changed. xrandr --setmonitor
// tells of its change by the root's configure notice alone; a mode or output changed comes
// with RandR's own notices as well, which the toolkit asks for on the same connection.
class MonitorNotices : public QAbstractNativeEventFilter {
  public:
    MonitorNotices(xcb_connection_t* connection, xcb_window_t root) : root_(root) {
        const xcb_query_extension_reply_t* randr =
            xcb_get_extension_data(connection, &xcb_randr_id);
        // Without RandR the event base stays 0, which the filter reads as no RandR notices to
        // watch.
        if (randr && randr->present) randrFirstEvent_ = randr->first_event;
        selectMoreOf(connection, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !message) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The low seven bits give the event type; the high bit only marks an event sent by another
        // client.
        const int type = event->response_type & 0x7f;
        if (type == XCB_CONFIGURE_NOTIFY) {
            if (static_cast<const xcb_configure_notify_event_t*>(message)->window == root_) {
                stale = true;
            }
        } else if (randrFirstEvent_ != 0 &&
                   (type == randrFirstEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                    type == randrFirstEvent_ + XCB_RANDR_NOTIFY)) {
            stale = true;
        }
        // Returning false lets the toolkit handle every event as well: the filter only watches.
        return false;
    }

    // Starts true so that the first call of serverMonitors reads the list.
    bool stale = true;

  private:
    xcb_window_t root_;
    int randrFirstEvent_ = 0;
};

struct Known {
    // Whether the version was checked for this connection; notices stays null below 1.5, and the
    // list is then always empty.
    bool asked = false;
    std::unique_ptr<MonitorNotices> notices;
    std::vector<Monitor> monitors;
};

std::vector<Monitor> askServer(xcb_connection_t* connection, xcb_window_t root) {
    const auto reply = replyTo(connection, xcb_randr_get_monitors(connection, root, 1),
                               &xcb_randr_get_monitors_reply);
    std::vector<Monitor> monitors;
    if (!reply) return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& info = *it.data;
        // A monitor with no width or height is skipped and never reaches the layout.
        if (info.width == 0 || info.height == 0) continue;
        monitors.push_back({QRect(info.x, info.y, info.width, info.height), info.primary != 0});
    }
    return monitors;
}

}  // namespace

const std::vector<Monitor>& serverMonitors() {
    static ConnectionAnswers<Known> answers;
    static const std::vector<Monitor> none;
    xcb_connection_t* connection = toolkitXConnection();
    xcb_screen_t* screen = connection ? toolkitScreen(connection) : nullptr;
    if (!screen) return none;
    Known& known = answers.of(connection);
    // The version is asked once per connection, even when it proves too old.
    if (!std::exchange(known.asked, true)) {
        // GetMonitors came with RandR 1.5: an older server has no list to give.
        const xcb_query_extension_reply_t* randr =
            xcb_get_extension_data(connection, &xcb_randr_id);
        const auto version =
            randr && randr->present
                ? replyTo(connection,
                          xcb_randr_query_version(connection, XCB_RANDR_MAJOR_VERSION,
                                                  XCB_RANDR_MINOR_VERSION),
                          &xcb_randr_query_version_reply)
                : Reply<xcb_randr_query_version_reply_t>(nullptr, &std::free);
        // Compared as pairs: 1.4 gives (1,4) < (1,5) and is refused, while 2.0 gives (2,0) and
        // passes.
        if (version && std::pair(version->major_version, version->minor_version) >=
                           std::pair(std::uint32_t(1), std::uint32_t(5))) {
            known.notices = std::make_unique<MonitorNotices>(connection, screen->root);
            QCoreApplication::instance()->installNativeEventFilter(known.notices.get());
        }
    }
    if (!known.notices) return none;
    // The flag is cleared here, so the server is asked again only once a later notice sets it.
    if (std::exchange(known.notices->stale, false)) {
        known.monitors = askServer(connection, screen->root);
    }
    return known.monitors;
}

std::optional<QRect> serverPrimaryMonitor() {
    const auto& monitors = serverMonitors();
    if (monitors.empty()) return std::nullopt;
    const auto primary =
        std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    // For monitors A and B with only B marked primary, B's place is returned; with neither marked,
    // A's.
    return (primary != monitors.end() ? *primary : monitors.front()).place;
}

}  // namespace platform::xcb
