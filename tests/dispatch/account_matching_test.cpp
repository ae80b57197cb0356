// Accounts that differ only in bytes of 0x80 and more (Chinese names, and names broken off in the
// middle of a character) name different players: the fake game server seats two such players
// beside each other, and every frame that names one by account reaches that player's seat, relay
// slot and plug-in entry only. The local player's own departure still ends the program.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "client/client.h"
#include "client/main_form.h"
#include "platform/runtime/failure.h"
#include "recording_prop_dll.h"
#include "seating_fixture.h"
#include "support/loopback_table.h"
#include "support/server_frames.h"

namespace dispatch_test {
namespace {

using support::BuildGoldChange;
using support::BuildPlayerInfo;
using support::BuildPlayerLeft;
using support::BuildPlayerReady;

// Two accounts of the same length in GBK, and the text each reads as.
struct AccountPair {
    const char* name;
    std::string left;  // seated at relative seat 1
    std::string top;   // seated at relative seat 2
    QString leftText;
    QString topText;
};

// The login frame carries the own account one byte per character, so it is one of bytes below
// 0x80 here.
const std::string kOwnAccount = "me01";
constexpr std::int16_t kConnected = 12;

class AccountPairs : public ::testing::TestWithParam<AccountPair>,
                     protected support::LoopbackTable {
  protected:
    void SetUp() override {
        start(QStringLiteral("me01"));
        deliver(support::BuildLoginReply({.loginResult = 1}));
        c->s.g_nPropAllowed = 1;
        plugin = &InstallRecordingPropDll(*c, 1);
        auto owned = std::make_unique<ScriptedRelay>();
        relay = owned.get();
        relay->SlotCount = 3;
        form().P2PSocket1 = std::move(owned);
        c->s.g_bVideoRequested = true;

        seat(1, kOwnAccount);
        seat(2, GetParam().left);
        seat(4, GetParam().top);
        seat(8, "right04");
    }

    // The player's profile frame; the relay then connects whatever video was asked for.
    void seat(std::uint8_t flag, const std::string& account) {
        deliver(BuildPlayerInfo(Seated(1, flag, account)));
        for (const auto& request : relay->requests) {
            relay->users[std::size_t(request.slot)] = request.user;
            relay->states[std::size_t(request.slot)] = kConnected;
        }
    }

    client::MainForm& form() { return *c->MainForm; }
    std::array<bool, 4> readyMarks() {
        return {form().OK[0].visible(), form().OK[1].visible(), form().OK[2].visible(),
                form().OK[3].visible()};
    }

    RecordingPropDll* plugin = nullptr;
    ScriptedRelay* relay = nullptr;
};

TEST_P(AccountPairs, SeatingKeepsEachPlayerApartForTheRelayAndThePlugin) {
    const AccountPair& k = GetParam();
    EXPECT_EQ(c->s.custom[1].name, k.leftText);
    EXPECT_EQ(c->s.custom[2].name, k.topText);
    // Each arrival gets a free slot of its own: the second is not taken for the first.
    ASSERT_EQ(relay->requests.size(), 3u);
    EXPECT_EQ(relay->requests[0].slot, 3);
    EXPECT_EQ(relay->requests[0].user, k.leftText);
    EXPECT_EQ(relay->requests[1].slot, 2);
    EXPECT_EQ(relay->requests[1].user, k.topText);
    EXPECT_EQ(relay->requests[2].slot, 1);
    ASSERT_EQ(plugin->users.size(), 4u);
    EXPECT_EQ(plugin->users[0].account, QStringLiteral("me01"));
    EXPECT_EQ(plugin->users[1].account, k.leftText);
    EXPECT_EQ(plugin->users[2].account, k.topText);
}

TEST_P(AccountPairs, ADepartureClearsOnlyTheLeavingPlayersSeatAndSlot) {
    const AccountPair& k = GetParam();
    deliver(BuildPlayerLeft({.account = k.left}));
    EXPECT_TRUE(c->s.custom[1].name.isEmpty());
    EXPECT_EQ(c->s.custom[2].name, k.topText);
    EXPECT_EQ(c->s.Player_num, 3);
    EXPECT_TRUE(form().Nid[1].caption().isEmpty());
    EXPECT_FALSE(form().Nid[2].caption().isEmpty());
    EXPECT_EQ(relay->closedSlots, std::vector<std::int16_t>{3});
    EXPECT_EQ(plugin->clearedSeats.back(), 1);

    // The local player's own account, from the command line, still ends the program.
    EXPECT_THROW(deliver(BuildPlayerLeft({.account = kOwnAccount})), platform::ProgramEnd);
    EXPECT_EQ(c->s.custom[2].name, k.topText);
}

TEST_P(AccountPairs, AReadyFrameMarksOnlyTheNamedSeat) {
    deliver(BuildPlayerReady({.account = GetParam().top}));
    EXPECT_EQ(readyMarks(), (std::array<bool, 4>{false, false, true, false}));
    deliver(BuildPlayerReady({.account = GetParam().left}));
    EXPECT_EQ(readyMarks(), (std::array<bool, 4>{false, true, true, false}));
}

TEST_P(AccountPairs, AGoldChangeByAccountCreditsOnlyTheNamedSeat) {
    deliver(BuildGoldChange({.amount = 250, .account = GetParam().top}));
    EXPECT_EQ(c->s.g_aPlayerInfo[1].gold, 1000);
    EXPECT_EQ(c->s.g_aPlayerInfo[2].gold, 1250);
    EXPECT_EQ(form().Cash[2].caption(), QStringLiteral("1250金币"));
    EXPECT_EQ(form().Cash[1].caption(), QStringLiteral("1000金币"));
}

INSTANTIATE_TEST_SUITE_P(
    SameLengthInGbk, AccountPairs,
    ::testing::Values(AccountPair{"ChineseNames", "\xD5\xC5\xC8\xFD", "\xCD\xF5\xCE\xE5",
                                  QStringLiteral("张三"), QStringLiteral("王五")},
                      AccountPair{"OnlyTheLastByteDiffers", "\xD5\xC5\xC8\xFD", "\xD5\xC5\xC8\xFC",
                                  QStringLiteral("张三"), QStringLiteral("张赛")},
                      AccountPair{"CutOffAfterALeadByte", "ab\xD5", "ab\xD6",
                                  QStringLiteral("ab\uF7D5"), QStringLiteral("ab\uF7D6")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dispatch_test
