// The hand the sample props plug-in holds at its end, against the fake game server over loopback
// on virtual time: a login answer or the player leaving while the plug-in still holds the
// fourth result frame (waiting for its score information, or playing its chest show). What the
// player sees afterwards, the frames and the plug-in's calls tell whether the hold ended well.
#include <gtest/gtest.h>

#include <QLibrary>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "chat/talk.h"
#include "client/client.h"
#include "client/main_form.h"
#include "connection/exit_dialogs.h"
#include "connection/hall_link.h"
#include "platform/forms/form_view.h"
#include "platform/forms/testing/driver.h"
#include "platform/runtime/failure.h"
#include "settlement/score_window.h"
#include "support/application.h"
#include "support/loopback_table.h"
#include "support/server_frames.h"

namespace props_test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kOwnFlag = 1;
constexpr std::uint8_t kPropScore = 46;
constexpr std::uint8_t kLogin = 18;
constexpr std::uint8_t kSeatAction = 16;
constexpr std::uint8_t kReady = 1;
const char* const kAccounts[] = {"me", "left", "across", "right"};

// The plug-in's score frame: byte 15 how many times it answers "not yet" when asked for the
// score information, bytes 16 + 4k the prize of relative seat k (big-endian).
state::Frame ScoreFrame(std::uint8_t answersNotYet, std::uint32_t ownPrize) {
    state::Frame f = support::BuildServerFrame({.type = kPropScore, .subCode = answersNotYet});
    for (int b = 0; b < 4; ++b) f[std::size_t(16 + b)] = std::uint8_t(ownPrize >> (24 - 8 * b));
    return f;
}

// A seat's result; the other seats keep two cards, which the settlement turns face up.
state::Frame ResultOf(std::uint8_t flag, bool won, std::uint64_t amount) {
    support::HandResultFrame r{.seat = flag,
                               .baseGold = 100,
                               .place = std::uint8_t(won ? 1 : 4),
                               .totalSign = std::uint8_t(won ? 1 : 0),
                               .totalAmount = amount,
                               .finalSign = std::uint8_t(won ? 1 : 0),
                               .finalAmount = amount};
    if (flag != kOwnFlag) {
        r.cardsHeld = {support::CardWord(4, 9, std::uint8_t(60 + flag)),
                       support::CardWord(8, 12, std::uint8_t(80 + flag))};
    }
    return support::BuildHandResult(r);
}

// How the plug-in still holds the hand when the next event comes.
struct HoldCase {
    const char* name;
    std::uint8_t answersNotYet;  // the score information is asked for this many times in vain
    std::uint32_t ownPrize;      // a prize for the local seat starts the chest show
};

void PrintTo(const HoldCase& k, std::ostream* os) {
    *os << k.name;
}

const HoldCase kHolds[] = {
    {"WaitingForTheScore", 100, 0},
    {"DuringTheChestShow", 0, 1500},
};

class PropsHold : public ::testing::Test, protected support::LoopbackTable {
  protected:
    void SetUp() override {
        const fs::path folder = fs::path(harness.env.programFolder) / "plugin" / "tools";
        fs::create_directories(folder);
        fs::copy_file(fs::path(KORVASH_BUILD_DIR) / "plugin/tools/PropDll.so",
                      folder / "PropDll.so");
        library_ = QString::fromStdString((folder / "PropDll.so").string());
        propsAllowed = QStringLiteral("1");
        // The hall's window messages reach the table window through its view.
        support::ensureApplication();
        harness.attachView = forms::attachView;
        start();
        logInAndSit();
        ASSERT_EQ(c->s.g_nPropState, 2);
    }

    // The login answer and the four players; the first of them loads the plug-in.
    void logInAndSit() {
        deliver(support::BuildLoginReply({.loginResult = 1}));
        ASSERT_TRUE(c->s.g_bLoggedIn);
        for (int i = 0; i < 4; ++i) {
            deliver(support::BuildPlayerInfo({.seat = kOwnFlag,
                                              .nickname = std::string(kAccounts[i]) + "-nick",
                                              .face = "m3",
                                              .gold = 1000,
                                              .account = kAccounts[i],
                                              .playerSeat = std::uint8_t(1 << i)}));
        }
    }

    // Deals the first cards (which gives every seat its card images), then plays the hand's end
    // up to the fourth result frame, which the plug-in holds.
    void holdHand(const HoldCase& hold) {
        std::vector<std::int32_t> cards;
        for (int i = 0; i < 5; ++i)
            cards.push_back(support::CardWord(2, std::uint8_t(3 + i), std::uint8_t(i)));
        deliver(support::BuildDeal({.seat = kOwnFlag, .dealPhase = 1, .cards = cards}));
        deliver(ScoreFrame(hold.answersNotYet, hold.ownPrize));
        deliverResults();
        ASSERT_FALSE(c->Score->visible());
        ASSERT_EQ(c->s.g_nHandCount, 0);
        ASSERT_EQ(form().ImgProp[0].visible(), hold.ownPrize > 0);
    }

    // The hand's four result frames; the local seat wins 300.
    void deliverResults() {
        deliver(ResultOf(2, false, 200));
        deliver(ResultOf(1, true, 300));
        deliver(ResultOf(8, false, 200));
        deliver(ResultOf(4, true, 100));
    }

    // The plug-in's calls since the last mark, one a line.
    QStringList pluginCalls() const {
        QLibrary lib(library_);
        auto calls = reinterpret_cast<const char* (*)()>(lib.resolve("SamplePropDllCalls"));
        if (!calls) return {};
        return QString::fromUtf8(calls()).split(u'\n', Qt::SkipEmptyParts).mid(callsMark_);
    }
    void markCalls() {
        callsMark_ = 0;
        callsMark_ = int(pluginCalls().size());
    }

    // Whether the server receives such a frame (it arrives over loopback in real time).
    bool serverGets(const std::function<bool(const state::Frame&)>& wanted) {
        for (std::size_t seen = 0; server.waitForFrames(seen + 1);) {
            const auto frames = server.frames();
            if (std::any_of(frames.begin(), frames.end(), wanted)) return true;
            seen = frames.size();
        }
        return false;
    }

    void hallSays(std::uint32_t message) {
        harness.desktop.postMessage(c->MainForm->hWnd, message);
        harness.scheduler.processPendingEvents();
    }

    // Runs the table on virtual time until `done`, at most `ms`.
    bool runUntil(const std::function<bool()>& done, int ms) {
        for (int t = 0; t < ms && !done(); t += 50) harness.scheduler.advance(50);
        return done();
    }

    int revealedCards(int seat) {
        forms::ControlArray<forms::Image>* images[] = {nullptr, &form().cardImage1,
                                                       &form().cardImage2, &form().cardImage3};
        int shown = 0;
        images[seat]->forEach([&](int, forms::Image& card) { shown += card.visible() ? 1 : 0; });
        return shown;
    }

    int visibleChests() {
        int shown = 0;
        form().ImgProp.forEach([&](int, forms::Image& chest) { shown += chest.visible() ? 1 : 0; });
        return shown;
    }

    client::MainForm& form() { return *c->MainForm; }

  private:
    QString library_;
    int callsMark_ = 0;
};

class LoginWhileHeld : public PropsHold, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LoginWhileHeld, TheHoldSettlesTheHandAfterTheLoginAndTheSettlementStaysInView) {
    holdHand(GetParam());
    markCalls();
    deliver(support::BuildLoginReply({.loginResult = 1}));
    EXPECT_EQ(form().Sysmsg[0].list(0), QStringLiteral("连接服务器成功！"));

    // The plug-in's show goes on to its end and hands the frame over.
    ASSERT_TRUE(runUntil([&] { return c->s.g_nHandCount == 1; }, 15000));
    // The local seat won 300, and the chest's prize on top.
    const double gold = 1300 + GetParam().ownPrize;
    EXPECT_TRUE(c->Score->visible());
    EXPECT_EQ(c->Score->State[4].items(),
              QStringList{QStringLiteral("最终分：%1金币").arg(gold - 1000)});
    EXPECT_EQ(c->s.g_aPlayerInfo[0].gold, gold);
    for (int seat = 1; seat <= 3; ++seat) EXPECT_EQ(revealedCards(seat), 2) << "seat " << seat;
    EXPECT_TRUE(form().Time_Img.visible());
    EXPECT_TRUE(form().Number.visible());
    EXPECT_GE(form().Number.caption().toInt(), 14);
    EXPECT_TRUE(c->s.channels.check[state::ChannelReadyClock]);
    EXPECT_EQ(form().Sysmsg[0].list(0), QStringLiteral("请点击【继续】按钮继续游戏！"));
    EXPECT_EQ(form().Sysmsg[1].list(0), QStringLiteral("游戏将在15秒内开始"));
    if (GetParam().ownPrize > 0) {
        EXPECT_TRUE(c->Talk->Text1.items().contains(QStringLiteral("me-nick开出了宝箱")));
    }
    EXPECT_EQ(pluginCalls().count(QStringLiteral("InitShowNext 0")), 1);

    // Nothing is settled twice and nothing waits on: the next-hand clock runs down and the
    // ready frame goes out.
    server.clearFrames();
    harness.scheduler.advance(16000);
    EXPECT_EQ(c->s.g_nHandCount, 1);
    EXPECT_EQ(c->s.g_aPlayerInfo[0].gold, gold);
    EXPECT_EQ(pluginCalls().count(QStringLiteral("InitShowNext 0")), 1);
    EXPECT_TRUE(serverGets([](const state::Frame& f) {
        return support::FrameType(f) == kSeatAction && support::FrameSubCode(f) == kReady;
    }));
}

TEST_P(LoginWhileHeld, ARefusedLoginEndsAtOnceWithoutSettlingTheHand) {
    holdHand(GetParam());
    markCalls();
    server.send(support::BuildLoginReply({.loginResult = 0}));
    ASSERT_TRUE(harness.scheduler.pumpRealIo([&] { return c->s.g_aRecvRing.holdsFrame(); }));
    EXPECT_THROW(harness.scheduler.advance(200), platform::ProgramEnd);
    EXPECT_TRUE(harness.scheduler.hasEnded());
    EXPECT_EQ(form().Sysmsg[0].list(0), QStringLiteral("验证错误，请重新在大厅就座后进入游戏！"));
    EXPECT_EQ(c->s.g_nHandCount, 0);
    EXPECT_FALSE(c->Score->visible());
    EXPECT_FALSE(c->s.channels.check[state::ChannelReadyClock]);
    EXPECT_FALSE(fs::exists(fs::path(harness.env.programFolder) / "info.brm"));
    EXPECT_FALSE(pluginCalls().contains(QStringLiteral("InitShowNext 0")));
}

INSTANTIATE_TEST_SUITE_P(Props, LoginWhileHeld, ::testing::ValuesIn(kHolds),
                         [](const auto& info) { return std::string(info.param.name); });

// How the player comes away from the table whose hand the plug-in holds.
struct LeaveCase {
    const char* name;
    bool tableCloses;  // else the hall takes the player away, and the hand is dropped
};

void PrintTo(const LeaveCase& k, std::ostream* os) {
    *os << k.name;
}

class AwayWhileHeld : public PropsHold, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(AwayWhileHeld, TheNextTableWaitsForNothingOfTheHeldHand) {
    holdHand(kHolds[0]);  // waiting for the plug-in's score information
    if (GetParam().tableCloses) {
        // A login first, so that the closing unloads the plug-in at once, which hands the held
        // hand to the settlement; the player then leaves through the closing dialog.
        deliver(support::BuildLoginReply({.loginResult = 1}));
        deliver(support::BuildTableClosed({.text = "closed"}));
        ASSERT_EQ(c->s.g_nHandCount, 1);
        ASSERT_TRUE(c->frmOtherExit->visible());
        forms::testing::click(c->frmOtherExit->imgOK);
    } else {
        hallSays(connection::HallMsgIdle);
    }
    ASSERT_TRUE(server.waitForNoClient());
    EXPECT_EQ(c->s.g_nPropState, 0);

    // The hall sends the player to a table again: a new connection, login and players, and the
    // plug-in loads anew.
    server.clearFrames();
    hallSays(connection::HallMsgRelink);
    ASSERT_TRUE(server.waitForConnections(2));
    harness.scheduler.advance(1000);
    ASSERT_TRUE(server.waitForFrames(1));
    ASSERT_EQ(support::FrameType(server.frames().front()), kLogin);
    markCalls();
    logInAndSit();
    ASSERT_EQ(c->s.g_nPropState, 2);
    harness.scheduler.advance(3000);
    // Nothing of the hand left behind: no score asked for, no show, no settlement.
    EXPECT_FALSE(pluginCalls().contains(QStringLiteral("GetScoreInfo")));
    EXPECT_FALSE(pluginCalls().contains(QStringLiteral("InitShowNext 0")));
    EXPECT_EQ(visibleChests(), 0);
    EXPECT_EQ(c->s.g_nHandCount, 0);

    // This table's first hand ends without a score frame from the plug-in: the plug-in is not
    // asked for one (nor gives the old prizes), and the sheet shows at once.
    deliverResults();
    EXPECT_TRUE(c->Score->visible());
    EXPECT_EQ(c->s.g_nHandCount, 1);
    EXPECT_EQ(c->s.g_aPlayerInfo[0].gold, 1300);
    EXPECT_EQ(visibleChests(), 0);
    EXPECT_FALSE(pluginCalls().contains(QStringLiteral("GetScoreInfo")));
    EXPECT_EQ(pluginCalls().count(QStringLiteral("InitShowNext 0")), 1);
}

INSTANTIATE_TEST_SUITE_P(Props, AwayWhileHeld,
                         ::testing::Values(LeaveCase{"TheHallTakesThePlayerAway", false},
                                           LeaveCase{"TheTableClosesAfterALogin", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace props_test
