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

// The framed table where the player put it, with the score sheet centred over it and the hall
// beside.
const QRect kCentredSheet(600, 308, 640, 480);
const Look kFramedGame{.monitor = kFramedScreen,
                       .stack = {Other("Hall", QRect(1500, 0, 300, 200)), Table(kFramedTable),
                                 Game(2, "战绩板", kCentredSheet)}};
const Expected kFramedExpected{.tablePlace = QPoint(400, 150)};
// The score sheet where it stood before the table moved.
const Look kSheetWhereItLastStood{
    .monitor = kFramedScreen,
    .stack = {Table(kFramedTable), Game(2, "战绩板", kCentredSheet.translated(-26, -233))}};
// The table filling a laptop's screen over a bottom panel, full-screen.
const QRect kPanel(0, 740, 1366, 28);
const Look kFullMonitor{
    .monitor = kLaptop, .stack = {Other("Tint2", kPanel), Table(kLaptop)}, .tableFullScreen = true};
const Expected kFullMonitorExpected{.tablePlace = QPoint(0, 0), .fullScreen = true};
// The exit dialog centred over the full-screen table's frame, which lies 8 pixels beside the
// picture in the middle and 20 above the screen.
const QRect kCentredDialog(543, 303, 280, 150);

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
// The opposite player's card, a third of the framed table across and 0.11 of it down.
const QRect kOppositeCard(kFramedPicture + QPoint(347, 88), kInformationCardSize);

Look Seeing(Look look, Keys keys, std::string with = {}) {
    look.keys = keys;
    look.keysWith = std::move(with);
    return look;
}
Expected Along(Expected expected, void (*change)(Expected&)) {
    change(expected);
    return expected;
}
// The full-screen table back from the boss key, the hall minimised by the game's restore.
Look Back(Look look) {
    look.hallMinimised = 1;
    return look;
}
// The laptop's screen once the boss key took the table away: the panel alone.
const Look kAway{.monitor = kLaptop, .stack = {Other("Tint2", kPanel)}, .keys = Keys::Nowhere};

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
                   {.tablePlace = QPoint(0, 0), .fullScreen = true, .placedElsewhere = {3}},
                   ""},
        ScreenCase{"APanelOverAWindowOfTheGame",
                   With(kFullMonitor, {Game(3, "战绩板", QRect(0, 600, 1366, 168)),
                                       Other("Xfce4-panel", kPanel)}),
                   {.tablePlace = QPoint(0, 0), .fullScreen = true, .placedElsewhere = {3}},
                   "the game's windows are drawn over the table"},
        ScreenCase{"AWindowOfTheGameBeneathTheTable",
                   {.monitor = kFramedScreen,
                    .stack = {Game(2, "英雄榜", kCentredSheet), Table(kFramedTable)}},
                   kFramedExpected,
                   "the game's windows are drawn over the table"},
        ScreenCase{
            "AWindowOfTheGameUpWhenThePlayerClickedTheTableBeneathIt",
            {.monitor = kFramedScreen,
             .stack = {Game(2, "音效设置", QRect(1212, 495, 220, 330)), Table(kFramedTable)}},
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
        ScreenCase{"TheOppositeSeatsBubbleCountedFromTheWindowsTopOnTheCentredTable",
                   With(kFullMonitor,
                        {Game(4, "speakbox", QRect(kCentredPicture + QPoint(402, 70), kBubble))}),
                   kFullMonitorExpected, "the game's windows stand where the game puts them"},
        ScreenCase{"ABubblePlacedFromTheWindowsCornerOnTheCentredTable",
                   With(kFullMonitor, {Game(4, "speakbox", QRect(QPoint(43, 90), kBubble))}),
                   kFullMonitorExpected, "the game's windows stand where the game puts them"},
        ScreenCase{"ABubbleByTheFramedWindowsCornerNotThePictures",
                   With(kFramedGame,
                        {Game(4, "speakbox", QRect(kFramedPicture + QPoint(27, 90), kBubble))}),
                   kFramedExpected, "the game's windows stand where the game puts them"},
        ScreenCase{"ACardByItsSeat",
                   With(kFramedGame, {Game(5, "the information card", kOppositeCard)}),
                   kFramedExpected, ""},
        ScreenCase{
            "ACardByNoSeat",
            With(kFramedGame, {Game(5, "the information card", kOppositeCard.translated(218, 0))}),
            kFramedExpected, "the game's windows stand where the game puts them"},
        ScreenCase{
            "ASheetThreePixelsOffTheMiddle",
            {.monitor = kFramedScreen,
             .stack = {Table(kFramedTable), Game(2, "战绩板", kCentredSheet.translated(0, 3))}},
            kFramedExpected,
            "the game's windows stand where the game puts them"},
        // A hand opened from the history shows in the sheet where it last stood.
        ScreenCase{"ASheetTheHistoryOpenedWhereItLastStood", kSheetWhereItLastStood,
                   Along(kFramedExpected, [](Expected& e) { e.scoreSheetFromTheHistory = true; }),
                   ""},
        ScreenCase{"TheChatWindowByTheTable",
                   With(kFramedGame, {Game(6, "聊天", QRect(712, 675, 330, 200))}), kFramedExpected,
                   ""},
        // Alt then C opens it where it first loaded, counted from the screen's corner.
        ScreenCase{"TheChatWindowCountedFromTheScreensCorner",
                   With(kFramedGame, {Game(6, "聊天", QRect(312, 525, 330, 200))}), kFramedExpected,
                   ""},
        // ...from the primary monitor's corner, where that lies right of another monitor.
        ScreenCase{"TheChatWindowCountedFromThePrimaryMonitorsCorner",
                   {.monitor = QRect(800, 0, 1120, 1080),
                    .stack = {Table(kFramedTable.translated(440, 0)),
                              Game(6, "聊天", QRect(1112, 525, 330, 200))}},
                   {.tablePlace = QPoint(840, 150)},
                   ""},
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
        // i3 ends the state as it activates the dialog; the table takes it back with the keys.
        ScreenCase{
            "TheFullScreenStateEndedByI3WhileADialogHasTheKeys",
            Seeing({.monitor = kLaptop, .stack = {Table(kLaptop), Game(5, "退出", kCentredDialog)}},
                   Keys::GameWindow),
            Along(kFullMonitorExpected, [](Expected& e) { e.fullScreenOnlyWithTheKeys = true; }),
            ""},
        ScreenCase{
            "TheFullScreenStateNotBackWithTheKeysUnderI3",
            {.monitor = kLaptop, .stack = {Table(kLaptop)}},
            Along(kFullMonitorExpected, [](Expected& e) { e.fullScreenOnlyWithTheKeys = true; }),
            "the full-screen table stays full-screen"},
        ScreenCase{
            "TheFullScreenStateEndedWhileADialogHasTheKeysElsewhere",
            Seeing({.monitor = kLaptop, .stack = {Table(kLaptop), Game(5, "退出", kCentredDialog)}},
                   Keys::GameWindow),
            kFullMonitorExpected, "the full-screen table stays full-screen"},
        ScreenCase{"TheKeysWithThePanel",
                   Seeing({.monitor = kLaptop, .stack = {Table(kLaptop)}, .tableFullScreen = true},
                          Keys::OtherProgram, "Xfce4-panel"),
                   kFullMonitorExpected, "the keys stay with the game's windows"},
        ScreenCase{"TheKeysWithTheHallWhileThePlayerSits", Seeing(kFramedGame, Keys::Hall, "Hall"),
                   kFramedExpected, "the keys stay with the game's windows"},
        // i3 minimises nothing: the table the player left stays while the hall has the keys.
        ScreenCase{"TheKeysWithTheHallAfterThePlayerLeft", Seeing(kFramedGame, Keys::Hall, "Hall"),
                   Along(kFramedExpected, [](Expected& e) { e.leftTheTable = true; }), ""},
        ScreenCase{"TheRestoredTableDownAgain",
                   {.monitor = kLaptop, .stack = {Other("Hall", QRect(0, 0, 300, 200))}},
                   {.tablePlace = QPoint(0, 0), .fullScreen = true, .tableRestored = true},
                   "the table the player restores shows"},
        ScreenCase{"AMinimisedTableIsNotJudged",
                   Seeing({.monitor = kLaptop, .stack = {Other("Hall", QRect(0, 0, 300, 200))}},
                          Keys::Hall, "Hall"),
                   kFullMonitorExpected, ""},
        ScreenCase{"TheBossKeyTakesTheGameAway", kAway,
                   Along(kFullMonitorExpected, [](Expected& e) { e.bossKeyPressed = true; }), ""},
        ScreenCase{"TheTableStaysAfterTheBossKey", kFullMonitor,
                   Along(kFullMonitorExpected, [](Expected& e) { e.bossKeyPressed = true; }),
                   "the boss key takes the game off the screen"},
        ScreenCase{"ADialogStaysAfterTheBossKey", With(kAway, {Game(5, "退出", kCentredDialog)}),
                   Along(kFullMonitorExpected, [](Expected& e) { e.bossKeyPressed = true; }),
                   "the boss key takes the game off the screen"},
        ScreenCase{"TheTableBackFromTheBossKeyWithTheKeys", Back(kFullMonitor),
                   Along(kFullMonitorExpected, [](Expected& e) { e.backFromTheBossKey = true; }),
                   ""},
        // The game never heard of the restore: it plays on by itself behind the player's back.
        ScreenCase{"TheTableBackFromTheBossKeyButTheHallLeftAsItWas", kFullMonitor,
                   Along(kFullMonitorExpected, [](Expected& e) { e.backFromTheBossKey = true; }),
                   "the game plays by itself only while the table is away"},
        ScreenCase{"TheTableBackFromTheBossKeyWithoutTheKeys",
                   Back(Seeing(kFullMonitor, Keys::Nowhere)),
                   Along(kFullMonitorExpected, [](Expected& e) { e.backFromTheBossKey = true; }),
                   "the table comes back from the boss key with the keys"},
        ScreenCase{"TheTableNotBackFromTheBossKey", Back(kAway),
                   Along(kFullMonitorExpected, [](Expected& e) { e.backFromTheBossKey = true; }),
                   "the table comes back from the boss key with the keys"},
        ScreenCase{"TheIllegalPlayNoticeAfterAPlay",
                   With(kFullMonitor, {Game(7, "出牌非法", QRect(594, 352, 178, 63))}),
                   Along(kFullMonitorExpected, [](Expected& e) { e.playTried = true; }), ""},
        ScreenCase{"TheIllegalPlayNoticeMappedWithNoPlaySinceTheBossKey",
                   With(kFullMonitor, {Game(7, "出牌非法", QRect(594, 352, 178, 63))}),
                   kFullMonitorExpected, "no window the game hides is mapped"}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// The picture's corner in each layout: framed, centred on a screen the panel leaves too low or
// in a frame around a whole monitor, and the window's own where the table spans the screen.
TEST(ScreenRules, TheTablePictureLiesWhereTheLayoutPutsIt) {
    EXPECT_EQ(TablePicture(kFramedTable), kFramedTable.topLeft() + QPoint(8, 20));
    EXPECT_EQ(TablePicture(kLaptop), kCentredPicture);
    EXPECT_EQ(TablePicture(QRect(0, 0, 1280, 770)), QPoint(128, 1));
    EXPECT_EQ(TablePicture(QRect(0, 0, 1024, 768)), QPoint(0, 0));
    // A monitor taller than the framed window filled over its panels: the frame goes around it.
    EXPECT_EQ(TablePicture(QRect(800, 0, 1120, 1080)), QPoint(848, 162));
    EXPECT_EQ(TableScale(QRect(0, 0, 800, 600)), 800.0 / 1024.0);
}

// A window the player moved keeps its own place until it goes; the game places it anew then.
TEST(ScreenRules, AWindowPlacedElsewhereIsForgottenOnceItGoes) {
    Expected expected{.tablePlace = QPoint(0, 0), .fullScreen = true, .placedElsewhere = {4, 5}};
    Follow(expected, With(kFullMonitor, {Game(4, "speakbox", QRect(QPoint(43, 90), kBubble)),
                                         Game(5, "speakbox", QRect(QPoint(-400, 90), kBubble))}));
    EXPECT_EQ(expected.placedElsewhere, std::set<unsigned long>{4});
}

// The card left where the table stood before the player dragged it goes down with the minimised
// table and comes back with it, where it stood: nothing placed it anew meanwhile.
TEST(ScreenRules, AWindowPlacedElsewhereIsKeptWhileItIsAwayWithTheTable) {
    const QRect leftBehind(QPoint(8, 379), kInformationCardSize);
    const Look restored = With(kFramedGame, {Game(6, std::string(kInformationCard), leftBehind)});
    Expected expected = kFramedExpected;
    expected.placedElsewhere = {6};
    Follow(expected, kAway);
    EXPECT_TRUE(Breaches(restored, expected).empty());
    Follow(expected, kFramedGame);
    EXPECT_FALSE(Breaches(restored, expected).empty());
}

// The sheet the history opened keeps the place it stood at while it shows; the next time it
// shows, the game has placed it.
TEST(ScreenRules, TheSheetTheHistoryOpenedStandsElsewhereUntilItGoes) {
    Expected expected =
        Along(kFramedExpected, [](Expected& e) { e.scoreSheetFromTheHistory = true; });
    Follow(expected, kSheetWhereItLastStood);
    expected.scoreSheetFromTheHistory = false;
    EXPECT_TRUE(Breaches(kSheetWhereItLastStood, expected).empty());
    Follow(expected, {.monitor = kFramedScreen, .stack = {Table(kFramedTable)}});
    EXPECT_FALSE(Breaches(kSheetWhereItLastStood, expected).empty());
}

// A window the table went over is stacked anew when it shows again: over the table.
TEST(ScreenRules, AWindowCoveredByTheTableIsForgottenOnceItGoes) {
    Expected expected{.tablePlace = QPoint(400, 150), .coveredByTheTable = {2, 3}};
    Follow(expected, With(kFramedGame, {}));
    EXPECT_EQ(expected.coveredByTheTable, std::set<unsigned long>{2});
}

// A table the boss key left up under the panels breaks the shown table's rules too: the run's
// failure is named by the boss key's.
TEST(ScreenRules, ATableTheBossKeyLeftUpIsTheBossKeysBreachFirst) {
    const Look look =
        Seeing(With(kFullMonitor, {Other("Mate-panel", kPanel)}), Keys::OtherProgram, "Mate-panel");
    const auto breaches =
        Breaches(look, Along(kFullMonitorExpected, [](Expected& e) { e.bossKeyPressed = true; }));
    ASSERT_EQ(breaches.size(), 3u);
    EXPECT_EQ(breaches.front().invariant, "the boss key takes the game off the screen");
}

// The player who left is back at the table once it has the keys, not while the hall has them.
TEST(ScreenRules, ThePlayerWhoLeftIsBackOnceTheTableHasTheKeys) {
    Expected expected{.tablePlace = QPoint(400, 150), .leftTheTable = true};
    Follow(expected, Seeing(kFramedGame, Keys::Hall, "Hall"));
    EXPECT_TRUE(expected.leftTheTable);
    Follow(expected, kFramedGame);
    EXPECT_FALSE(expected.leftTheTable);
}

// The table the boss key took away is back once it shows, however it came.
TEST(ScreenRules, TheTableIsAwayByTheBossKeyUntilItShows) {
    Expected expected{.awayByTheBossKey = true};
    Follow(expected, kAway);
    EXPECT_TRUE(expected.awayByTheBossKey);
    Follow(expected, kFullMonitor);
    EXPECT_FALSE(expected.awayByTheBossKey);
}

}  // namespace
}  // namespace monkey
