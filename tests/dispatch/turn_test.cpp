// Turn frames through the dispatcher on a dealt table: the kind byte's matrix (trick cleared,
// buttons, automatic lead, hint reset, the play to beat), the opening multiplier, the bubbles,
// the clock, the local turn start and the marked aces taking their top rank once per hand.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>

#include "cards/play_comparison.h"
#include "connection/resource_pictures.h"
#include "hand_table.h"
#include "platform/forms/render.h"
#include "platform/forms/testing/driver.h"
#include "support/resource_images.h"

namespace dispatch_test {
namespace {

using support::BuildTurn;
using support::TurnFrame;

const std::vector<std::string> kHand = {"3d", "9s", "Kh", "8c",  "Ah", "7d", "Qs",
                                        "2h", "Jc", "4s", "10d", "8h", "6c"};
constexpr std::uint8_t Me = 1, Left = 2, Top = 4, Right = 8;

class TurnTable : public ::testing::Test {
  protected:
    void SetUp() override { table.dealHand(kHand); }
    // The opening turn of the hand: no cards, the multiplier, the lead to `next`.
    void open(std::uint8_t next = Top, std::int16_t multiplier = 2) {
        table.dispatch(
            BuildTurn({.seat = Me, .nextSeat = next, .turnKind = 1, .multiplier = multiplier}));
    }
    HandTable table;
    client::Client& c = table.c;
    client::MainForm& form = table.form;
};

// What one turn frame leaves, by its kind and by who is next.
struct KindCase {
    const char* name;
    std::uint8_t turnKind;
    bool localNext;
    bool trickCleared;
    bool playAndHintShown;
    bool passShown;
    bool autoLead;
    bool playToBeatCleared;
    bool hintReset;
};

class TurnKindMatrix : public TurnTable, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TurnKindMatrix, MovesTheTurnOnAsItsKindSays) {
    const KindCase& k = GetParam();
    open(Top);
    // The opposite seat leads a single, the right seat beats it with a pair in the case's frame.
    table.dispatch(BuildTurn({.seat = Top,
                              .nextSeat = Right,
                              .turnKind = 4,
                              .cards = Cards({"5d"}),
                              .pattern = 1,
                              .seconds = 15}));
    const std::int16_t topCard = c.s.g_aTrickCards[2][0];
    ASSERT_EQ(c.s.g_aTrickCards[2][27], 1);
    ASSERT_TRUE(form.cardImage2[topCard].visible());
    c.s.hint.g_bHintPlayed = true;
    for (int i = 0; i <= 2; ++i) form.Operation[i].setVisible(false);

    table.dispatch(BuildTurn({.seat = Right,
                              .nextSeat = k.localNext ? Me : Left,
                              .turnKind = k.turnKind,
                              .cards = Cards({"7c", "7h"}, 70),
                              .pattern = 2,
                              .seconds = 12}));
    ASSERT_FALSE(table.hallRestored());
    EXPECT_EQ(!form.cardImage2[topCard].visible(), k.trickCleared);
    EXPECT_EQ(form.Operation[0].visible(), k.playAndHintShown);
    EXPECT_EQ(form.Operation[1].visible(), k.playAndHintShown);
    EXPECT_EQ(form.Operation[2].visible(), k.passShown);
    EXPECT_EQ(c.s.g_bAutoLead, k.autoLead);
    EXPECT_EQ(c.s.former.formerType == cards::PatternType::PatternInvalid, k.playToBeatCleared);
    EXPECT_EQ(c.s.former.formerNum, 2) << "the pair stays recorded either way";
    EXPECT_EQ(!c.s.hint.g_bHintPlayed, k.hintReset);
    // The local turn is open whatever the kind: the right-button play may act.
    EXPECT_EQ(c.s.FlgIsMe, k.localNext);
    EXPECT_EQ(c.s.g_bCanPlay, k.localNext);
    EXPECT_EQ(c.s.g_bTurnToAct, k.localNext);
    EXPECT_TRUE(c.s.channels.check[state::ChannelTurnClock]);
    EXPECT_EQ(c.s.g_nCountdown, 12);
}

INSTANTIATE_TEST_SUITE_P(
    Turn, TurnKindMatrix,
    ::testing::Values(
        //       name                 kind  local  clear  p+h    pass   lead   cleared hint
        KindCase{"Kind1LocalLeads", 1, true, true, true, false, true, true, true},
        KindCase{"Kind9LocalLeads", 9, true, true, true, false, true, true, true},
        KindCase{"Kind10LocalNoButtons", 10, true, true, false, false, false, true, false},
        KindCase{"Kind11LocalNothingCleared", 11, true, false, false, false, false, false, false},
        KindCase{"Kind4LocalFollows", 4, true, false, true, true, false, false, true},
        KindCase{"Kind0LocalFollows", 0, true, false, true, true, false, false, true},
        KindCase{"Kind4OtherNext", 4, false, false, false, false, false, false, false},
        KindCase{"Kind1OtherNext", 1, false, true, false, false, false, true, false},
        KindCase{"Kind10OtherNext", 10, false, true, false, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnTable, TheOpeningTurnShowsTheMultiplierAndNoBubble) {
    struct Case {
        std::uint8_t low, high;
        const char* shown;
    };
    for (const Case& k : {Case{3, 0, "3"}, Case{0, 1, "256"}, Case{255, 127, "32767"}}) {
        c.s.g_nPlayCount = 0;
        state::Frame frame = BuildTurn({.seat = Left, .nextSeat = Top, .turnKind = 1});
        frame[72] = k.low;
        frame[73] = k.high;
        table.dispatch(frame);
        EXPECT_EQ(form.lblfanshu.caption(), QString::fromLatin1(k.shown));
        EXPECT_FALSE(form.Speak[1].visible()) << "the opening is no pass";
    }
    // A later frame without cards is a pass: bubble at once, the multiplier stays.
    table.dispatch(BuildTurn({.seat = Top, .nextSeat = Right, .turnKind = 4, .multiplier = 9}));
    EXPECT_TRUE(form.Speak[2].visible());
    EXPECT_EQ(form.lblfanshu.caption(), QStringLiteral("32767"));
}

TEST_F(TurnTable, AFirstTurnWithCardsLeavesTheMultiplierAlone) {
    form.lblfanshu.setCaption(QStringLiteral("old"));
    table.dispatch(BuildTurn({.seat = Left,
                              .nextSeat = Top,
                              .turnKind = 4,
                              .cards = Cards({"9c"}),
                              .pattern = 1,
                              .multiplier = 5}));
    EXPECT_EQ(form.lblfanshu.caption(), QStringLiteral("old"));
}

TEST_F(TurnTable, BombsAndPassesOfOtherSeatsShowTheSeatsBubble) {
    struct Case {
        std::uint8_t actor;
        int seat;
        std::uint8_t pattern;  // 0: a pass
        int picture;
    };
    open(Left);
    for (const Case& k : {Case{Left, 1, 5, 478}, Case{Top, 2, 6, 478}, Case{Right, 3, 7, 479},
                          Case{Left, 1, 0, 474}, Case{Top, 2, 0, 475}, Case{Right, 3, 0, 476}}) {
        SCOPED_TRACE(k.picture);
        const bool bomb = k.pattern != 0;
        const auto before = c.sys.scheduler.now();
        table.dispatch(BuildTurn(
            {.seat = k.actor,
             .nextSeat = Me,
             .turnKind = std::uint8_t(bomb ? 1 : 4),
             .cards = bomb ? Cards({"Jd", "Jc", "Jh"}, std::uint8_t(80 + 3 * k.seat)) : Cards({}),
             .pattern = k.pattern}));
        EXPECT_TRUE(form.Speak[k.seat].visible());
        EXPECT_TRUE(support::ShowsResource(form.Speak[k.seat].picture(), k.picture));
        // A bomb pauses before its cards are drawn; a pass does not.
        EXPECT_EQ(c.sys.scheduler.now() - before >= 300, bomb);
    }
    // The local player's own bomb: no bubble, no pause.
    const auto before = c.sys.scheduler.now();
    table.dispatch(BuildTurn({.seat = Me,
                              .nextSeat = Left,
                              .turnKind = 1,
                              .cards = Cards({"Kd", "Kc", "Ks"}, 100),
                              .pattern = 5}));
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(form.Speak[k].visible()) << k;
    EXPECT_LT(c.sys.scheduler.now() - before, 300);
}

TEST_F(TurnTable, TheClockGoesToTheNextPlayerWithItsSeconds) {
    struct Case {
        std::uint8_t next;
        std::uint8_t seconds;
        bool bossKey;
        std::int16_t countdown;
        float left, top;  // the clock's place beside the next player
    };
    open(Left);
    const float w = form.Time_Img.width();
    for (const Case& k :
         {Case{Me, 0, false, 20, 800, 550}, Case{Left, 1, false, 20, 0.2f * w, 210},
          Case{Top, 2, false, 2, 336, 150}, Case{Right, 30, true, 1, 1024 - 1.2f * w, 210}}) {
        SCOPED_TRACE(int(k.next));
        c.s.g_bBossKey = k.bossKey;
        table.dispatch(
            BuildTurn({.seat = Left, .nextSeat = k.next, .turnKind = 4, .seconds = k.seconds}));
        EXPECT_EQ(c.s.g_nCountdown, k.countdown);
        EXPECT_EQ(form.Number.caption(), QString::number(k.countdown));
        EXPECT_TRUE(form.Time_Img.visible());
        EXPECT_FLOAT_EQ(form.Time_Img.left(), k.left);
        EXPECT_FLOAT_EQ(form.Time_Img.top(), k.top);
        EXPECT_FLOAT_EQ(form.Number.left(), form.Time_Img.left() + 48);
        EXPECT_FLOAT_EQ(form.Number.top(), form.Time_Img.top() + 5);
    }
}

TEST_F(TurnTable, TheLocalTurnStartMovesTheLocalTrickIntoThePreviousOne) {
    open(Left);
    auto& s = c.s;
    s.g_aTrickCards[0][0] = 3;
    s.g_aTrickCards[0][1] = 4;
    s.g_aTrickCards[0][27] = 2;
    form.cardImage0[3].setVisible(true);
    form.cardImage0[4].setVisible(true);

    table.dispatch(BuildTurn({.seat = Right, .nextSeat = Me, .turnKind = 4}));
    EXPECT_EQ(s.g_aPrevTrickCards[0][27], 2);
    EXPECT_EQ(s.g_aPrevTrickCards[0][0], 3);
    EXPECT_EQ(s.g_aPrevTrickCards[0][1], 4);
    EXPECT_EQ(s.g_aTrickCards[0][27], 0) << "the current trick of the seat is empty";
    EXPECT_FALSE(form.cardImage0[3].visible());

    // The local player passes, and the turn comes round again: nothing stale is shown again.
    table.dispatch(BuildTurn({.seat = Me, .nextSeat = Left, .turnKind = 4}));
    table.dispatch(BuildTurn({.seat = Right, .nextSeat = Me, .turnKind = 4}));
    EXPECT_FALSE(form.cardImage0[3].visible());
    EXPECT_FALSE(form.cardImage0[4].visible());
    EXPECT_FALSE(table.hallRestored());
}

// The local player leads a card, passes in the next round and, when the turn comes back, asks
// for the previous trick: the local seat shows the card it played last.
TEST_F(TurnTable, AfterALocalPassThePreviousTrickStillShowsTheLocalPlay) {
    open(Me);
    // As the last deal batch leaves the previous-trick button.
    c.s.g_bPrevTrickReady = true;
    form.Operation[4].setVisible(true);
    form.Operation[4].setEnabled(true);
    forms::Image& lead = form.cardImage0[c.s.custom[0].slots[0].image];
    forms::testing::click(form, forms::testing::pointOf(lead, QPointF(4, 40)));
    forms::testing::click(form.Operation[0]);
    ASSERT_EQ(c.s.g_aTrickCards[0][27], 1);
    const std::int16_t played = c.s.g_aTrickCards[0][0];

    table.dispatch(BuildTurn(
        {.seat = Me, .nextSeat = Left, .turnKind = 4, .cards = Cards({"3d"}, 0), .pattern = 1}));
    table.dispatch(BuildTurn(
        {.seat = Left, .nextSeat = Top, .turnKind = 4, .cards = Cards({"5c"}), .pattern = 1}));
    table.dispatch(BuildTurn({.seat = Top, .nextSeat = Right, .turnKind = 4}));
    table.dispatch(BuildTurn({.seat = Right, .nextSeat = Me, .turnKind = 4}));
    forms::testing::click(form.Operation[2]);
    table.dispatch(BuildTurn({.seat = Me, .nextSeat = Left, .turnKind = 4}));
    table.dispatch(BuildTurn(
        {.seat = Left, .nextSeat = Top, .turnKind = 4, .cards = Cards({"9c"}, 61), .pattern = 1}));
    table.dispatch(BuildTurn({.seat = Top, .nextSeat = Right, .turnKind = 4}));
    table.dispatch(BuildTurn({.seat = Right, .nextSeat = Me, .turnKind = 4}));
    ASSERT_FALSE(table.hallRestored());
    EXPECT_FALSE(form.cardImage0[played].visible());

    forms::testing::click(form.Operation[4]);
    EXPECT_TRUE(form.cardImage0[played].visible()) << "the local seat's last play";
    EXPECT_EQ(c.s.g_aPrevTrickCards[0][27], 1);
    c.sys.scheduler.advance(3000);
    EXPECT_FALSE(form.cardImage0[played].visible()) << "and off the table again";
}

// Another seat's play through the server: only a play that empties its hand exactly puts the
// seat out with the next place badge.
TEST_F(TurnTable, OnlyAPlayThatEmptiesTheHandExactlyEarnsAPlace) {
    struct Case {
        const char* name;
        std::int16_t held;
        std::vector<std::string> played;
        std::uint8_t pattern;
        bool placed;
    };
    open(Left);
    std::uint8_t firstId = 60;
    for (const Case& k : {Case{"the last two", 2, {"9c", "9d"}, 2, true},
                          Case{"three of two", 2, {"8c", "8d", "8h"}, 5, false},
                          Case{"one of none", 0, {"7c"}, 1, false}}) {
        SCOPED_TRACE(k.name);
        c.s.custom[1].count = k.held;
        c.s.g_nFinishedCount = 1;
        form.first[1].setVisible(false);
        table.dispatch(BuildTurn({.seat = Left,
                                  .nextSeat = Top,
                                  .turnKind = 4,
                                  .cards = Cards(k.played, firstId),
                                  .pattern = k.pattern}));
        firstId = std::uint8_t(firstId + k.played.size());
        ASSERT_FALSE(table.hallRestored());
        EXPECT_EQ(c.s.custom[1].count, 0);
        EXPECT_FALSE(form.shanImage[0].visible());
        EXPECT_EQ(form.first[1].visible(), k.placed);
        EXPECT_EQ(c.s.g_nFinishedCount, k.placed ? 2 : 1);
    }
}

// A trick of the hand: the left seat leads a pair, the opposite seat beats it, the right seat
// passes and the turn comes to the local player.
void PlayToTheRightSeatsPass(HandTable& table) {
    table.dealHand(kHand);
    table.dispatch(BuildTurn({.seat = Me, .nextSeat = Left, .turnKind = 1, .multiplier = 4}));
    table.dispatch(BuildTurn({.seat = Left,
                              .nextSeat = Top,
                              .turnKind = 4,
                              .cards = Cards({"9c", "9d"}),
                              .pattern = 2,
                              .seconds = 15}));
    table.dispatch(BuildTurn({.seat = Top,
                              .nextSeat = Right,
                              .turnKind = 4,
                              .cards = Cards({"Kc", "Kd"}, 90),
                              .pattern = 2,
                              .seconds = 15}));
    table.dispatch(BuildTurn({.seat = Right, .nextSeat = Me, .turnKind = 4, .seconds = 15}));
}

// The table window drawn into the build's screenshots folder, for a look.
void SaveShot(client::MainForm& form, const std::string& name) {
    const QImage shot = forms::renderWindow(form);
    ASSERT_FALSE(shot.isNull());
    const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / name).string())));
}

// The table mid-trick after a few turns, drawn for a look.
TEST(TurnScreenshot, ATrickInProgress) {
    HandTable table(Screen::Exact1024, true);
    PlayToTheRightSeatsPass(table);
    ASSERT_FALSE(table.hallRestored());
    EXPECT_TRUE(table.form.Speak[3].visible()) << "the right seat passed";
    EXPECT_TRUE(table.form.Operation[2].visible());
    SaveShot(table.form, "turn-mid-trick.png");
}

// The right seat's bubble stands near the table's right edge at its picture's own size: every
// picture it may show lies whole on the table, at both scales. The pass is drawn for a look.
class RightSeatBubble : public ::testing::TestWithParam<Screen> {};

// The rightmost column of a picture that is not see-through; -1 when there is none.
int RightmostInk(const QImage& image) {
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) != 0) return x;
    return -1;
}

TEST_P(RightSeatBubble, LiesWholeOnTheTable) {
    HandTable table(GetParam(), true);
    PlayToTheRightSeatsPass(table);
    forms::Image& bubble = table.form.Speak[3];
    ASSERT_TRUE(bubble.visible());
    ASSERT_TRUE(support::ShowsResource(bubble.picture(), 476));
    const QRectF onTable = table.form.Pic1.rectInForm();
    const auto liesWhole = [&](int picture) {
        const int ink = RightmostInk(bubble.picture().image());
        EXPECT_GE(ink, 0) << picture;
        EXPECT_LT(std::lround(bubble.rectInForm().left()) + ink, onTable.right()) << picture;
    };
    liesWhole(476);
    SaveShot(table.form,
             std::string("right-seat-pass-") + table_test::ScreenName(GetParam()) + ".png");

    // The right seat's declaration bubbles (the third of each kind's three) and its bomb.
    for (int picture = 452; picture <= 479; picture += 3) {
        connection::ShowResourcePicture(table.c, std::int16_t(picture), bubble);
        liesWhole(picture);
    }
}

INSTANTIATE_TEST_SUITE_P(Turn, RightSeatBubble,
                         ::testing::Values(Screen::Framed1280, Screen::Small800),
                         table_test::LayoutName<::testing::TestParamInfo<Screen>>);

}  // namespace
}  // namespace dispatch_test
