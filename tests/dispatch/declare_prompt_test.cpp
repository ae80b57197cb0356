// The server's declaration prompt: every set the game offers as a row of buttons at both screen
// scales, the default the time-out clicks and what reaches the server, and a set the client
// does not know, which must answer nothing. Every declaration row, the deal's offers too, comes
// out from under the last hand's score sheet or the history.
#include <gtest/gtest.h>

#include <QPainter>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "dealing_fixture.h"
#include "platform/forms/render.h"
#include "settlement/hero_window.h"
#include "settlement/score_window.h"
#include "support/application.h"

namespace dispatch_test {
namespace {

struct Button {
    std::int16_t kind;
    float designX;
};

struct PromptCase {
    std::string name;
    std::uint16_t allowed;
    std::vector<Button> buttons;
    int defaultBid;              // 4: none
    std::uint16_t timeoutSends;  // 0: nothing
};

// Kinds: 2 Chuai, 3 Ceng, 4 PingDa, 5 FanChuai, 6 GenChuai, 7 ShuaiPai, 8 BaoDa, 9 pass.
const PromptCase kPrompts[] = {
    {"PassOrChuai", 0x005, {{2, 440}, {9, 520}}, 1, 0x001},
    {"PassOrCeng", 0x009, {{3, 440}, {9, 520}}, 1, 0x001},
    {"ChuaiOrPingDa", 0x014, {{2, 440}, {4, 520}}, 1, 0x010},
    {"FanChuaiOrPingDa", 0x030, {{5, 440}, {4, 520}}, 1, 0x010},
    {"ShuaiPaiOrPingDa", 0x090, {{7, 440}, {4, 520}}, 1, 0x010},
    {"FanChuaiShuaiPaiOrPingDa", 0x0B0, {{5, 400}, {7, 480}, {4, 560}}, 2, 0x010},
    {"GenChuaiOrShuaiPai", 0x0C0, {{6, 440}, {7, 520}}, 0, 0x040},
    {"BaoDaChuaiShuaiPaiOrPingDa", 0x194, {{8, 360}, {2, 440}, {7, 520}, {4, 600}}, 3, 0x010},
    {"UnknownSetPassChuaiPingDa", 0x015, {}, 4, 0},
};

struct PromptAtScale {
    PromptCase prompt;
    float scale;
};

std::vector<PromptAtScale> AllPrompts() {
    std::vector<PromptAtScale> all;
    for (const float scale : {1.0f, 0.78125f}) {
        for (const auto& prompt : kPrompts) all.push_back({prompt, scale});
    }
    return all;
}

class DeclarePrompt : public SeatedLoopback, public ::testing::WithParamInterface<PromptAtScale> {};

TEST_P(DeclarePrompt, ShowsTheRowAndTheTimeOutSendsTheDefault) {
    const auto& [prompt, scale] = GetParam();
    c->s.g_fScaleX = scale;
    c->s.g_fScaleY = scale;
    // An earlier prompt answered by the player: its row and default must not carry over.
    deliver(support::BuildDeclarePrompt({.seat = kOwnFlag, .allowed = 0x194}));
    form().btnJiaofen_Click(0);
    ASSERT_EQ(sent(1).size(), 1u);
    server.clearFrames();

    c->s.g_nTurnSeconds = 25;  // as a login answer may have set it
    deliver(support::BuildDeclarePrompt({.seat = kOwnFlag, .allowed = prompt.allowed}));
    EXPECT_EQ(c->s.g_nTurnSeconds, 10);
    EXPECT_TRUE(form().Time_Img.visible());
    EXPECT_EQ(form().Number.caption(), "10");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        forms::Image& button = form().btnJiaofen[i];
        const bool shown = std::size_t(i) < prompt.buttons.size();
        EXPECT_EQ(button.visible(), shown);
        EXPECT_EQ(button.enabled(), shown);
        if (!shown) continue;
        const Button& expected = prompt.buttons[std::size_t(i)];
        EXPECT_EQ(c->s.g_aJiaofenKind[std::size_t(i)], expected.kind);
        EXPECT_EQ(button.left(), RoundedLeft(expected.designX, scale));
        EXPECT_TRUE(Shows(button, 430 + 2 * (expected.kind - 1)));
    }
    EXPECT_EQ(c->s.g_nDefaultBid, prompt.defaultBid);

    runOutCountdown();
    const auto frames = sent(prompt.timeoutSends ? 1 : 0);
    if (prompt.timeoutSends == 0) {
        EXPECT_TRUE(frames.empty());
    } else {
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], support::BuildDeclare(kOwnFlag, prompt.timeoutSends));
    }
    EXPECT_FALSE(form().Time_Img.visible());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(form().btnJiaofen[i].visible());
}

INSTANTIATE_TEST_SUITE_P(Sets, DeclarePrompt, ::testing::ValuesIn(AllPrompts()),
                         [](const ::testing::TestParamInfo<PromptAtScale>& info) {
                             return info.param.prompt.name +
                                    (info.param.scale == 1.0f ? "FullScale" : "SmallScale");
                         });

// The offers that put up a declaration row with its clock, each after the frames it needs.
struct RowCase {
    std::string name;
    std::vector<state::Frame> frames;
};

void PrintTo(const RowCase& row, std::ostream* out) {
    *out << row.name;
}

std::vector<RowCase> RowCases() {
    std::vector<std::int32_t> aceFirst = Cards(5, 0);
    aceFirst[0] = Card(Hearts, Ace, 60);
    const std::array<std::int32_t, 4> group{Card(Clubs, 5, 70), Card(Hearts, 5, 71),
                                            Card(Spades, 5, 72), 0};
    return {
        {"Prompt", {support::BuildDeclarePrompt({.seat = kOwnFlag, .allowed = 0x090})}},
        {"AceOffer",
         {support::BuildDeal({.seat = kOwnFlag,
                              .dealPhase = 1,
                              .cards = aceFirst,
                              .mayDeclare = 1,
                              .offers = {aceFirst[0], 0, 0}})}},
        {"GroupOffer",
         {support::BuildDeal({.seat = kOwnFlag, .dealPhase = 1, .cards = Cards(5, 0)}),
          support::BuildDeal({.seat = kOwnFlag,
                              .dealPhase = 2,
                              .cards = Cards(4, 10),
                              .mayDeclare = 1,
                              .group = group})}},
    };
}

// The last hand's sheet up over the middle of the table as the row comes: the score sheet its
// results put up, or the history the player opened from the toolbar.
struct SheetUp {
    std::string name;
    bool history;
};

void PrintTo(const SheetUp& up, std::ostream* out) {
    *out << up.name;
}

// The toolbar's history button.
constexpr int kHistoryButton = 6;

class DeclarationRowUnderTheSheet
    : public SeatedLoopback,
      public ::testing::WithParamInterface<std::tuple<RowCase, SheetUp>> {
  protected:
    void SetUp() override {
        support::ensureApplication();
        SeatedLoopback::SetUp();
    }

    // Frames the tick takes in turn, each with the waits of its deal.
    void serve(const std::vector<state::Frame>& frames) {
        const auto before = c->s.g_aRecvRing.unread();
        for (const auto& frame : frames) server.send(frame);
        const auto all = before + std::int32_t(frames.size() * state::FrameSize);
        ASSERT_TRUE(harness.scheduler.pumpRealIo([&] { return c->s.g_aRecvRing.unread() >= all; }));
        run(3000);
    }

    // What the screen shows: the table with the last hand's sheets, where they are up, over it
    // at their places and see-through alphas. Saved for a person to see.
    QImage screenShot(const std::string& name) {
        QImage screen = forms::renderWindow(form());
        QPainter painter(&screen);
        const auto over = [&](forms::Form* sheet) {
            if (!sheet || !sheet->visible()) return;
            painter.setOpacity(sheet->alpha().value_or(255) / 255.0);
            painter.drawImage(
                QPointF((sheet->left() - form().left()) / 15, (sheet->top() - form().top()) / 15),
                forms::renderWindow(*sheet));
        };
        over(c->Score.ifLoaded());
        over(c->Hero.ifLoaded());
        painter.end();
        const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        screen.save(QString::fromStdString((folder / name).string()));
        return screen;
    }
};

TEST_P(DeclarationRowUnderTheSheet, PutsTheLastHandsSheetAway) {
    const auto& [row, up] = GetParam();
    // The last hand's four results put its sheet up over the middle of the table.
    serve({support::PlainHandResult(SeatFlagOf(0), true, 200),
           support::PlainHandResult(SeatFlagOf(1), true, 100),
           support::PlainHandResult(SeatFlagOf(2), false, 100),
           support::PlainHandResult(SeatFlagOf(3), false, 200)});
    ASSERT_TRUE(c->Score.isLoaded() && c->Score->visible());
    if (up.history) {
        form().AnNiu_Click(kHistoryButton);
        ASSERT_TRUE(c->Hero.isLoaded() && c->Hero->visible());
    }

    serve(row.frames);
    const QImage shown = screenShot("declaration-row-" + row.name + "-" + up.name + ".png");
    // Left up, the topmost sheet would cover the row and the clock's face, and take the
    // clicks meant for them until the countdown answered for the player.
    EXPECT_FALSE(c->Score->visible());
    EXPECT_FALSE(c->Hero.isLoaded() && c->Hero->visible());
    EXPECT_TRUE(form().Time_Img.visible());
    EXPECT_TRUE(form().Number.visible());
    // The screen shows the row and the clock's face as the table draws them, nothing over them.
    const QImage table = forms::renderWindow(form());
    const auto uncovered = [&](const forms::Control& control) {
        const QRect place = control.rectInForm().toAlignedRect();
        return shown.copy(place) == table.copy(place);
    };
    EXPECT_TRUE(uncovered(form().Time_Img)) << "the clock's face is covered";
    // Each of these rows has two buttons.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(form().btnJiaofen[i].visible());
        EXPECT_TRUE(form().btnJiaofen[i].enabled());
        EXPECT_TRUE(uncovered(form().btnJiaofen[i])) << "the button is covered";
    }
}

INSTANTIATE_TEST_SUITE_P(Offers, DeclarationRowUnderTheSheet,
                         ::testing::Combine(::testing::ValuesIn(RowCases()),
                                            ::testing::Values(SheetUp{"ScoreSheet", false},
                                                              SheetUp{"History", true})),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "Under" +
                                    std::get<1>(info.param).name;
                         });

using DeclarePromptSeats = SeatedDispatchTest;

TEST_F(DeclarePromptSeats, APromptForAnotherSeatTouchesNothing) {
    c.s.channels.arm(state::ChannelReadyClock);
    dispatch(support::BuildDeclarePrompt({.seat = SeatFlagOf(2), .allowed = 0x005}));
    EXPECT_TRUE(c.s.channels.check[state::ChannelReadyClock]);
    EXPECT_FALSE(c.s.g_bBidClock);
    EXPECT_FALSE(form().btnJiaofen[0].visible());
}

TEST_F(DeclarePromptSeats, AnAllowedSetOutOfTheSignedRangeFailsAfterTheClockStarted) {
    dispatch(support::BuildDeclarePrompt({.seat = kOwnFlag, .allowed = 0x8005}));
    EXPECT_EQ(hallCommands(),
              std::vector<platform::SystemCommand>{platform::SystemCommand::Restore});
    EXPECT_TRUE(c.s.g_bBidClock);
    EXPECT_FALSE(form().btnJiaofen[0].visible());
}

}  // namespace
}  // namespace dispatch_test
