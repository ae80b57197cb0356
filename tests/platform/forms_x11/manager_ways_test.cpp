// What the program goes by on each desktop comes from the name the window manager announces,
// and sway only where sway's XWayland manager runs the display the program is on.
#include "platform/window_manager/manager_ways.h"

#include <gtest/gtest.h>

#include <string>

namespace forms_x11_test {
namespace {

using window_manager::ManagerWays;
using window_manager::managerWaysOf;
using Kind = ManagerWays::Kind;

struct Announced {
    const char* desktop;
    std::string name;
    std::string swaySocket;
    Kind kind;
    bool minimises;
};

TEST(ManagerWays, GoByTheAnnouncedNameAndSwayOnlyOnItsOwnDisplay) {
    const Announced cases[] = {
        {"i3", "i3", "", Kind::I3, false},
        {"sway's XWayland", "wlroots wm", "/run/user/1000/sway-ipc.sock", Kind::Sway, false},
        {"an X server started from a terminal of a sway session", "Openbox",
         "/run/user/1000/sway-ipc.sock", Kind::Other, true},
        {"another wlroots compositor", "wlroots wm", "", Kind::Other, true},
        {"Xfce", "Xfwm4", "", Kind::Xfwm4, true},
        {"MATE", "Metacity (Marco)", "", Kind::Marco, true},
        {"no manager", "", "", Kind::Other, true},
    };
    for (const Announced& test : cases) {
        SCOPED_TRACE(test.desktop);
        const ManagerWays ways = managerWaysOf(test.name, test.swaySocket);
        EXPECT_EQ(ways.kind, test.kind);
        EXPECT_EQ(ways.minimises(), test.minimises);
        EXPECT_EQ(ways.swaySocket, test.kind == Kind::Sway ? test.swaySocket : "");
    }
}

}  // namespace
}  // namespace forms_x11_test
