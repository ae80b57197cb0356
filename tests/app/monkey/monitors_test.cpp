/*
 * Checks the monitor helpers. A parameter table runs MonitorsOn over layouts and screens,
 * including layouts it must reject. Two further tests read xrandr listings, pick their primary
 * monitor and check the argument lists XrandrArguments builds from them, including the cases where
 * it builds none.
 */
#include "monkey/monitors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace monkey {
namespace {

using testing::ElementsAre;

// One case: `name` becomes the test's name, and `monitors` is what MonitorsOn must return, nullopt
// for a layout it must reject.
struct LayoutOnScreen {
    const char* name;
    MonitorLayout layout;
    QSize screen;
    std::optional<std::vector<MonitorPlace>> monitors;
};

class MonkeyMonitors : public testing::TestWithParam<LayoutOnScreen> {};

TEST_P(MonkeyMonitors, ALayoutDefinesItsMonitorsWhereTheyFitTheScreen) {
    // The comparison goes through MonitorPlace's defaulted ==, so both the rectangle and the
    // primary flag of each monitor must match.
    EXPECT_EQ(MonitorsOn(GetParam().layout, GetParam().screen), GetParam().monitors);
}

using Primary = CornerAndRest::Primary;
const QSize kWide(1920, 1080);

// The rejected cases each break one rule. A 1600 x 900 corner sticks out of 1366 x 768. An 800 x
// 600 primary is under 1024 x 768. An 896-wide rest cannot be primary. A corner filling the screen
// leaves a rest of zero width.
INSTANTIATE_TEST_SUITE_P(
    Monkey, MonkeyMonitors,
    testing::Values(
        // The X server's own monitor, the whole screen: none defined.
        LayoutOnScreen{"WholeScreen", WholeScreen{}, kWide, std::vector<MonitorPlace>{}},
        LayoutOnScreen{"SmallerMonitor", CornerMonitor{{1366, 768}}, kWide,
                       std::vector<MonitorPlace>{{QRect(0, 0, 1366, 768), true}}},
        LayoutOnScreen{"MonitorAsLargeAsTheScreen", CornerMonitor{{1024, 768}}, QSize(1024, 768),
                       std::vector<MonitorPlace>{{QRect(0, 0, 1024, 768), true}}},
        LayoutOnScreen{"DockedBeside", CornerAndRest{{1024, 768}, Primary::Corner}, kWide,
                       std::vector<MonitorPlace>{{QRect(0, 0, 1024, 768), true},
                                                 {QRect(1024, 0, 896, 1080), false}}},
        LayoutOnScreen{"DockedPrimary", CornerAndRest{{800, 600}, Primary::Rest}, kWide,
                       std::vector<MonitorPlace>{{QRect(0, 0, 800, 600), false},
                                                 {QRect(800, 0, 1120, 1080), true}}},
        LayoutOnScreen{"LargerThanTheScreen", CornerMonitor{{1600, 900}}, QSize(1366, 768),
                       std::nullopt},
        // The client keeps the scale it started at: the full one on each test's screen.
        LayoutOnScreen{"PrimarySmallerThanTheFullTable", CornerMonitor{{800, 600}}, kWide,
                       std::nullopt},
        // 554 pixels beside it: a small monitor, but too narrow for the table.
        LayoutOnScreen{"SmallMonitorBeside", CornerAndRest{{1366, 768}, Primary::Corner}, kWide,
                       std::vector<MonitorPlace>{{QRect(0, 0, 1366, 768), true},
                                                 {QRect(1366, 0, 554, 1080), false}}},
        LayoutOnScreen{"PrimaryTooNarrowForTheTable", CornerAndRest{{1024, 768}, Primary::Rest},
                       kWide, std::nullopt},
        LayoutOnScreen{"NoRoomBeside", CornerAndRest{{1024, 768}, Primary::Corner},
                       QSize(1024, 768), std::nullopt}),
    [](const testing::TestParamInfo<LayoutOnScreen>& info) {
        // The case's name becomes the suffix of its test name, so names must be distinct and hold
        // only letters, digits or underscores.
        return std::string(info.param.name);
    });

// As xrandr 1.5 lists them: the X server's own monitor, then two of a player's.
constexpr std::string_view kServersOwn =
    "Monitors: 1\n"
    " 0: +screen 1920/508x1080/286+0+0  screen\n";
// Neither monitor carries '+', so both count as defined by a player. The starred one is listed
// first.
constexpr std::string_view kTwoDefined =
    "Monitors: 2\n"
    " 0: *MONKEY1 1120/296x1080/285+800+0 \n"
    " 1: MONKEY0 800/211x600/158+0+0  screen\n";

TEST(MonkeyMonitorList, ReadsEachMonitorAndTakesTheMarkedOneOrElseTheFirstForPrimary) {
    const auto own = ParseMonitorList(kServersOwn);
    // ASSERT ends the test before it indexes a list that came out short.
    ASSERT_EQ(own.size(), 1u);
    EXPECT_TRUE(own[0].automatic);
    EXPECT_EQ(own[0].name, "screen");
    // The server's own monitor carries no star, so the first and only one is taken.
    EXPECT_EQ(PrimaryMonitor(own), QRect(0, 0, 1920, 1080));
    const auto two = ParseMonitorList(kTwoDefined);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FALSE(two[0].automatic);
    EXPECT_EQ(two[1].name, "MONKEY0");
    EXPECT_EQ(PrimaryMonitor(two), QRect(800, 0, 1120, 1080));
    // An empty listing has no primary monitor.
    EXPECT_EQ(PrimaryMonitor({}), std::nullopt);
}

TEST(MonkeyMonitorList, XrandrReplacesThePlayersMonitorsInOneRunAndOnlyWhereTheyChange) {
    const std::vector<MonitorPlace> two{{QRect(0, 0, 800, 600), false},
                                        {QRect(800, 0, 1120, 1080), true}};
    // Only the server's own monitor is listed, so nothing is deleted. MONKEY0 takes the output,
    // and MONKEY1, the primary, takes none.
    EXPECT_THAT(XrandrArguments(ParseMonitorList(kServersOwn), two, "screen"),
                ElementsAre("--setmonitor", "MONKEY0", "800/211x600/158+0+0", "screen",
                            "--setmonitor", "*MONKEY1", "1120/296x1080/285+800+0", "none"));
    // With nothing wanted, each defined monitor is deleted in listed order and none is set.
    EXPECT_THAT(XrandrArguments(ParseMonitorList(kTwoDefined), {}, "screen"),
                ElementsAre("--delmonitor", "MONKEY1", "--delmonitor", "MONKEY0"));
    // The same places with the primary switched still count as a change, so both monitors are
    // deleted and set again.
    EXPECT_THAT(XrandrArguments(ParseMonitorList(kTwoDefined),
                                {{QRect(0, 0, 800, 600), true}, {QRect(800, 0, 1120, 1080), false}},
                                "screen"),
                ElementsAre("--delmonitor", "MONKEY1", "--delmonitor", "MONKEY0", "--setmonitor",
                            "*MONKEY0", "800/211x600/158+0+0", "screen", "--setmonitor", "MONKEY1",
                            "1120/296x1080/285+800+0", "none"));
    // `two` holds the places in a different order from the listing, and sorting makes the two
    // sides equal, so no run is needed.
    EXPECT_TRUE(XrandrArguments(ParseMonitorList(kTwoDefined), two, "screen").empty());
    // Nothing defined and nothing wanted gives no run either.
    EXPECT_TRUE(XrandrArguments(ParseMonitorList(kServersOwn), {}, "screen").empty());
}

}  // namespace
}  // namespace monkey
