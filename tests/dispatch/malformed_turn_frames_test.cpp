// Malformed frames of the marked-aces, turn, result, gold, departure and readiness types: each
// fails only its own frame (the hall window is restored, the rest of that frame is dropped) and
// the next frame is handled as usual. Run under the sanitizers, no case may read or write
// outside its arrays.
#include <gtest/gtest.h>

#include <functional>

#include "hand_table.h"

namespace dispatch_test {
namespace {

using namespace support;

// Each case builds a fresh table with `setUp`, dispatches the frame that `frame` returns and
// compares `hallRestored()` with `fails`; a case with `fails` false must still leave the table
// able to apply the gold frame that follows.
struct MalformedTurnCase {
    const char* name;
    std::function<void(HandTable&)> setUp;
    // A factory rather than a stored frame, so each case builds its frame anew and may overwrite
    // single bytes of the builder's output before returning it.
    std::function<state::Frame()> frame;
    bool fails;  // some malformed frames have a defined outcome and do not fail
};

// Deals thirteen cards to the local hand, so turn and marked-aces frames meet a table in play
// rather than an empty one.
void Dealt(HandTable& t) {
    t.dealHand({"3d", "9s", "Kh", "8c", "Ah", "7d", "Qs", "2h", "Jc", "4s", "10d", "8h", "6c"});
}
void OwnFlagNoSeat(HandTable& t) {
    Dealt(t);
    // 0x80 has none of the four low bits that seating keeps for the own flag (0x80 & 15 is 0), so
    // these cases run with no local seat.
    t.c.s.custom[0].seat = 0x80;
}

class MalformedFrames : public ::testing::TestWithParam<MalformedTurnCase> {};

TEST_P(MalformedFrames, FailOnlyTheirOwnFrame) {
    const MalformedTurnCase& k = GetParam();
    HandTable table;
    k.setUp(table);
    // Only this one frame is malformed; the setup before it and the gold frame after it are well
    // formed.
    table.dispatch(k.frame());
    EXPECT_EQ(table.hallRestored(), k.fails);

    // The client goes on: a gold change is the next frame.
    table.c.s.custom[0].seat = 1;
    table.dispatch(BuildGoldChange({.amount = 5}));
    // The expected value is the same for every case, so no malformed frame before it, including
    // the gold frame with a filled account window, may have changed the local gold.
    EXPECT_DOUBLE_EQ(table.c.s.g_aPlayerInfo[0].gold, 1005);
}

// Forwards to `BuildTurn` so the case lambdas stay short.
state::Frame Turn(TurnFrame fields) {
    return BuildTurn(fields);
}

// Each instance is named after the case's `name` field in the test output.
INSTANTIATE_TEST_SUITE_P(
    Frame, MalformedFrames,
    ::testing::Values(
        MalformedTurnCase{"OpeningMultiplierAbove32767", Dealt,
                          [] {
                              state::Frame f = Turn({.seat = 2, .nextSeat = 4, .turnKind = 1});
                              // Overwrites one byte of an otherwise well-formed turn frame after
                              // the builder ran; this case expects the frame to fail.
                              f[73] = 0x80;
                              return f;
                          },
                          true},
        MalformedTurnCase{"TurnWithOwnFlagNoSeat", OwnFlagNoSeat,
                          [] { return Turn({.seat = 2, .nextSeat = 4, .turnKind = 4}); }, true},
        MalformedTurnCase{"PlayWithARankOutsideTheCards", Dealt,
                          [] {
                              state::Frame f = Turn({.seat = 2,
                                                     .nextSeat = 4,
                                                     .turnKind = 4,
                                                     .cards = Cards({"3c"}),
                                                     .pattern = 1});
                              // The frame is built as a valid one-card play and only this byte is
                              // replaced with 40, so any failure comes from this byte alone.
                              f[21] = 40;
                              return f;
                          },
                          true},
        MalformedTurnCase{"CardCountOf255", Dealt,
                          [] {
                              state::Frame f = Turn({.seat = 2,
                                                     .nextSeat = 4,
                                                     .turnKind = 4,
                                                     .cards = Cards({"3c"}),
                                                     .pattern = 1});
                              // Claims 255 cards while the builder encoded only one, so the reader
                              // must not walk past the cards actually present.
                              f[17] = 255;
                              return f;
                          },
                          true},
        MalformedTurnCase{
            "SeatBytesWithHighBits", Dealt,
            [] { return Turn({.seat = 0xF2, .nextSeat = 0xF4, .turnKind = 255, .seconds = 255}); },
            false},
        MalformedTurnCase{
            "MarkedAcesWithOwnFlagNoSeat", OwnFlagNoSeat,
            [] { return BuildMarkedAces({.colourMask = 4, .holder1 = 2, .suit1 = 4}); }, true},
        MalformedTurnCase{
            "MarkedAcesWithOddSuits", Dealt,
            [] { return BuildMarkedAces({.colourMask = 255, .holder1 = 0xFF, .suit1 = 0xFF}); },
            false},
        MalformedTurnCase{
            "BadgeWithOwnFlagNoSeat", OwnFlagNoSeat,
            [] { return BuildBaoShuai({.badgeCount = 2, .badge = 1, .seat1 = 2, .seat2 = 4}); },
            true},
        MalformedTurnCase{"AntiCheatDepartureWithZeroFirstByte", Dealt,
                          [] { return BuildPlayerLeft({.antiCheat = 1, .account = ""}); }, true},
        MalformedTurnCase{"ReadyWithAFullAccountWindow", Dealt,
                          [] {
                              state::Frame f = BuildPlayerReady({.account = "x"});
                              // Fills the sixteen bytes 16..31 with 0xFF, leaving no terminator
                              // inside the account window; this case has a defined outcome and
                              // must not fail.
                              std::fill(f.begin() + 16, f.begin() + 32, 0xFF);
                              return f;
                          },
                          false},
        MalformedTurnCase{"GoldForAFullAccountWindowOfHighBytes", Dealt,
                          [] {
                              state::Frame f = BuildGoldChange({.amount = 1, .account = "x"});
                              // Seventeen bytes, 25..41, set to 0xFF over the account window of a
                              // gold frame for one gold; the case expects no failure, and the
                              // final gold check then shows this frame did not credit the local
                              // player.
                              std::fill(f.begin() + 25, f.begin() + 42, 0xFF);
                              return f;
                          },
                          false},
        MalformedTurnCase{"ResultNoteAllLeadBytes", Dealt,
                          [] {
                              state::Frame f = BuildHandResult({.seat = 2});
                              // Twenty-one bytes, 226..246, set to 0xFF; per the case name this is
                              // the result frame's note, and the frame is expected to be handled
                              // without failing.
                              std::fill(f.begin() + 226, f.begin() + 247, 0xFF);
                              return f;
                          },
                          false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dispatch_test
