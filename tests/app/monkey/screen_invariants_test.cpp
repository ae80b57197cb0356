#include "monkey/screen_invariants.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace monkey {
namespace {

using Owner = SeenWindow::Owner;

const QRect kFramedScreen(0, 0, 1920, 1080);
const QRect kFramedTable(400, 150, 1040, 796);
const QRect kLaptop(0, 0, 1366, 768);

SeenWindow Table(QRect place) {
    return {Owner::Table, 1, "Korvash", place};
}
SeenWindow Game(unsigned long id, std::string caption, QRect place) {
    return {Owner::Game, id, std::move(caption), place};
}
SeenWindow Other(std::string name, QRect place) {
    return {Owner::Other, 90, std::move(name), place};
}

struct ScreenCase {
    const char* name;
    Look look;
    Expected expected;
    // The rule the look breaks; empty where it keeps them all.
    std::string broken;
};

// The framed table where the player put it, with the score sheet over it and the hall beside.
const Look kFramedGame{.monitor = kFramedScreen,
                       .stack = {Other("Hall", QRect(1500, 0, 300, 200)), Table(kFramedTable),
                                 Game(2, "战绩板", QRect(600, 300, 640, 480))}};
const Expected kFramedExpected{.tablePlace = QPoint(400, 150)};
// The table filling a laptop's screen over a bottom panel, full-screen.
const QRect kPanel(0, 740, 1366, 28);
const Look kFullMonitor{
    .monitor = kLaptop, .stack = {Other("Tint2", kPanel), Table(kLaptop)}, .tableFullScreen = true};
const Expected kFullMonitorExpected{.tablePlace = QPoint(0, 0), .fullScreen = true};

Look With(Look look, std::vector<SeenWindow> above) {
    look.stack.insert(look.stack.end(), above.begin(), above.end());
    return look;
}

void PrintTo(const ScreenCase& tried, std::ostream* out) {
    *out << tried.name;
}

class ScreenRules : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenRules, AreKeptOrBrokenAsAPlayerSeesIt) {
    const auto breaches = Breaches(GetParam().look, GetParam().expected);
    if (GetParam().broken.empty()) {
        for (const auto& breach : breaches)
            ADD_FAILURE() << breach.invariant << ": " << breach.what;
        return;
    }
    ASSERT_EQ(breaches.size(), 1u);
    EXPECT_EQ(breaches.front().invariant, GetParam().broken) << breaches.front().what;
}

// The framed table's bubbles by their seats, relative to the table picture (8 in, 20 down).
const QSize kBubble(180, 90);
const QPoint kFramedPicture = kFramedTable.topLeft() + QPoint(8, 20);
// On the laptop the picture lies in the middle: 171 pixels in.
const QPoint kCentredPicture(171, 0);

INSTANTIATE_TEST_SUITE_P(
    Monkey, ScreenRules,
    testing::Values(
        ScreenCase{"AFramedGameKeepsThemAll", kFramedGame, kFramedExpected, ""},
        ScreenCase{"AFullScreenTableOverItsPanelKeepsThemAll", kFullMonitor, kFullMonitorExpected,
                   ""},
        ScreenCase{"TheTableBackAtTheCornerAfterTheDrag",
                   {.monitor = kFramedScreen, .stack = {Table(QRect(0, 0, 1040, 796))}},
                   kFramedExpected,
                   "the table stays where the player put it"},
        ScreenCase{"ATablePartlyOffTheScreen",
                   {.monitor = kFramedScreen, .stack = {Table(QRect(1000, 150, 1040, 796))}},
                   {.tablePlace = QPoint(1000, 150)},
                   "the table lies whole on the primary monitor"},
        ScreenCase{"APanelOverTheTablesBottomRows",
                   With(kFullMonitor, {Other("Xfce4-panel", kPanel)}), kFullMonitorExpected,
                   "the table's rows are its own"},
        ScreenCase{"APanelOverTheTableWhereAWindowOfTheGameCoversItKeepsThem",
                   With(kFullMonitor,
                        {Other("Xfce4-panel", kPanel), Game(3, "聊天", QRect(0, 700, 1366, 68))}),
                   kFullMonitorExpected, ""},
        ScreenCase{"APanelOverAWindowOfTheGame",
                   With(kFullMonitor, {Game(3, "战绩板", QRect(0, 600, 1366, 168)),
                                       Other("Xfce4-panel", kPanel)}),
                   kFullMonitorExpected, "the game's windows are drawn over the table"},
        ScreenCase{"AWindowOfTheGameBeneathTheTable",
                   {.monitor = kFramedScreen,
                    .stack = {Game(2, "英雄榜", QRect(600, 300, 640, 480)), Table(kFramedTable)}},
                   kFramedExpected,
                   "the game's windows are drawn over the table"},
        ScreenCase{
            "AWindowOfTheGameUpWhenThePlayerClickedTheTableBeneathIt",
            {.monitor = kFramedScreen,
             .stack = {Game(2, "音效设置", QRect(1200, 600, 220, 330)), Table(kFramedTable)}},
            {.tablePlace = QPoint(400, 150), .coveredByTheTable = {2}},
            ""},
        ScreenCase{"ABubbleByItsSeatOnTheFramedTable",
                   With(kFramedGame,
                        {Game(4, "speakbox", QRect(kFramedPicture + QPoint(35, 90), kBubble))}),
                   kFramedExpected, ""},
        ScreenCase{"ABubbleByItsSeatOnTheCentredTable",
                   With(kFullMonitor,
                        {Game(4, "speakbox", QRect(kCentredPicture + QPoint(710, 90), kBubble))}),
                   kFullMonitorExpected, ""},
        // The Part places the opposite seat's bubble from the window's top.
        ScreenCase{"TheOppositeSeatsBubbleFromTheWindowsTop",
                   With(kFullMonitor,
                        {Game(4, "speakbox", QRect(kCentredPicture + QPoint(402, 70), kBubble))}),
                   kFullMonitorExpected, ""},
        ScreenCase{"ABubblePlacedFromTheWindowsCornerOnTheCentredTable",
                   With(kFullMonitor, {Game(4, "speakbox", QRect(QPoint(43, 90), kBubble))}),
                   kFullMonitorExpected, "the bubbles stand by their seats"},
        ScreenCase{"ABubbleThePlayerMovedStandsWhereHeWants",
                   With(kFullMonitor, {Game(4, "speakbox", QRect(QPoint(43, 90), kBubble))}),
                   {.tablePlace = QPoint(0, 0), .fullScreen = true, .placedElsewhere = {4}},
                   ""},
        ScreenCase{"AParkedBubbleOffTheScreen",
                   With(kFullMonitor, {Game(4, "speakbox", QRect(QPoint(-400, 90), kBubble))}),
                   kFullMonitorExpected, ""},
        ScreenCase{"TheFullScreenStateLost",
                   {.monitor = kLaptop, .stack = {Table(kLaptop)}},
                   kFullMonitorExpected,
                   "the full-screen table stays full-screen"},
        ScreenCase{"TheKeysWithThePanel",
                   {.monitor = kLaptop,
                    .stack = {Table(kLaptop)},
                    .tableFullScreen = true,
                    .keysWith = "Xfce4-panel"},
                   kFullMonitorExpected,
                   "the keys stay with the game's windows"},
        ScreenCase{"TheRestoredTableDownAgain",
                   {.monitor = kLaptop, .stack = {Other("Hall", QRect(0, 0, 300, 200))}},
                   {.tablePlace = QPoint(0, 0), .fullScreen = true, .tableRestored = true},
                   "the table the player restores shows"},
        ScreenCase{"AMinimisedTableIsNotJudged",
                   {.monitor = kLaptop,
                    .stack = {Other("Hall", QRect(0, 0, 300, 200))},
                    .keysWith = "Hall"},
                   kFullMonitorExpected,
                   ""}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// The picture's corner in each layout: framed, centred on a screen the panel leaves too low,
// and the window's own where the table spans the screen.
TEST(ScreenRules, TheTablePictureLiesWhereTheLayoutPutsIt) {
    EXPECT_EQ(TablePicture(kFramedTable), kFramedTable.topLeft() + QPoint(8, 20));
    EXPECT_EQ(TablePicture(kLaptop), kCentredPicture);
    EXPECT_EQ(TablePicture(QRect(0, 0, 1280, 770)), QPoint(128, 1));
    EXPECT_EQ(TablePicture(QRect(0, 0, 1024, 768)), QPoint(0, 0));
    EXPECT_EQ(TableScale(QRect(0, 0, 800, 600)), 800.0 / 1024.0);
}

// A window the player moved keeps its own place until it goes; the game places it anew then.
TEST(ScreenRules, AWindowPlacedElsewhereIsForgottenOnceItGoes) {
    Expected expected{.tablePlace = QPoint(0, 0), .fullScreen = true, .placedElsewhere = {4, 5}};
    Follow(expected, With(kFullMonitor, {Game(4, "speakbox", QRect(QPoint(43, 90), kBubble)),
                                         Game(5, "speakbox", QRect(QPoint(-400, 90), kBubble))}));
    EXPECT_EQ(expected.placedElsewhere, std::set<unsigned long>{4});
}

// A window the table went over is stacked anew when it shows again: over the table.
TEST(ScreenRules, AWindowCoveredByTheTableIsForgottenOnceItGoes) {
    Expected expected{.tablePlace = QPoint(400, 150), .coveredByTheTable = {2, 3}};
    Follow(expected, With(kFramedGame, {}));
    EXPECT_EQ(expected.coveredByTheTable, std::set<unsigned long>{2});
}

}  // namespace
}  // namespace monkey
