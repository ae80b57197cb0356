// Under sway the program's windows stand where the game puts them by sway's own command, told
// over its socket for the window by its X id: a command sway refuses (it has not mapped the
// window yet) is told again shortly until sway takes it, and the moves the window system
// reports while a window is being placed are sway's centring, not the player's, until the
// window stands at its place.
#include "platform/window_manager/sway_placement.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/scheduler.h"
#include "platform/window_manager/sway_commands.h"
#include "stand_in_sway.h"

namespace forms_x11_test {
namespace {

using namespace std::chrono_literals;
using platform::Scheduler;
using window_manager::SwayPlacement;

class SwayPlacementTold : public ::testing::Test {
  protected:
    // Runs until the stand-in has answered `messages` commands and the program has read the
    // last answer, in real time; virtual time stands still.
    void untilAnswered(std::size_t messages) {
        ASSERT_TRUE(scheduler.pumpRealIo([&] { return compositor.answered(messages); }, 20s));
        scheduler.pumpRealIo([] { return false; }, 200ms);
    }

    ShortFolder folder;
    std::string path = (folder.path() / "sway.sock").string();
    StandInCompositor compositor{path};
    Scheduler scheduler{Scheduler::Mode::Virtual};
};

TEST_F(SwayPlacementTold, RefusedWhileSwayHasNotMappedTheWindowIsToldAgainUntilTaken) {
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({kFailed, kFailed, kSucceeded, kSucceeded});
    SwayPlacement placement(scheduler, path);
    placement.place(0x1234, QPoint(10, 20));
    ASSERT_NO_FATAL_FAILURE(untilAnswered(1));
    scheduler.advance(SwayPlacement::kRetryAfterMs);
    ASSERT_NO_FATAL_FAILURE(untilAnswered(2));
    scheduler.advance(SwayPlacement::kRetryAfterMs);
    ASSERT_NO_FATAL_FAILURE(untilAnswered(3));
    scheduler.advance(1000);
    scheduler.pumpRealIo([] { return false; }, 200ms);
    const std::string told = CommandMessage("[id=4660] move absolute position 10 px 20 px");
    EXPECT_EQ(compositor.received(), (std::vector<std::string>{told, told, told}))
        << "told again once sway took it, or not until then";
}

TEST_F(SwayPlacementTold, SwaysCentringIsNoMoveOfThePlayersAndIsUndone) {
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({kSucceeded, kSucceeded, kSucceeded});
    SwayPlacement placement(scheduler, path);
    placement.place(7, QPoint(10, 20));
    ASSERT_NO_FATAL_FAILURE(untilAnswered(1));
    // sway centred the window after it took the command (a move the program asked through X
    // came later): told again.
    EXPECT_TRUE(placement.answerReport(7, QPoint(500, 400))) << "sway's centring taken for a move";
    ASSERT_NO_FATAL_FAILURE(untilAnswered(2));
    EXPECT_TRUE(placement.answerReport(7, QPoint(10, 20)));
    // Placed: what comes next is the player's, as is any move of a window never placed.
    EXPECT_FALSE(placement.answerReport(7, QPoint(30, 40))) << "the player's move taken for sway's";
    EXPECT_FALSE(placement.answerReport(8, QPoint(1, 1)));
    const std::string told = CommandMessage("[id=7] move absolute position 10 px 20 px");
    EXPECT_EQ(compositor.received(), (std::vector<std::string>{told, told}));
}

// sway centres a window as it maps it: the place goes ahead of the map as a rule for that map
// (one per map, as sway runs a rule once per window), and the window is mapped once sway has
// answered, whether it took the rule or not.
TEST_F(SwayPlacementTold, ThePlaceGoesAheadOfTheMapAsARuleAndTheAnswerMapsTheWindow) {
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({kSucceeded, kFailed});
    SwayPlacement placement(scheduler, path);
    int maps = 0;
    placement.placeBeforeMap(7, QPoint(10, 20), [&] { ++maps; });
    EXPECT_EQ(maps, 0) << "mapped before sway had the place";
    ASSERT_NO_FATAL_FAILURE(untilAnswered(1));
    EXPECT_EQ(maps, 1);
    placement.placeBeforeMap(7, QPoint(30, 40), [&] { ++maps; });
    ASSERT_NO_FATAL_FAILURE(untilAnswered(2));
    EXPECT_EQ(maps, 2) << "a rule sway refused kept the window from coming up";
    EXPECT_EQ(compositor.received(),
              (std::vector<std::string>{
                  CommandMessage("for_window [id=7] move absolute position 10 px 20 px"),
                  CommandMessage("for_window [id=7] move absolute position 30 px 40 px")}));
}

// The placement goes before sway answers the rule told for a map (the program's end): the
// answer, read on the connection the other pieces still use, maps nothing.
TEST_F(SwayPlacementTold, GoneBeforeSwayAnswersItsRuleMapsNothing) {
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({kFailed, kSucceeded});
    auto placement = std::make_unique<SwayPlacement>(scheduler, path);
    bool mapped = false;
    placement->placeBeforeMap(7, QPoint(10, 20), [&] { mapped = true; });
    window_manager::SwayArrivalRule otherPiece(scheduler, path);
    placement.reset();
    ASSERT_NO_FATAL_FAILURE(untilAnswered(2));
    scheduler.advance(SwayPlacement::kAnswerLimit.count());
    EXPECT_FALSE(mapped);
    EXPECT_EQ(otherPiece.state(), window_manager::SwayArrivalRule::State::Taken)
        << "the later command heard the answer of the one dropped";
}

TEST(SwayPlacementUntold, WithoutSwaysSocketTellsNothingTakesNoMoveForItsOwnAndMapsAtOnce) {
    Scheduler scheduler(Scheduler::Mode::Virtual);
    SwayPlacement placement(scheduler, "");
    placement.place(7, QPoint(10, 20));
    scheduler.processPendingEvents();
    EXPECT_FALSE(placement.answerReport(7, QPoint(500, 400)));
    bool mapped = false;
    placement.placeBeforeMap(7, QPoint(10, 20), [&] { mapped = true; });
    EXPECT_TRUE(mapped);
}

}  // namespace
}  // namespace forms_x11_test
