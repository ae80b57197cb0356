/*
 * Turns the announced manager name and the SWAYSOCK variable into one ManagerWays record, cached
 * per X connection. managerWaysOf only maps its inputs. i3 and Xfwm4 need exact names and Marco a
 * substring. Sway needs its XWayland manager's name together with a non-empty socket. Any other
 * name stays Kind::Other. toolkitManagerWays asks the server on the first call for each
 * connection.
 */
#include "platform/window_manager/manager_ways.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QtGlobal>
#include <optional>

#include "platform/window_manager/manager_name.h"
#include "platform/xcb/toolkit_connection.h"
#include "platform/xcb/toolkit_screen.h"

namespace window_manager {

namespace {

// The name the X window manager of sway's XWayland (wlroots') announces.
constexpr const char* kSwaysXManager = "wlroots wm";

}  // namespace

ManagerWays managerWaysOf(const std::string& announcedName, const std::string& swaySocket) {
    ManagerWays ways;
    if (announcedName == "i3") {
        ways.kind = ManagerWays::Kind::I3;
    } else if (announcedName == kSwaysXManager && !swaySocket.empty()) {
        ways.kind = ManagerWays::Kind::Sway;
        ways.swaySocket = swaySocket;
    } else if (announcedName == "Xfwm4") {
        ways.kind = ManagerWays::Kind::Xfwm4;
    } else if (announcedName.find("Marco") != std::string::npos) {
        // marco announces itself as "Metacity (Marco)".
        ways.kind = ManagerWays::Kind::Marco;
    }
    return ways;
}

const ManagerWays& toolkitManagerWays() {
    static const ManagerWays noManager;
    xcb_connection_t* connection = platform::xcb::toolkitXConnection();
    if (!connection) return noManager;
    static platform::xcb::ConnectionAnswers<std::optional<ManagerWays>> answers;
    std::optional<ManagerWays>& ways = answers.of(connection);
    // An empty optional marks a connection not yet asked. Once answered, even with Kind::Other, no
    // further round trips are made.
    if (!ways) {
        const xcb_screen_t* screen = platform::xcb::toolkitScreen(connection);
        // Without a screen the name is empty, which maps to Kind::Other whatever SWAYSOCK holds.
        ways = managerWaysOf(screen ? runningWindowManagerName(connection, screen->root) : "",
                             qgetenv("SWAYSOCK").toStdString());
    }
    return *ways;
}

}  // namespace window_manager
