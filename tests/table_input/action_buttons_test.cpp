// The action buttons as the player clicks them: what reaches the server and what the table
// shows afterwards.
#include "cards/display/chu_pai.h"
#include "connection/resource_pictures.h"
#include "hand_table.h"
#include "support/resource_images.h"

namespace table_input {
namespace {

using card_notation::Card;
using forms::testing::click;
using enum cards::PatternType;

// Deals 3 3 5 7 9 9 J K to the local seat, shows and enables all six action buttons, and runs the
// turn clock with 4 of 15 seconds left.
class ActionButtons : public HandTable {
  protected:
    void SetUp() override {
        HandTable::SetUp();
        deal("3 3 5 7 9 9 J K");
        for (int k = 0; k <= 5; ++k) {
            form().Operation[k].setVisible(true);
            form().Operation[k].setEnabled(true);
        }
        form().Number.setVisible(true);
        form().Time_Img.setVisible(true);
        s().channels.arm(state::ChannelTurnClock);
        s().g_nCountdown = 4;
        s().g_nTurnSeconds = 15;
    }
    // Clicks the button as a player does; kPass, kHint and the others are indices into Operation.
    void press(int button) { click(form().Operation[button]); }
    // Compares decoded pixels with a resource's picture, so a test can tell which picture a button
    // shows.
    bool showsPicture(const forms::Image& image, int id) {
        return image.picture().image() == support::decodedResource(id);
    }
    void expectTurnOver() {
        EXPECT_FALSE(form().Number.visible());
        EXPECT_FALSE(form().Time_Img.visible());
        EXPECT_FALSE(s().channels.check[state::ChannelTurnClock]);
        for (int k = 0; k <= 2; ++k) {
            SCOPED_TRACE(k);
            EXPECT_FALSE(form().Operation[k].visible());
            EXPECT_FALSE(form().Operation[k].enabled());
            // After the turn, buttons 0, 1 and 2 show pictures 178, 181 and 184, three apart.
            EXPECT_TRUE(showsPicture(form().Operation[k], 178 + 3 * k));
        }
    }
};

TEST_F(ActionButtons, PassSendsThePassFrameAndClosesTheTurn) {
    // The turn is against a single, and card 3 is raised 20 above the row so the pass can be seen
    // to lower it.
    turn(PatternSingle, 1, {Card(10, 8)});
    card(3).setTop(rest() - 20);
    s().NumSumClickUp = 1;
    s().g_nTimeoutCount = 2;
    press(kPass);

    const auto frames = sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], passFrame());
    EXPECT_TRUE(s().g_bPassed);
    EXPECT_FALSE(s().g_bCanPlay);
    EXPECT_EQ(s().NumSumClickUp, 0);
    EXPECT_EQ(s().g_nTimeoutCount, 0);
    // The countdown goes from 4 back to the full 15.
    EXPECT_EQ(s().g_nCountdown, 15);
    EXPECT_EQ(raised(), "");
    EXPECT_TRUE(lastEffect().endsWith("sys080.wav"));
    expectTurnOver();
}

TEST_F(ActionButtons, PassWhileTheTurnIsClosedOnlyStopsTheClock) {
    // With no turn() call the turn is closed, so the press only stops the clock and resets the
    // countdown; nothing is sent and Operation stays shown.
    press(kPass);
    EXPECT_EQ(s().g_nCountdown, 15);
    EXPECT_FALSE(s().channels.check[state::ChannelTurnClock]);
    EXPECT_FALSE(form().Number.visible());
    EXPECT_FALSE(s().g_bPassed);
    EXPECT_TRUE(form().Operation[kPass].visible());
    EXPECT_TRUE(sent(0).empty());
}

TEST_F(ActionButtons, HintWhileLeadingRaisesTheLowestGroupAndNeverPasses) {
    turn();
    // The raised card 6 is put back, and the hint raises slots 0 and 1, the pair of 3s, to 20
    // above the row.
    card(6).setTop(rest() - 24);
    press(kHint);
    EXPECT_EQ(raised(), "0 1");
    EXPECT_EQ(card(0).top(), rest() - 20);
    EXPECT_EQ(s().NumSumClickUp, 0);
    EXPECT_TRUE(lastEffect().endsWith("sys110.wav"));
    EXPECT_TRUE(sent(0).empty());
}

TEST_F(ActionButtons, HintAgainstAPlayKeepsTheCountOfThePlayToBeat) {
    // Against a pair of 5s, the hint raises slots 4 and 5, the pair of 9s, and keeps 2 as the
    // count.
    turn(PatternPair, 2, {Card(5, 8), Card(5, 4)});
    press(kHint);
    EXPECT_EQ(raised(), "4 5");
    EXPECT_EQ(s().NumSumClickUp, 2);
    EXPECT_TRUE(s().hint.g_bHintPlayed);
}

TEST_F(ActionButtons, HintThatMovedOnToTheBombsKeepsTheBombsLength) {
    // With the hint set to a triple of length 3, the new deal's three 9s in slots 3 to 5 are
    // raised.
    deal("3 3 5 9 9 9 J K");
    turn(PatternPair, 2, {Card(5, 8), Card(5, 4)});
    s().hint.g_nHintType = std::int16_t(PatternTriple);
    s().hint.g_nHintLen = 3;
    press(kHint);
    EXPECT_EQ(raised(), "3 4 5");
    EXPECT_EQ(s().NumSumClickUp, 3);
}

TEST_F(ActionButtons, HintWithNothingToBeatThePlayPasses) {
    // The hand has no pair that beats this one, so the hint sends the pass frame and closes the
    // turn.
    turn(PatternPair, 2, {Card(15, 8), Card(15, 4)});
    press(kHint);
    const auto frames = sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], passFrame());
    expectTurnOver();
}

TEST_F(ActionButtons, PlayHandsTheRaisedCardsToThePlay) {
    turn();
    s().g_nTimeoutCount = 1;
    card(2).setTop(rest() - 24);
    press(kPlay);
    ASSERT_EQ(Calls().plays.size(), 1u);
    // Bit 2 is set: raised slot 2 is the card handed to the play.
    EXPECT_EQ(Calls().plays[0], 1ul << 2);
    EXPECT_EQ(s().g_nTimeoutCount, 0);
}

TEST_F(ActionButtons, PlayHintAndPassDoNothingBeforeTheLogin) {
    turn();
    s().g_bLoggedIn = false;
    for (int button : {kPlay, kHint, kPass}) press(button);
    EXPECT_TRUE(Calls().plays.empty());
    EXPECT_EQ(raised(), "");
    // The clock is still armed, showing that none of the three buttons ran.
    EXPECT_TRUE(s().channels.check[state::ChannelTurnClock]);
    EXPECT_TRUE(sent(0).empty());
}

TEST_F(ActionButtons, ReselectPutsEveryRaisedCardBack) {
    card(1).setTop(rest() - 20);
    card(4).setTop(rest() - 24);
    s().NumSumClickUp = 2;
    press(kReselect);
    EXPECT_EQ(raised(), "");
    EXPECT_EQ(s().NumSumClickUp, 0);
}

TEST_F(ActionButtons, HandOrderSwitchesOnlyWhileAGameRuns) {
    // K 3 9 3 is dealt; the order switches only once g_bGameRunning is set.
    deal("K 3 9 3");
    s().g_bSortByGroup = true;
    press(kOrder);
    EXPECT_TRUE(s().g_bSortByGroup) << "no game runs yet";

    s().g_bGameRunning = true;
    press(kOrder);
    EXPECT_FALSE(s().g_bSortByGroup);
    // The rank sits in bits 8 to 15 of the card value; in rank order, slot 0 holds the king, 13.
    EXPECT_EQ((s().custom[0].slots[0].card >> 8) & 255, 13) << "rank order: the king first";
    press(kOrder);
    EXPECT_TRUE(s().g_bSortByGroup);
}

// A refused selection left the illegal-play notice up (the turn is over by now): the next
// press of any action button takes it down before the button looks at the turn.
struct NoticeCase {
    const char* name;
    int button;
};

class NoticeAtThePress : public ActionButtons, public ::testing::WithParamInterface<NoticeCase> {
  protected:
    forms::Form& notice() { return *c().ChuPai; }
};

TEST_P(NoticeAtThePress, ThePressHidesTheIllegalPlayNotice) {
    // The notice is raised straight from the cards code, with no refused play needed.
    cards::ShowIllegalPlayNotice(c());
    ASSERT_TRUE(notice().visible());
    press(GetParam().button);
    EXPECT_FALSE(notice().visible());
}

TEST_P(NoticeAtThePress, BeforeTheLoginThePressLeavesTheNoticeUp) {
    cards::ShowIllegalPlayNotice(c());
    s().g_bLoggedIn = false;
    // Before login the press returns without taking the notice down.
    press(GetParam().button);
    EXPECT_TRUE(notice().visible());
}

INSTANTIATE_TEST_SUITE_P(Buttons, NoticeAtThePress,
                         ::testing::Values(NoticeCase{"Play", kPlay}, NoticeCase{"Hint", kHint},
                                           NoticeCase{"Pass", kPass}, NoticeCase{"Order", kOrder},
                                           NoticeCase{"PreviousTrick", kPrevTrick},
                                           NoticeCase{"Reselect", kReselect}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace table_input
