#include "monkey/monkey_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace monkey {
namespace {

using testing::ElementsAre;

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
    const auto actions = GenerateActions(1, 2000);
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
    EXPECT_GT(onTable * 10, clicks * 4);
    EXPECT_GT(aimed * 10, clicks * 6);
}

// Whatever a run holds reads back from its text as the same actions.
TEST(MonkeyActions, EveryGeneratedActionReadsBackFromItsText) {
    for (const Action& action : GenerateActions(3, 1000)) {
        const std::string text = ToText(action);
        EXPECT_EQ(ParseAction(text), std::optional<Action>(action)) << text;
    }
    const Recipe recipe{4, GenerateActions(4, 100)};
    EXPECT_EQ(ParseRecipe(RecipeText(recipe)), std::optional(recipe));
}

TEST(MonkeyActions, ARecipeReadsItsLinesAndSkipsCommentsAndBlankLines) {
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
        "say gg 12\n");
    ASSERT_TRUE(recipe.has_value());
    EXPECT_EQ(recipe->tableSeed, 2);
    EXPECT_THAT(
        recipe->actions,
        ElementsAre(Action(Click{Button::Left, "Korvash", NamedSpot{"退出"}}),
                    Action(Click{Button::Double, "*", NthSpot{3}}),
                    Action(Click{Button::Right, "战绩板", PointSpot{120, 980}}),
                    Action(WindowManager{Manage::Close, "退出", 0, 0}),
                    Action(WindowManager{Manage::Move, "Korvash", 10, 20}), Action(Key{"Alt_L+c"}),
                    Action(Type{"ni hao 88"}), Action(Hall{"HallMsgRelink"}), Action(Wait{1500}),
                    Action(Drag{"Korvash", 400, 150}), Action(Say{"gg 12"})));
}

struct BadLine {
    const char* name;
    const char* line;
};

class MonkeyRecipeLine : public testing::TestWithParam<BadLine> {};

TEST_P(MonkeyRecipeLine, IsNoAction) {
    EXPECT_EQ(ParseAction(GetParam().line), std::nullopt);
    // In a recipe, the line follows an action.
    int badLine = 0;
    EXPECT_EQ(ParseRecipe(std::string("wait 10\n") + GetParam().line + "\n", &badLine),
              std::nullopt);
    EXPECT_EQ(badLine, 2);
}

// A recipe found before its table was written down replays at the table a seedless run plays.
TEST(MonkeyActions, ARecipeWithoutItsTablePlaysTheDefaultTable) {
    const auto recipe = ParseRecipe("wait 10\n");
    ASSERT_TRUE(recipe.has_value());
    EXPECT_EQ(recipe->tableSeed, kDefaultTableSeed);
}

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
                    BadLine{"TableNotANumber", "table x"}),
    [](const testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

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
    const auto action = ParseAction(GetParam().action);
    ASSERT_TRUE(action.has_value());
    EXPECT_EQ(AsksToLeave(*action, GetParam().hitWindow, GetParam().exitDialogShown),
              GetParam().asks);
}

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
    const char* name;
    std::vector<std::string> serverLog;
    bool hallWindowThere;
    std::string reason;
};

class MonkeyOwnEnd : public testing::TestWithParam<OwnEnd> {};

TEST_P(MonkeyOwnEnd, IsToldFromAnUnaskedOne) {
    EXPECT_EQ(OwnEndReason(GetParam().serverLog, GetParam().hallWindowThere), GetParam().reason);
}

const std::vector<std::string> kSeated{"listening on port 20000",
                                       "seated tester at seat 2 with three robots"};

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
