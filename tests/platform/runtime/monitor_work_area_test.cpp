// What the desktop's panels leave of one monitor, from the struts they reserve on the X screen.
#include "platform/runtime/monitor_work_area.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace platform {
namespace {

// Two monitors side by side on a 3286 x 1080 X screen: a laptop's 1366 x 768 on the left, a
// 1920 x 1080 one on its right.
const QSize kScreen(3286, 1080);
const QRect kLaptop(0, 0, 1366, 768);
const QRect kExternal(1366, 0, 1920, 1080);

PanelStrut TopOf(const QRect& monitor, int thickness) {
    return {
        .top = monitor.top() + thickness, .topStartX = monitor.left(), .topEndX = monitor.right()};
}

PanelStrut BottomOf(const QRect& monitor, int thickness) {
    return {.bottom = kScreen.height() - monitor.bottom() - 1 + thickness,
            .bottomStartX = monitor.left(),
            .bottomEndX = monitor.right()};
}

PanelStrut LeftOf(const QRect& monitor, int thickness) {
    return {.left = monitor.left() + thickness,
            .leftStartY = monitor.top(),
            .leftEndY = monitor.bottom()};
}

struct WorkAreaCase {
    const char* name;
    QRect monitor;
    std::vector<PanelStrut> struts;
    QRect left;
};

void PrintTo(const WorkAreaCase& tried, std::ostream* out) {
    *out << tried.name;
}

class MonitorWorkArea : public ::testing::TestWithParam<WorkAreaCase> {};

TEST_P(MonitorWorkArea, IsWhatTheStrutsReachingIntoTheMonitorLeave) {
    const WorkAreaCase& tried = GetParam();
    EXPECT_EQ(monitorWorkArea(tried.monitor, kScreen, tried.struts), tried.left);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, MonitorWorkArea,
    ::testing::Values(
        WorkAreaCase{"NoPanel", kLaptop, {}, kLaptop},
        WorkAreaCase{"TopBar", kLaptop, {TopOf(kLaptop, 32)}, QRect(0, 32, 1366, 736)},
        // A bottom strip counts from the X screen's bottom, 312 pixels below the laptop's.
        WorkAreaCase{"BottomPanelOnTheShorterMonitor",
                     kLaptop,
                     {BottomOf(kLaptop, 30)},
                     QRect(0, 0, 1366, 738)},
        WorkAreaCase{"TopAndBottomPanels",
                     kLaptop,
                     {TopOf(kLaptop, 24), BottomOf(kLaptop, 24)},
                     QRect(0, 24, 1366, 720)},
        WorkAreaCase{"LeftPanel", kExternal, {LeftOf(kExternal, 48)}, QRect(1414, 0, 1872, 1080)},
        WorkAreaCase{"PanelOnTheOtherMonitor",
                     kExternal,
                     {BottomOf(kLaptop, 30), TopOf(kLaptop, 32)},
                     kExternal},
        // openbox with tint2 at the bottom of the laptop: its strip, counted rightly from the X
        // screen's bottom, lies wholly beside the external monitor.
        WorkAreaCase{"PanelWithItsWindowOnTheOtherMonitor",
                     kExternal,
                     {PanelStrut{.bottom = 342,
                                 .bottomStartX = 0,
                                 .bottomEndX = 1365,
                                 .window = QRect(0, 738, 1366, 30)}},
                     kExternal},
        // _NET_WM_STRUT alone reserves along the whole edge: every monitor there loses it.
        WorkAreaCase{"StrutAlongTheWholeEdge",
                     kExternal,
                     {PanelStrut::alongWholeEdges(0, 0, 40, 0, kScreen)},
                     QRect(1366, 40, 1920, 1040)},
        WorkAreaCase{"StripSpanningBothMonitors",
                     kLaptop,
                     {PanelStrut{.top = 28, .topStartX = 1000, .topEndX = 2000}},
                     QRect(0, 28, 1366, 740)},
        // Xfce's panel on a monitor above the X screen's bottom edge: its strip counted from
        // the monitor's bottom, where its window lies.
        WorkAreaCase{"BottomStripCountedFromTheMonitorUnderItsWindow",
                     kLaptop,
                     {PanelStrut{.bottom = 31,
                                 .bottomStartX = 0,
                                 .bottomEndX = 1365,
                                 .window = QRect(0, 737, 1366, 31)}},
                     QRect(0, 0, 1366, 737)},
        WorkAreaCase{"StripAndWindowBelowEveryMonitor",
                     kLaptop,
                     {PanelStrut{.bottom = 31,
                                 .bottomStartX = 0,
                                 .bottomEndX = 1365,
                                 .window = QRect(0, 1049, 1366, 31)}},
                     kLaptop},
        // Strips that would leave nothing are taken for a mistake.
        WorkAreaCase{"StripsCoveringTheMonitor",
                     kLaptop,
                     {TopOf(kLaptop, 500), BottomOf(kLaptop, 500)},
                     kLaptop}),
    [](const ::testing::TestParamInfo<WorkAreaCase>& info) { return info.param.name; });

}  // namespace
}  // namespace platform
