// The settlement over loopback on virtual time: the fake game server sends the hand's result
// frames, the table tick hands them to the dispatcher and the settlement runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/client.h"
#include "client/main_form.h"
#include "dispatch/recording_prop_dll.h"
#include "settlement/hero_window.h"
#include "settlement/score_window.h"
#include "support/loopback_table.h"
#include "support/server_frames.h"

namespace settlement_test {
namespace {

class SettlementEndToEnd : public ::testing::Test, protected support::LoopbackTable {
  protected:
    void SetUp() override {
        start();
        deliver(support::BuildLoginReply({.loginResult = 1}));
        // Seated as flag 1; the seating frames come with their own handler.
        c->s.custom[0].seat = 1;
        for (auto& info : c->s.g_aPlayerInfo) info.gold = 1000;
    }
};

TEST_F(SettlementEndToEnd, FourResultFramesSettleTheHandAndArmTheNextHandClock) {
    // An interrupted hand: two frames, then the table logs in again.
    deliver(support::PlainHandResult(2, false, 999));
    deliver(support::PlainHandResult(1, true, 999));
    deliver(support::BuildLoginReply({.loginResult = 1}));

    deliver(support::PlainHandResult(2, false, 200));
    deliver(support::PlainHandResult(1, true, 300));
    deliver(support::PlainHandResult(8, false, 200));
    EXPECT_FALSE(c->Score->visible());
    deliver(support::PlainHandResult(4, true, 100));

    auto& score = *c->Score;
    auto& table = *c->MainForm;
    EXPECT_TRUE(score.visible());
    EXPECT_EQ(score.left(), table.left() + (table.width() - score.width()) / 2);
    EXPECT_EQ(score.State[4].items(), QStringList{"最终分：300金币"});
    EXPECT_EQ(c->s.g_aPlayerInfo[0].gold, 1300);
    EXPECT_EQ(c->s.g_aPlayerInfo[1].gold, 800);
    EXPECT_EQ(c->Hero->Grade[3].items(), QStringList{"-200"});
    EXPECT_EQ(c->Hero->sunScore[0].caption(), "300");
    EXPECT_TRUE(std::filesystem::exists(harness.env.programFolder / "info.brm"));
    // The next-hand clock is armed with 15 seconds; the table clocks take its first second at
    // their first step.
    EXPECT_TRUE(c->s.channels.check[state::ChannelReadyClock]);
    EXPECT_GE(c->s.g_nCountdown, 14);
    EXPECT_LE(c->s.g_nCountdown, 15);
}

TEST_F(SettlementEndToEnd, ALoginAnswerWhileThePluginHoldsTheFourthFrameKeepsTheHandWhole) {
    auto& plugin = dispatch_test::InstallRecordingPropDll(*c, 1);
    c->s.g_bPropRunning = true;
    state::Frame propScore{};
    propScore[3] = 46;
    deliver(propScore);
    deliver(support::PlainHandResult(2, false, 200));
    deliver(support::PlainHandResult(1, true, 300));
    deliver(support::PlainHandResult(8, false, 200));
    deliver(support::PlainHandResult(4, true, 100));
    // The plug-in has not given its score information: the hand waits for it.
    harness.scheduler.advance(1000);
    ASSERT_EQ(plugin.showEnds, 1);
    ASSERT_FALSE(c->Score->visible());

    // The login does not cut the wait short: the hand is the plug-in's until its hold ends.
    deliver(support::BuildLoginReply({.loginResult = 1}));
    EXPECT_FALSE(c->Score->visible());
    EXPECT_EQ(c->s.g_nHandCount, 0);

    // The table stops allowing props: the hold ends, and the hand it kept is settled whole.
    deliver(support::BuildPlayerInfo(
        {.seat = 1, .gold = 1000, .account = "left", .playerSeat = 2, .noProps = 1}));
    EXPECT_TRUE(c->Score->visible());
    EXPECT_EQ(c->s.g_nHandCount, 1);
    EXPECT_EQ(c->s.g_aPlayerInfo[0].gold, 1300);
    EXPECT_EQ(c->Hero->Grade[3].items(), QStringList{"-200"});

    // Nothing is left to settle a second time.
    harness.scheduler.advance(2000);
    EXPECT_EQ(c->s.g_nHandCount, 1);
    EXPECT_EQ(c->Hero->Grade[3].items(), QStringList{"-200"});
    EXPECT_EQ(c->s.g_aPlayerInfo[0].gold, 1300);
}

}  // namespace
}  // namespace settlement_test
