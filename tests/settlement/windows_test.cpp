// The score board, the history window and the information card: layout, translucency, moving,
// closing, the history's lists in step and a hand opened from the history.

#include "platform/forms/input.h"
#include "platform/forms/render.h"
#include "platform/forms/testing/driver.h"
#include "platform/forms/units.h"
#include "settlement/hand_history.h"
#include "settlement/information_window.h"
#include "settlement/translucency.h"
#include "settlement_fixture.h"
#include "support/application.h"
#include "support/temp_folder.h"

namespace settlement_test {
namespace {

namespace drive = forms::testing;

using support::ensureApplication;

using SettlementWindows = SettlementTest;

TEST_F(SettlementWindows, LayoutAsDesigned) {
    EXPECT_EQ(score().caption(), "战绩板");
    EXPECT_EQ(score().width(), 9585);
    EXPECT_EQ(score().height(), 7200);
    // The State lists stand 2400 apart from 120, so index 3 sits at 120 + 7200 = 7320.
    EXPECT_EQ(score().State[3].left(), 120 + 2400 * 3);
    EXPECT_EQ(score().State[7].top(), 6360);
    EXPECT_EQ(score().ID[1].caption(), "玩家1");
    EXPECT_EQ(hero().caption(), "英雄榜");
    EXPECT_EQ(hero().width(), 9825);
    EXPECT_EQ(hero().Grade[2].width(), 1935);
    EXPECT_EQ(hero().Label2.caption(), "输赢总分：");
    auto& card = *c.Information;
    EXPECT_EQ(card.height(), 4965);
    EXPECT_EQ(card.Label9.caption(), "败场次数");
    // The card's value labels stack 480 apart below a first row at 600, so Inf[8] sits at 600 +
    // 3840 = 4440.
    EXPECT_EQ(card.Inf[8].top(), 600 + 480 * 8);
    EXPECT_TRUE(card.Inf[0].autoSize());
    EXPECT_EQ(card.Inf[0].fontSize(), 12);
    // Hero is centred but not topmost; Score is both.
    EXPECT_FALSE(hero().topmost());
    // Centring puts the window half the difference in widths past the form's left, (form width −
    // 9825) / 2.
    EXPECT_EQ(hero().left(), form().left() + (form().width() - hero().width()) / 2);
}

TEST_F(SettlementWindows, TranslucentOnlyOnTheSystemsThatLayerWindows) {
    EXPECT_EQ(score().alpha(), 200);
    EXPECT_EQ(hero().alpha(), 200);
    EXPECT_EQ(c.Information->alpha(), 200);
    struct Case {
        platform::SystemVersion version;
        bool translucent;
    };
    // The cases cover both sides of the versions that get an alpha: 2.5 and 2.6.1 turn
    // translucent, while 2.4, 2.10 and 1.5 stay opaque.
    for (const Case& t : {Case{{2, 5, 0}, true}, Case{{2, 6, 1}, true}, Case{{2, 4, 0}, false},
                          Case{{2, 10, 0}, false}, Case{{1, 5, 0}, false}}) {
        // A fresh form for each case, so no alpha set by an earlier case can carry over.
        forms::Form window(c.forms);
        settlement::MakeTranslucentWhereLayered(window, t.version);
        EXPECT_EQ(window.alpha().has_value(), t.translucent) << t.version.major;
    }
}

TEST_F(SettlementWindows, EitherButtonHidesAndTheLeftButtonDragsTheBody) {
    // Index 0 and index 1 of Image1 are each tried on both windows, and each must hide its own
    // window.
    for (int k = 0; k < 2; ++k) {
        score().show();
        drive::click(score().Image1[k]);
        EXPECT_FALSE(score().visible());
        hero().show();
        drive::click(hero().Image1[k]);
        EXPECT_FALSE(hero().visible());
    }
    score().show();
    const float left = score().left();
    // A drag with the right button must leave the window where it was.
    drive::drag(score(), {300, 40}, {350, 60}, forms::kRightButton);
    EXPECT_EQ(score().left(), left);
    // The window moves under the pointer, so a position is relative to where it now is.
    drive::press(score(), {300, 40});
    score().mouseMove({350, 60}, forms::kLeftButton, 0);
    drive::release(score(), {350, 60});
    // The 50-pixel move from x 300 to 350 must arrive as the same distance in twips. The vertical
    // move is not checked.
    EXPECT_EQ(score().left(), left + forms::pixelsToTwips(50));
}

TEST_F(SettlementWindows, HistoryListsMoveInStepAndADoubleClickOpensTheHand) {
    settleWholeHand();
    dispatch(support::BuildHandResult(result(1, true, 7)));
    dispatch(support::BuildHandResult(result(0, false, 7)));
    dispatch(support::BuildHandResult(result(2, false, 7)));
    dispatch(support::BuildHandResult(result(3, true, 7)));
    // The history must hold two hands: the one settleWholeHand records and the one the four
    // dispatched results make.
    ASSERT_EQ(hero().Num.listCount(), 2);
    hero().show();
    score().hide();

    // Choosing a row in one Grade list moves Num and every other Grade list to the same row.
    hero().Grade[2].setListIndex(0);
    EXPECT_EQ(hero().Num.listIndex(), 0);
    EXPECT_EQ(hero().Grade[0].listIndex(), 0);
    hero().Num.setListIndex(1);
    EXPECT_EQ(hero().Grade[3].listIndex(), 1);

    // The first hand back in the score board, in front.
    drive::doubleClick(hero(), drive::pointOf(hero().Grade[1], QPointF(5, 5)));
    // The double-click selects row 0 of the list under the pointer and loads that hand onto the
    // board.
    EXPECT_EQ(hero().Grade[1].listIndex(), 0);
    EXPECT_TRUE(score().visible());
    // State[4] and State[5] must now hold the first hand's final lines rather than those of the
    // hand dispatched last.
    EXPECT_EQ(score().State[5].items(), QStringList{"最终分：- 200金币"});
    EXPECT_EQ(score().State[4].items(), QStringList{"最终分：300金币"});
    hero().Num.setListIndex(1);
    // Calling the handler directly with row 1 loads the second hand, whose State[4] line carries
    // the 7 given to result().
    hero().Num_DblClick();
    EXPECT_EQ(score().State[4].items(), QStringList{"最终分：- 7金币"});
}

TEST_F(SettlementWindows, ADoubleClickWithNothingSelectedShowsTheBoardAsItIs) {
    settleWholeHand();
    score().hide();
    const QStringList before = score().State[0].items();
    // With no row selected, the handler only shows the board, and the lists keep what they held.
    hero().Num.setListIndex(-1);
    hero().Num_DblClick();
    EXPECT_TRUE(score().visible());
    EXPECT_EQ(score().State[0].items(), before);
}

TEST_F(SettlementWindows, ALoadedHandReplacesTheLinesAndTheHeads) {
    settleWholeHand();
    score().State[0].addItem(QStringLiteral("surplus"));
    c.s.g_aScoreHeads[0].nickname = QStringLiteral("改名");
    // The recorded hand rebuilds the heads and the lines, so the renamed nickname and the extra
    // "surplus" line both give way to what was recorded.
    settlement::LoadHandRecord(c, 1);
    EXPECT_EQ(score().ID[0].caption(), "玩家1");
    EXPECT_NE(score().State[0].items().back(), "surplus");
    EXPECT_FALSE(score().Tou[1].picture().isEmpty());
    // Nothing of the history's own picture file is left behind.
    EXPECT_FALSE(std::filesystem::exists(harness.env.programFolder /
                                         (c.ids.g_aIdAvatar[5] + ".GIF").toStdString()));
    const QStringList now = score().State[0].items();
    settlement::LoadHandRecord(c, 0);
    // Index 0 is expected to leave the lines exactly as index 1 left them.
    EXPECT_EQ(score().State[0].items(), now);
}

// The three windows drawn, saved for a look (test-tmp/score.png, hero.png, information.png).
TEST_F(SettlementWindows, Screenshots) {
    // Drawing real widgets needs the widgets' application object before any window is rendered.
    ensureApplication();
    // A plain hand, then one with bonus items, a cap, the wealth multiplier and a props block
    // in colour, which stays on the board.
    settleWholeHand();
    // 10^18 and 5·10^14 put very wide amounts on the board.
    support::HandResultFrame rich = result(0, true, 1'000'000'000'000'000);
    rich.mengXuan = 1;
    rich.bonusX2 = {1, 0, 0, 1, 0, 1};
    rich.capped = 1;
    rich.subtotalSign = 1;
    rich.subtotalAmount = 500'000'000'000'000;
    // The multiplier value and its text are set together so the board has both.
    c.s.beishu = 2;
    c.s.g_sBeishuText = QStringLiteral("2");
    c.s.g_aScoreLines[2] = QStringLiteral("宝箱奖励：金币 +20016711680|再开一箱");
    c.s.g_aPrizeAmount[2] = 200;
    dispatch(support::BuildHandResult(result(1, false, 500)));
    dispatch(support::BuildHandResult(rich));
    dispatch(support::BuildHandResult(result(3, false, 200)));
    dispatch(support::BuildHandResult(result(2, false, 100)));
    // The history's heads, as the seating fills them.
    for (int k = 0; k < 4; ++k) {
        hero().ID[k].setCaption(c.s.g_aScoreHeads[std::size_t(k)].nickname);
        // Temporary avatar files are used for the history's heads, as the seating uses them.
        settlement::ShowAvatar(c, c.s.g_aScoreHeads[std::size_t(k)].avatarIndex, hero().Tou[k],
                               settlement::AvatarFile::Temporary);
    }
    auto& card = *c.Information;
    const QString values[] = {"玩家1", "男", "北京", "1200", "100", "35", "2", "20", "15"};
    // Nine values, one for each Inf row 0 to 8.
    for (int r = 0; r < 9; ++r) card.Inf[r].setCaption(values[r]);
    for (auto [window, name] : {std::pair<forms::Form*, const char*>{&score(), "score.png"},
                                {&hero(), "hero.png"},
                                {&card, "information.png"}}) {
        const QImage shot = forms::renderWindow(*window);
        // The rendered width in pixels must match the window's width in twips converted back, so
        // drawing and units agree.
        EXPECT_EQ(shot.width(), int(forms::twipsToPixels(window->width())));
        EXPECT_TRUE(
            forms::saveWindowPng(*window, QString::fromStdString((testRoot() / name).string())));
    }
}

}  // namespace
}  // namespace settlement_test
