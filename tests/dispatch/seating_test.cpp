// A player sits down: the seat found from the own flag, the seat panel, the score heads, the
// props plug-in's copy, the video link, the wealth multiplier, the full table and the voices.
#include "dispatch/seating.h"

#include <gtest/gtest.h>

#include "connection/hall_link.h"
#include "seating_fixture.h"
#include "settlement/hero_window.h"
#include "settlement/score_window.h"
#include "table/wealth_label.h"

namespace dispatch_test {
namespace {

using support::BuildPlayerInfo;

// One arrival: the own flag the first frame carries, the arriving player's flag, and the relative
// seat expected for the player (0 local, 1 left, 2 opposite, 3 right, as the case names say).
struct SeatCase {
    const char* name;
    std::uint8_t ownSeat;     // byte 6 of the first frame
    std::uint8_t playerSeat;  // byte 226
    // The cases follow the bit positions counted round from the own flag: own 2 (bit 1) and player
    // 1 (bit 0) give (0 − 1) mod 4 = 3; own 8 (bit 3) and player 1 give (0 − 3) mod 4 = 1.
    int relative;
};

class RelativeSeats : public SeatingTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(RelativeSeats, TheFirstFrameFixesTheOwnSeatAndPlacesEachPlayer) {
    const SeatCase& p = GetParam();
    seat(Seated(p.ownSeat, p.playerSeat, "player"));
    // Only the low four bits of the own flag are stored, so 0x12 is kept as 2 and 0x24 places a
    // player at flag 4.
    EXPECT_EQ(c.s.custom[0].seat, p.ownSeat & 15);
    EXPECT_EQ(c.s.custom[p.relative].name, QStringLiteral("player"));
    EXPECT_EQ(form().Nid[p.relative].caption(), QStringLiteral("[会] player-nick"));
    if (p.relative != 0) {
        EXPECT_EQ(c.s.custom[p.relative].seat, p.playerSeat & 15);
    }
    // A later frame never changes the own flag.
    seat(Seated(8, 1, "other"));
    EXPECT_EQ(c.s.custom[0].seat, p.ownSeat & 15);
}

INSTANTIATE_TEST_SUITE_P(Seating, RelativeSeats,
                         ::testing::Values(SeatCase{"Own1Player1IsLocal", 1, 1, 0},
                                           SeatCase{"Own1Player2IsLeft", 1, 2, 1},
                                           SeatCase{"Own1Player4IsOpposite", 1, 4, 2},
                                           SeatCase{"Own1Player8IsRight", 1, 8, 3},
                                           SeatCase{"Own2Player1IsRight", 2, 1, 3},
                                           SeatCase{"Own2Player8IsOpposite", 2, 8, 2},
                                           SeatCase{"Own4Player1IsOpposite", 4, 1, 2},
                                           SeatCase{"Own4Player8IsLeft", 4, 8, 1},
                                           SeatCase{"Own8Player1IsLeft", 8, 1, 1},
                                           SeatCase{"Own8Player4IsRight", 8, 4, 3},
                                           SeatCase{"HighNibbleIgnored", 0x12, 0x24, 1},
                                           SeatCase{"NoPlayerBitCountsAsTheFirst", 2, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaceCase {
    const char* name;
    const char* face;
    int wealthLevel;
    int index;
};

// Calls `AvatarIndex` directly, without a table, with a face code and a wealth level.
class AvatarFaces : public ::testing::TestWithParam<FaceCase> {};

TEST_P(AvatarFaces, GiveTheAvatarIndex) {
    const FaceCase& p = GetParam();
    EXPECT_EQ(dispatch::AvatarIndex(QString::fromLatin1(p.face), p.wealthLevel), p.index);
}

// m1..m10 give 0..9 and w1..w10 give 10..19; the remaining cases fix the edges: a number out of
// range, an upper-case letter, an overlong code, a lone letter, and m0 giving −1.
INSTANTIATE_TEST_SUITE_P(Seating, AvatarFaces,
                         ::testing::Values(FaceCase{"M1", "m1", 0, 0}, FaceCase{"M10", "m10", 0, 9},
                                           FaceCase{"W1", "w1", 0, 10},
                                           FaceCase{"W10", "w10", 0, 19},
                                           FaceCase{"M11IsTheFirstMale", "m11", 0, 0},
                                           FaceCase{"W99IsTheFirstFemale", "w99", 0, 10},
                                           FaceCase{"W0IsTheLastMale", "w0", 0, 9},
                                           FaceCase{"UpperCaseWIsMale", "W3", 0, 2},
                                           FaceCase{"LongCodeKeepsTheWealthLevel", "m1234", 2, 2},
                                           FaceCase{"LoneWKeepsTheWealthLevelPlusTen", "w", 1, 11},
                                           FaceCase{"M0IsOutOfRange", "m0", 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A character other than a digit anywhere after the sex letter makes `AvatarIndex` throw instead
// of returning an index.
TEST(AvatarFaces, ANonDigitAfterTheSexLetterFails) {
    EXPECT_THROW(dispatch::AvatarIndex(QStringLiteral("mx"), 0), platform::RuntimeFailure);
    EXPECT_THROW(dispatch::AvatarIndex(QStringLiteral("m1x"), 0), platform::RuntimeFailure);
}

struct GoldCase {
    const char* name;
    std::uint64_t gold;
    int badge;
};

// The badge a ready player shows depends on the gold: below 20000, from 20000 to 59999, and from
// 60000 up; each boundary has a case on both sides.
class ReadyBadges : public SeatingTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(ReadyBadges, ShowTheWealthLevelOfTheGold) {
    auto fields = Seated(1, 2, "left", GetParam().gold);
    fields.ready = 1;
    seat(fields);
    EXPECT_TRUE(form().OK[1].visible());
    EXPECT_TRUE(ShowsResource(form().OK[1].picture(), GetParam().badge));
}

INSTANTIATE_TEST_SUITE_P(Seating, ReadyBadges,
                         ::testing::Values(GoldCase{"Gold0", 0, 280},
                                           GoldCase{"Gold19999", 19999, 280},
                                           GoldCase{"Gold20000", 20000, 281},
                                           GoldCase{"Gold59999", 59999, 281},
                                           GoldCase{"Gold60000", 60000, 282}),
                         [](const auto& info) { return std::string(info.param.name); });

// With an empty tag the brackets stay in the caption as "[]"; face w2 maps to avatar index 11, one
// past w1's 10, and that index is stored as text in the score heads.
TEST_F(SeatingTest, FillsTheSeatPanelTheScoreHeadsAndTheAvatars) {
    auto fields = Seated(1, 4, "across", 12345);
    fields.face = "w2";
    fields.tag = "";
    seat(fields);
    EXPECT_EQ(form().Nid[2].caption(), QStringLiteral("[] across-nick"));
    EXPECT_EQ(form().Cash[2].caption(), QStringLiteral("12345金币"));
    EXPECT_EQ(form().Level[2].caption(), QStringLiteral("新手"));
    EXPECT_TRUE(ShowsResource(form().Tou[2].picture(), 251));
    EXPECT_TRUE(ShowsResource(c.Score->Tou[2].picture(), 251));
    EXPECT_TRUE(ShowsResource(c.Hero->Tou[2].picture(), 251));
    EXPECT_EQ(c.Score->ID[2].caption(), QStringLiteral("across-nick"));
    EXPECT_EQ(c.Hero->ID[2].caption(), QStringLiteral("across-nick"));
    EXPECT_EQ(c.s.g_aScoreHeads[2].avatarIndex, QStringLiteral("11"));
    EXPECT_EQ(c.s.g_aScoreHeads[2].nickname, QStringLiteral("across-nick"));
    // A single arrival counts once both in the player count and in the arrival count.
    EXPECT_EQ(c.s.Player_num, 1);
    EXPECT_EQ(c.s.ID_num, 1);
}

// A ready flag of 0 in a later frame does not hide a badge already shown; the ready button's state
// is cleared only by the local player's own frame.
TEST_F(SeatingTest, ReadyZeroLeavesAShownBadgeAndTheLocalFrameFreesTheReadyButton) {
    c.s.g_aAnNiuState[2] = true;
    auto fields = Seated(1, 2, "left");
    fields.ready = 1;
    seat(fields);
    fields.ready = 0;
    seat(fields);
    EXPECT_TRUE(form().OK[1].visible());
    EXPECT_TRUE(c.s.g_aAnNiuState[2]);
    seat(Seated(1, 1, "me"));
    EXPECT_FALSE(c.s.g_aAnNiuState[2]);
}

// Arrivals are not deduplicated by account: both counters grow, and the second frame's gold
// replaces the first one's on the seat panel.
TEST_F(SeatingTest, APlayerArrivingTwiceCountsTwiceAndOverwritesTheSeat) {
    seat(Seated(1, 2, "left", 100));
    seat(Seated(1, 2, "left", 200));
    EXPECT_EQ(c.s.Player_num, 2);
    EXPECT_EQ(c.s.ID_num, 2);
    EXPECT_EQ(form().Cash[1].caption(), QStringLiteral("200金币"));
}

// Minimising first and clearing the hall records lets the test see that the fourth arrival
// restores the table window and that the hall receives only minimise commands.
TEST_F(SeatingTest, TheFourthPlayerPreparesTheTableAndRestoresTheWindow) {
    form().setWindowState(forms::WindowState::Minimized);
    harness.desktop.clearRecords(harness.hall);
    seatFour();
    EXPECT_EQ(form().windowState(), forms::WindowState::Normal);
    // The restored window minimises the hall as well, as every restore of the table does.
    ASSERT_FALSE(hallCommands().empty());
    for (const auto command : hallCommands()) {
        EXPECT_EQ(command, platform::SystemCommand::Minimise);
    }
    EXPECT_TRUE(c.s.Inited);
    ASSERT_EQ(form().Sysmsg[0].listCount(), 1);
    EXPECT_EQ(form().Sysmsg[0].list(0), QStringLiteral("游戏将在15秒内开始"));
    // The preparation resets the arrivals, so this frame hands out no voices.
    EXPECT_EQ(c.s.ID_num, 0);
    EXPECT_TRUE(c.s.g_aPlayerInfo[1].voiceCode.isEmpty());
}

TEST_F(SeatingTest, AfterAHandWasDealtTheFourthPlayerLeavesTheWindowAlone) {
    c.s.g_bHandStarted = true;
    form().setWindowState(forms::WindowState::Minimized);
    harness.desktop.clearRecords(harness.hall);
    seatFour();
    // Once a hand has started, the fourth arrival still prepares the table but neither restores
    // the window nor sends the hall any command.
    EXPECT_EQ(form().windowState(), forms::WindowState::Minimized);
    EXPECT_TRUE(hallCommands().empty());
    EXPECT_TRUE(c.s.Inited);  // the full table is still prepared
}

// The three other players arriving ready prepare the table for the hand, but not once a hand
// was dealt (the fourth arrival is the other preparation's).
TEST_F(SeatingTest, ThreeReadyPlayersPrepareTheTableOnlyBeforeTheHandStarted) {
    // Both rounds run on one table, so `Inited` and the player count are reset at the start of
    // each round to give the second round the same starting point.
    for (const bool handStarted : {false, true}) {
        SCOPED_TRACE(handStarted);
        c.s.g_bHandStarted = handStarted;
        c.s.Inited = false;
        c.s.Player_num = 0;
        // A visible card shows whether the preparation ran: it is hidden only when the three ready
        // arrivals prepared the table.
        form().cardImage1[0].setVisible(true);  // a card of the hand on the table
        for (const std::uint8_t flag : {2, 4, 8}) {
            auto fields = Seated(1, flag, "player" + std::to_string(flag));
            fields.ready = 1;
            seat(fields);
        }
        EXPECT_EQ(c.s.Inited, !handStarted);
        EXPECT_EQ(form().cardImage1[0].visible(), handStarted);
    }
}

// `Inited` set to true beforehand keeps the fourth arrival from resetting the arrivals, so all
// four frames reach voice assignment.
TEST_F(SeatingTest, FourArrivalsWithoutAResetHandOutDistinctVoicesPerSex) {
    c.s.Inited = true;
    const std::uint8_t sexes[] = {1, 1, 0, 2};
    for (int i = 0; i < 4; ++i) {
        auto fields = Seated(1, std::uint8_t(1 << i), "p" + std::to_string(i));
        fields.sex = sexes[i];
        fields.voiceCode = "keep";
        fields.voiceId = "99";
        seat(fields);
    }
    const auto& info = c.s.g_aPlayerInfo;
    EXPECT_EQ(c.s.ID_num, 5);
    EXPECT_EQ(info[0].voiceCode, QStringLiteral("27"));
    EXPECT_EQ(info[1].voiceCode, QStringLiteral("27"));
    EXPECT_NE(info[0].voiceId, info[1].voiceId);
    EXPECT_EQ(info[0].voiceSlot, 3);
    EXPECT_EQ(info[2].voiceSlot, 2);
    EXPECT_TRUE(QStringList({"10", "20", "30", "40"}).contains(info[2].voiceId));
    // Sex 2 is outside the male and female cases, so this player keeps the voice code and id the
    // frame sent.
    EXPECT_EQ(info[3].voiceCode, QStringLiteral("keep"));  // sex 2 keeps the frame's voice
    EXPECT_EQ(info[3].voiceId, QStringLiteral("99"));
    int males = 0;
    for (bool taken : c.s.g_aMaleVoiceTaken) males += taken;
    // Exactly two male voice slots are taken, one for each male player, and the two male players
    // get different voice ids.
    EXPECT_EQ(males, 2);
}

struct MultiplierCase {
    const char* name;
    std::array<std::int32_t, 4> entries;
    std::int32_t smallest;
};

// `MinWealthMultiplier` reads only `g_aSeatBeishu`, so each case sets the four seat entries
// directly.
class MinWealth : public SeatingTest, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(MinWealth, IsTheSmallestPositiveEntry) {
    c.s.g_aSeatBeishu = GetParam().entries;
    EXPECT_EQ(table::MinWealthMultiplier(c), GetParam().smallest);
}

// The smallest entry above zero wins; zeros and negatives are skipped, and 0 comes back when no
// entry is positive.
INSTANTIATE_TEST_SUITE_P(Seating, MinWealth,
                         ::testing::Values(MultiplierCase{"Middle", {0, 3, 2, 0}, 2},
                                           MultiplierCase{"First", {5, 0, 0, 7}, 5},
                                           MultiplierCase{"None", {0, 0, 0, 0}, 0},
                                           MultiplierCase{"NegativeIgnored", {-4, 0, 9, 0}, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeatingTest, TheWealthMultiplierShowsTheSmallestSeatsOrHidesForAZero) {
    // Seat 2 already holds 2, so after the left player arrives with 3 the label shows the smaller
    // value, 2, not the arriving 3.
    c.s.g_aSeatBeishu = {0, 0, 2, 0};
    auto fields = Seated(1, 2, "left");
    fields.wealth = 3;
    seat(fields);
    EXPECT_EQ(c.s.beishu, 3);
    // The arriving multiplier is stored at index 1, the left player's relative seat for flag 2.
    EXPECT_EQ(c.s.g_aSeatBeishu[1], 3);
    EXPECT_EQ(form().lbwealth.caption(), QStringLiteral("2"));
    EXPECT_TRUE(form().lbwealth.visible());
    EXPECT_TRUE(form().Imgwealth.visible());
    EXPECT_TRUE(form().lbfont[1].visible());

    fields.wealth = 0;
    seat(fields);
    EXPECT_EQ(c.s.beishu, 0);
    EXPECT_FALSE(form().lbwealth.visible());
    EXPECT_FALSE(form().Imgwealth.visible());
    // A multiplier of 0 hides the label and clears `beishu`, but the seat's stored entry stays 3.
    EXPECT_EQ(c.s.g_aSeatBeishu[1], 3);  // kept until the seat is left
}

struct PlacementCase {
    const char* name;
    float scale;
    std::int32_t value;
    float fontSize, left, top;
};

class WealthLabel : public SeatingTest, public ::testing::WithParamInterface<PlacementCase> {};

// The expected left and top values are unscaled numbers multiplied by the case's scale, so the
// same values serve at both scales.
TEST_P(WealthLabel, TakesTheFontAndPlaceOfItsWidthAndScale) {
    const PlacementCase& p = GetParam();
    c.s.g_fScaleX = c.s.g_fScaleY = p.scale;
    table::ShowWealthMultiplier(c, p.value);
    EXPECT_EQ(form().lbwealth.fontSize(), p.fontSize);
    EXPECT_FLOAT_EQ(form().lbwealth.left(), p.left * p.scale);
    EXPECT_FLOAT_EQ(form().lbwealth.top(), p.top * p.scale);
}

// Three digits take the smaller font, 13 instead of 18, and a different place: at scale 1, 99 sits
// at 62,505 and 100 at 58,507.
INSTANTIATE_TEST_SUITE_P(Seating, WealthLabel,
                         ::testing::Values(PlacementCase{"Full99", 1.0f, 99, 18, 62, 505},
                                           PlacementCase{"Full100", 1.0f, 100, 13, 58, 507},
                                           PlacementCase{"Reduced99", 0.78125f, 99, 18, 74, 491},
                                           PlacementCase{"Reduced100", 0.78125f, 100, 13, 72, 497}),
                         [](const auto& info) { return std::string(info.param.name); });

// The plug-in first clears the seat, relative seat 1, and then receives the player; its avatar
// takes the avatar's place, so the table's own avatar is both hidden and disabled.
TEST_F(SeatingTest, TheLoadedPluginGetsThePlayerAndTheAvatarMakesWayForIt) {
    auto& plugin = loadPropPlugin();
    c.s.g_nPropAllowed = 1;
    seat(Seated(1, 2, "left", 500));
    EXPECT_EQ(plugin.clearedSeats, std::vector<std::int16_t>{1});
    ASSERT_EQ(plugin.users.size(), 1u);
    EXPECT_EQ(plugin.users[0].account, QStringLiteral("left"));
    EXPECT_EQ(plugin.users[0].nickname, QStringLiteral("left-nick"));
    EXPECT_EQ(plugin.users[0].seatFlag, 2);
    EXPECT_EQ(plugin.users[0].seat, 1);
    EXPECT_EQ(plugin.users[0].face, QStringLiteral("m3"));
    EXPECT_FALSE(form().Tou[1].visible());
    EXPECT_FALSE(form().Tou[1].enabled());

    // A player without gold is not handed over.
    seat(Seated(1, 4, "across", 0));
    EXPECT_EQ(plugin.users.size(), 1u);
    EXPECT_TRUE(form().Tou[2].visible());
}

// When `SetUserinfo` returns false, the table calls `InitExit` with code 0 and marks the plug-in
// unavailable with state −1.
TEST_F(SeatingTest, APluginThatRefusesThePlayerIsShutDown) {
    auto& plugin = loadPropPlugin();
    plugin.acceptUsers = false;
    c.s.g_nPropAllowed = 1;
    seat(Seated(1, 2, "left", 500));
    EXPECT_EQ(plugin.exits, std::vector<std::int16_t>{0});
    EXPECT_EQ(c.s.g_nPropState, -1);
}

// A plug-in object that is not loaded (unavailable at this table, or shut down and not loaded
// again) hears no player: the table calls the plug-in only while it is loaded, and the avatar
// stays in place.
struct IdlePlugin {
    const char* name;
    std::int16_t propState;  // the plug-in object exists in this state
    std::int16_t allowed;
    std::uint8_t noProps;
    bool loggedIn;
};

// Lets gtest print a case by its name instead of its raw bytes.
inline void PrintTo(const IdlePlugin& p, std::ostream* os) {
    *os << p.name;
}

class IdlePluginSeating : public SeatingTest, public ::testing::WithParamInterface<IdlePlugin> {};

// Every case ends with the plug-in state −1, no user passed on and the avatar still shown,
// whatever state the plug-in started in.
TEST_P(IdlePluginSeating, HearsNoPlayer) {
    const IdlePlugin& p = GetParam();
    auto& plugin = loadPropPlugin(p.propState);
    c.s.g_nPropAllowed = p.allowed;
    c.s.g_bLoggedIn = p.loggedIn;
    auto fields = Seated(1, 2, "left", 500);
    fields.noProps = p.noProps;
    seat(fields);
    EXPECT_EQ(c.s.g_nPropState, -1);
    EXPECT_TRUE(plugin.users.empty());
    EXPECT_TRUE(form().Tou[1].visible());
}

// The cases cover a room flagged without props, props not allowed, a plug-in already unavailable,
// and one shut down while logged out.
INSTANTIATE_TEST_SUITE_P(Seating, IdlePluginSeating,
                         ::testing::Values(IdlePlugin{"RoomWithoutPropsWhileLoaded", 1, 1, 1, true},
                                           IdlePlugin{"PropsNotAllowedWhileLoaded", 2, 0, 0, true},
                                           IdlePlugin{"AlreadyUnavailable", -1, 1, 0, true},
                                           IdlePlugin{"ShutDownAndLoggedOut", 0, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeatingTest, ARoomWithoutPropsMarksThePluginUnavailable) {
    c.s.g_nPropAllowed = 1;
    auto fields = Seated(1, 2, "left");
    fields.noProps = 1;
    seat(fields);
    EXPECT_EQ(c.s.g_nPropState, -1);
}

// With no camera, the local player's own frame clears the local video flag and adds the notice as
// the last line of the system messages.
TEST_F(SeatingTest, WithoutACameraTheLocalPlayersFrameSaysSo) {
    seat(Seated(1, 1, "me"));
    EXPECT_FALSE(c.s.g_bLocalVideoOk);
    EXPECT_EQ(form().Sysmsg[0].list(form().Sysmsg[0].listCount() - 1),
              QStringLiteral("您没有视频设备或您的视频源正在使用。"));
}

// Slots 1..3 are described by the parallel arrays `users` and `states`; `requestedSlot` 0 means no
// request may be sent.
struct VideoCase {
    const char* name;
    std::array<const char*, 3> users;
    std::array<std::int16_t, 3> states;
    std::int16_t slotCount;
    int requestedSlot;  // 0: none
};

class VideoLink : public SeatingTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoLink, AsksForTheArrivingPlayersVideoInTheChosenSlot) {
    const VideoCase& p = GetParam();
    auto relay = std::make_unique<ScriptedRelay>();
    ScriptedRelay& scripted = *relay;
    // Relay slots are 1-based, so entry k − 1 of the case fills slot k and slot 0 stays unused.
    for (int k = 1; k <= 3; ++k) {
        scripted.users[std::size_t(k)] = QString::fromLatin1(p.users[std::size_t(k - 1)]);
        scripted.states[std::size_t(k)] = p.states[std::size_t(k - 1)];
    }
    scripted.SlotCount = p.slotCount;
    form().P2PSocket1 = std::move(relay);
    c.s.g_bVideoRequested = true;
    // Flag 4 is the opposite seat for own flag 1, so "NoFreeSlotKeepsTheSeatsOwn" expects slot 2,
    // the seat's own number.
    seat(Seated(1, 4, "across"));  // relative seat 2
    if (p.requestedSlot == 0) {
        EXPECT_TRUE(scripted.requests.empty());
        return;
    }
    ASSERT_EQ(scripted.requests.size(), 1u);
    EXPECT_EQ(scripted.requests[0].slot, p.requestedSlot);
    EXPECT_EQ(scripted.requests[0].user, QStringLiteral("across"));
}

// A slot already holding the player wins over a free one; a connected holder is not asked again; a
// slot beyond `slotCount` is never asked.
INSTANTIATE_TEST_SUITE_P(
    Seating, VideoLink,
    ::testing::Values(VideoCase{"HighestFreeSlot", {"", "x", ""}, {0, 12, 0}, 3, 3},
                      VideoCase{"SlotHoldingThePlayerWins", {"", "across", ""}, {0, 5, 0}, 3, 2},
                      VideoCase{
                          "ConnectedHolderIsNotAskedAgain", {"across", "", ""}, {12, 0, 0}, 3, 0},
                      VideoCase{"NoFreeSlotKeepsTheSeatsOwn", {"a", "b", "c"}, {5, 5, 5}, 3, 2},
                      VideoCase{"SlotBeyondTheCountIsNotAsked", {"a", "b", "c"}, {5, 5, 5}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeatingTest, MalformedProfilesFailOnlyTheirFrame) {
    // A counter past the signed range: the profile stops there, nothing after it is shown.
    auto overflow = Seated(1, 2, "left", 500);
    // 0x80000000 does not fit a signed 32-bit counter: the frame fails at that field, so the name
    // read earlier is kept while the label filled after it stays empty.
    overflow.wins = 0x80000000u;
    harness.desktop.clearRecords(harness.hall);
    seat(overflow);
    // A failed profile frame restores the hall window, and that is the only command the hall
    // receives.
    EXPECT_EQ(hallCommands(),
              std::vector<platform::SystemCommand>{platform::SystemCommand::Restore});
    EXPECT_EQ(c.s.custom[1].name, QStringLiteral("left"));
    EXPECT_TRUE(form().Nid[1].caption().isEmpty());

    // A face without an avatar number: the labels stay empty.
    auto badFace = Seated(1, 4, "across");
    badFace.face = "mx";
    seat(badFace);
    EXPECT_TRUE(form().Nid[2].caption().isEmpty());
    // "m0" maps to −1, and the frame leaves the label empty just as the non-digit face did.
    badFace.face = "m0";
    seat(badFace);
    EXPECT_TRUE(form().Nid[2].caption().isEmpty());

    // A wealth multiplier past the signed range keeps the one before.
    auto good = Seated(1, 8, "right");
    good.wealth = 7;
    seat(good);
    ASSERT_EQ(c.s.beishu, 7);
    state::Frame frame = BuildPlayerInfo(good);
    // Setting byte 237 to 0x80 after building pushes the multiplier past the signed range; the
    // earlier 7 must stay both in `beishu` and on the label.
    frame[237] = 0x80;
    dispatch(frame);
    EXPECT_EQ(c.s.beishu, 7);
    EXPECT_EQ(form().lbwealth.caption(), QStringLiteral("7"));
    // The client keeps running after all three malformed frames.
    EXPECT_FALSE(harness.scheduler.hasEnded());
}

}  // namespace
}  // namespace dispatch_test
