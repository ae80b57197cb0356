/*
 * Pins down the monkey's action model from outside: the generator's determinism and mix of kinds,
 * the text form of actions and recipes, and the two judgements of how a client's clean end came
 * about. Generated runs are checked against bounds with fixed seeds, so a change to how the
 * generator draws can move these counts. Bad lines, ways out and own ends are parameterised
 * tables, and each row's first field becomes its test's name. The pinned list for seed 668 fixes
 * the generator's exact output, so any change in its draws shows there first.
 */
#include "monkey/monkey_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace monkey {
namespace {

using testing::ElementsAre;

// Prefix stability is what lets a run be cut short for replay: the first 50 actions of a
// 200-action run must be the 50-action run, so no action's draws may depend on `count`.
TEST(MonkeyActions, TheSameSeedGivesTheSameActionsAndAnotherSeedOthers) {
    const auto first = GenerateActions(7, 200);
    EXPECT_EQ(first, GenerateActions(7, 200));
    EXPECT_NE(first, GenerateActions(8, 200));
    EXPECT_EQ(first.size(), 200u);
    // A shorter run of the same seed is the start of the longer one.
    const auto shorter = GenerateActions(7, 50);
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), first.begin()));
}

// Every kind of action comes up, and a click aims mostly at the table and at known spots.
TEST(MonkeyActions, ARunMixesEveryKindAndAimsMostlyAtKnownSpots) {
    // Counts by variant position, so every alternative of Action, all nine of them including
    // Monitors, must appear more than 20 times in these 2000 actions; a new alternative added to
    // Action must then show up too.
    const auto actions = GenerateActions(1, 2000, MonitorChanges::Among);
    std::vector<int> kinds(std::variant_size_v<Action>);
    int clicks = 0;
    int onTable = 0;
    int aimed = 0;
    for (const Action& action : actions) {
        ++kinds[action.index()];
        if (const auto* click = std::get_if<Click>(&action)) {
            ++clicks;
            if (click->window == kTableWindow) ++onTable;
            if (!std::holds_alternative<PointSpot>(click->spot)) ++aimed;
        }
    }
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) EXPECT_GT(kinds[kind], 20) << kind;
    // Integer forms of ratios: more than 40% of clicks land on the table window, and more than 60%
    // aim at a named or n-th spot rather than a point; for 500 clicks that is over 200 and over
    // 300.
    EXPECT_GT(onTable * 10, clicks * 4);
    EXPECT_GT(aimed * 10, clicks * 6);
}

// Whatever a run holds reads back from its text as the same actions.
TEST(MonkeyActions, EveryGeneratedActionReadsBackFromItsText) {
    for (const Action& action : GenerateActions(3, 1000, MonitorChanges::Among)) {
        const std::string text = ToText(action);
        // Comparing as optional<Action> uses the defaulted equalities, so every field, the spot's
        // variant alternative included, must survive the trip through text.
        EXPECT_EQ(ParseAction(text), std::optional<Action>(action)) << text;
    }
    const Recipe recipe{4, GenerateActions(4, 100)};
    // The recipe round trip also carries the table seed, here 4 rather than the default.
    EXPECT_EQ(ParseRecipe(RecipeText(recipe)), std::optional(recipe));
}

TEST(MonkeyActions, ARecipeReadsItsLinesAndSkipsCommentsAndBlankLines) {
    // The syntax shown: a bare word after the window is a NamedSpot, '#n' an NthSpot, '@x,y' a
    // PointSpot in thousandths; '*' marks the primary monitor, so '*1366x768' alone is a
    // CornerMonitor and adding 'rest' makes a CornerAndRest. The indented line starts with spaces,
    // not '#', so it is an action, not a comment.
    const auto recipe = ParseRecipe(
        "# seed 2: the client was killed by signal 6\n"
        "\n"
        "table 2\n"
        "click left Korvash 退出\n"
        "  click double * #3\n"
        "click right 战绩板 @120,980\n"
        "wm close 退出\n"
        "wm move Korvash 10,20\n"
        "key Alt_L+c\n"
        "type ni hao 88\n"
        "hall HallMsgRelink\n"
        "wait 1500\n"
        "drag Korvash 400,150\n"
        "say gg 12\n"
        "monitors *1366x768\n"
        "monitors *1024x768 rest\n"
        "monitors 800x600 *rest\n"
        "monitors whole\n");
    ASSERT_TRUE(recipe.has_value());
    EXPECT_EQ(recipe->tableSeed, 2);
    // 'wm close' takes no place, so it parses to 0,0, the fields' defaults, which ToText must then
    // leave out.
    EXPECT_THAT(
        recipe->actions,
        ElementsAre(Action(Click{Button::Left, "Korvash", NamedSpot{"退出"}}),
                    Action(Click{Button::Double, "*", NthSpot{3}}),
                    Action(Click{Button::Right, "战绩板", PointSpot{120, 980}}),
                    Action(WindowManager{Manage::Close, "退出", 0, 0}),
                    Action(WindowManager{Manage::Move, "Korvash", 10, 20}), Action(Key{"Alt_L+c"}),
                    Action(Type{"ni hao 88"}), Action(Hall{"HallMsgRelink"}), Action(Wait{1500}),
                    Action(Drag{"Korvash", 400, 150}), Action(Say{"gg 12"}),
                    Action(Monitors{CornerMonitor{{1366, 768}}}),
                    Action(Monitors{CornerAndRest{{1024, 768}, CornerAndRest::Primary::Corner}}),
                    Action(Monitors{CornerAndRest{{800, 600}, CornerAndRest::Primary::Rest}}),
                    Action(Monitors{WholeScreen{}})));
}

// The seeds played before the monitors changed among the actions play what they played: the
// monitors' changes come from a draw of their own, between the same other actions.
TEST(MonkeyActions, TheMonitorsChangeBetweenTheSeedsOwnActions) {
    // Exact values tie down the generator's draw sequence; with LeftOut as the default this is the
    // seed's list without monitors changes.
    const auto first = GenerateActions(668, 4);
    EXPECT_THAT(first, ElementsAre(Action(Drag{"Korvash", 234, 331}),
                                   Action(Click{Button::Left, "聊天", PointSpot{347, 743}}),
                                   Action(Drag{"Korvash", 276, 513}),
                                   Action(Click{Button::Left, "Korvash", NamedSpot{"退出"}})));
    for (const std::uint32_t seed : {4u, 668u, 5803u, 123456789u}) {
        const auto among = GenerateActions(seed, 400, MonitorChanges::Among);
        std::vector<Action> others;
        std::copy_if(
            among.begin(), among.end(), std::back_inserter(others),
            [](const Action& action) { return !std::holds_alternative<Monitors>(action); });
        // Each of these seeds must bring at least one monitors change in 400 actions, or the
        // equality below would prove nothing.
        EXPECT_LT(others.size(), among.size()) << seed;
        // Generating just as many actions without monitors must give the same list, so the
        // monitors' draws take nothing from the stream the other actions come from.
        EXPECT_EQ(others, GenerateActions(seed, int(others.size()))) << seed;
    }
}

// Over a long run every change a player meets comes, each from the monitors before it, and
// rarely: the monitor resized or the whole screen again, a second one docked beside it or
// taken away, the primary one switched.
TEST(MonkeyActions, ALongRunChangesTheMonitorsEveryWayAPlayerMeetsThem) {
    const auto actions = GenerateActions(9, 3000, MonitorChanges::Among);
    // The run is taken to begin on the whole screen, so the first change must differ from
    // WholeScreen.
    MonitorLayout before = WholeScreen{};
    std::map<std::string, int> changes;
    int count = 0;
    for (const Action& action : actions) {
        const auto* monitors = std::get_if<Monitors>(&action);
        if (!monitors) continue;
        ++count;
        const MonitorLayout& now = monitors->layout;
        EXPECT_NE(now, before) << ToText(action) << " changes nothing";
        // Both two-monitor means the primary switched with the corner size kept; corner to two
        // means a second monitor docked beside the same corner size; two to corner means it went;
        // neither two is a resize, between whole screen and corner monitors. A change between
        // WholeScreen and CornerAndRest matches no branch and is counted nowhere.
        const auto* twoBefore = std::get_if<CornerAndRest>(&before);
        const auto* twoNow = std::get_if<CornerAndRest>(&now);
        if (twoBefore && twoNow) {
            EXPECT_EQ(twoNow->size, twoBefore->size) << ToText(action);
            ++changes["primary switched"];
        } else if (twoNow && std::holds_alternative<CornerMonitor>(before)) {
            EXPECT_EQ(twoNow->size, std::get<CornerMonitor>(before).size) << ToText(action);
            ++changes["docked"];
        } else if (twoBefore && std::holds_alternative<CornerMonitor>(now)) {
            EXPECT_EQ(std::get<CornerMonitor>(now).size, twoBefore->size) << ToText(action);
            ++changes["undocked"];
        } else if (!twoBefore && !twoNow) {
            ++changes["resized"];
        }
        before = now;
    }
    for (const char* change : {"primary switched", "docked", "undocked", "resized"})
        EXPECT_GT(changes[change], 3) << change;
    // For 3000 actions this allows 31 to 179 changes: more than 1 and fewer than 6 in every 100
    // actions.
    EXPECT_GT(count * 100, int(actions.size()) * 1);
    EXPECT_LT(count * 100, int(actions.size()) * 6);
}

// `name` becomes the test's name through the instantiation's lambda; `line` is the text given to
// the parser.
struct BadLine {
    const char* name;
    const char* line;
};

class MonkeyRecipeLine : public testing::TestWithParam<BadLine> {};

TEST_P(MonkeyRecipeLine, IsNoAction) {
    EXPECT_EQ(ParseAction(GetParam().line), std::nullopt);
    // In a recipe, the line follows an action.
    int badLine = 0;
    // The bad line is second, after a good 'wait 10', so `badLine` must count from 1 and point
    // past the good line; this placing also makes 'table 4' bad, since a table line is taken only
    // before the first action.
    EXPECT_EQ(ParseRecipe(std::string("wait 10\n") + GetParam().line + "\n", &badLine),
              std::nullopt);
    EXPECT_EQ(badLine, 2);
}

// A recipe found before its table was written down replays at the table a seedless run plays.
TEST(MonkeyActions, ARecipeWithoutItsTablePlaysTheDefaultTable) {
    // With no table line the seed stays at the Recipe field's default.
    const auto recipe = ParseRecipe("wait 10\n");
    ASSERT_TRUE(recipe.has_value());
    EXPECT_EQ(recipe->tableSeed, kDefaultTableSeed);
}

// Rows cover unknown words, a missing or superfluous place, thousandths above 1000, an n below 0,
// a negative wait, a zero size, and the primary star, which must mark exactly one monitor.
INSTANTIATE_TEST_SUITE_P(
    Monkey, MonkeyRecipeLine,
    testing::Values(BadLine{"UnknownVerb", "jump Korvash"},
                    BadLine{"UnknownButton", "click middle Korvash 退出"},
                    BadLine{"ClickWithoutSpot", "click left Korvash"},
                    BadLine{"PointOutsideTheWindow", "click left Korvash @1001,5"},
                    BadLine{"PointWithoutComma", "click left Korvash @100"},
                    BadLine{"NegativeNth", "click left * #-1"},
                    BadLine{"MoveWithoutPlace", "wm move Korvash"},
                    BadLine{"CloseWithPlace", "wm close Korvash 1,2"},
                    BadLine{"UnknownRequest", "wm maximise Korvash"},
                    BadLine{"UnknownHallMessage", "hall HallMsgBusy"},
                    BadLine{"DragWithoutPlace", "drag Korvash"}, BadLine{"SayNothing", "say"},
                    BadLine{"WaitNotANumber", "wait soon"}, BadLine{"NegativeWait", "wait -5"},
                    // After the first action, or without a number, a table line is none.
                    BadLine{"TableAfterAnAction", "table 4"}, BadLine{"TableWithoutSeed", "table"},
                    BadLine{"TableNotANumber", "table x"},
                    // The primary monitor is starred, one of them.
                    BadLine{"MonitorsWithoutLayout", "monitors"},
                    BadLine{"MonitorWithoutPrimary", "monitors 1366x768"},
                    BadLine{"TwoPrimaryMonitors", "monitors *1366x768 *rest"},
                    BadLine{"NoPrimaryOfTwo", "monitors 1366x768 rest"},
                    BadLine{"MonitorWithoutHeight", "monitors *1366x"},
                    BadLine{"EmptyMonitor", "monitors *0x768"},
                    BadLine{"WholeScreenAndMore", "monitors whole rest"}),
    [](const testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

// The generator's spot names and KnownSpotsOf must stay in step: a named spot that its window's
// list lacks fails here.
TEST(MonkeyActions, EveryNamedSpotOfARunIsAKnownSpotOfItsWindow) {
    for (const Action& action : GenerateActions(5, 2000)) {
        const auto* click = std::get_if<Click>(&action);
        if (!click) continue;
        const auto* named = std::get_if<NamedSpot>(&click->spot);
        if (!named) continue;
        const auto spots = KnownSpotsOf(click->window);
        EXPECT_TRUE(std::any_of(spots.begin(), spots.end(), [&](const KnownSpot& spot) {
            return spot.name == named->name;
        })) << ToText(action);
    }
}

// `action` is text to parse; `hitWindow` and `exitDialogShown` are AsksToLeave's other inputs;
// `asks` is the expected answer.
struct WayOut {
    const char* name;
    const char* action;
    const char* hitWindow;
    bool exitDialogShown;
    bool asks;
};

class MonkeyWayOut : public testing::TestWithParam<WayOut> {};

// A clean end of the client counts as a player's only after one of these; any other is a fault.
TEST_P(MonkeyWayOut, AsksTheClientToLeaveOnlyThroughTheExitDialogOrTheTablesClose) {
    // The row stops if its text no longer parses, since AsksToLeave then has no action to judge.
    const auto action = ParseAction(GetParam().action);
    ASSERT_TRUE(action.has_value());
    EXPECT_EQ(AsksToLeave(*action, GetParam().hitWindow, GetParam().exitDialogShown),
              GetParam().asks);
}

// What decides is the window hit and the dialog's state, not the caption written: a double click
// on '*' counts where it hit 退出, and 'wm close *' counts where it hit Korvash, while the manager's
// close of the dialog does not. A right click, the table's own 退出 button, Return without the
// dialog and 'nihao' do not count; 'ni hao' does because it holds a space.
INSTANTIATE_TEST_SUITE_P(
    Monkey, MonkeyWayOut,
    testing::Values(WayOut{"ExitDialogsConfirm", "click left 退出 确定", "退出", true, true},
                    WayOut{"ExitDialogAnywhere", "click double * @500,900", "退出", true, true},
                    WayOut{"RightClickOnTheExitDialog", "click right 退出 确定", "退出", true,
                           false},
                    WayOut{"TablesExitButton", "click left Korvash 退出", "Korvash", false, false},
                    WayOut{"ReturnWithTheDialogUp", "key Return", "", true, true},
                    WayOut{"ReturnWithoutTheDialog", "key Return", "", false, false},
                    WayOut{"SpaceWithTheDialogUp", "type ni hao", "", true, true},
                    WayOut{"WordWithTheDialogUp", "type nihao", "", true, false},
                    WayOut{"ManagersCloseOfTheTable", "wm close *", "Korvash", false, true},
                    WayOut{"ManagersCloseOfTheDialog", "wm close 退出", "退出", true, false},
                    WayOut{"HallMessage", "hall HallMsgIdle", "", false, false},
                    WayOut{"Waiting", "wait 3000", "", true, false}),
    [](const testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// A clean end no action asked for is the client's own only where the other side shows why; the
// lines are the table server's own words.
struct OwnEnd {
    // `serverLog` is what the server wrote since the client started; `reason` is the expected
    // text, where empty means the end stays a fault.
    const char* name;
    std::vector<std::string> serverLog;
    bool hallWindowThere;
    std::string reason;
};

class MonkeyOwnEnd : public testing::TestWithParam<OwnEnd> {};

TEST_P(MonkeyOwnEnd, IsToldFromAnUnaskedOne) {
    EXPECT_EQ(OwnEndReason(GetParam().serverLog, GetParam().hallWindowThere), GetParam().reason);
}

// A log showing only a start and a seating: nothing in it explains an end.
const std::vector<std::string> kSeated{"listening on port 20000",
                                       "seated tester at seat 2 with three robots"};

// A reconnection refused and followed by the person leaving, or a login refused for lacking an
// account, explains the end. The second-login row is also a refused type 18 yet expects no reason,
// so the type number alone does not decide. A gone hall window explains it even with the plain
// seated log.
INSTANTIATE_TEST_SUITE_P(
    Monkey, MonkeyOwnEnd,
    testing::Values(OwnEnd{"NothingExplainsIt", kSeated, true, ""},
                    OwnEnd{"ARefusedReconnection",
                           {"seated tester at seat 2 with three robots",
                            "the person's connection is gone; the seat is kept for a reconnection",
                            "refused type 28 from the client: a stale token",
                            "the person leaves the table: the reconnection was refused"},
                           true,
                           "the server refused its reconnection"},
                    OwnEnd{"ARefusedLogin",
                           {"refused type 18 from the client: a login without an account"},
                           true,
                           "the server refused its login"},
                    OwnEnd{"ASecondLoginRefusedUnanswered",
                           {"seated tester at seat 2 with three robots",
                            "refused type 18 from the client: a second login on one connection"},
                           true,
                           ""},
                    OwnEnd{"TheHallsWindowGone", kSeated, false, "the hall's window went"}),
    [](const testing::TestParamInfo<OwnEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace monkey
