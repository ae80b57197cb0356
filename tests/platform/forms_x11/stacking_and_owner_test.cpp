// What the window manager hears of a shown window's stacking and owner: the program's last ask,
// once, at the scheduler's next pass (a window made topmost and back at once is not restacked
// for nothing), a state the toolkit made the manager forget told again, the state kept while
// the window has the keys asked anew each time, and a window released from its owner told so
// at once and for good. No window system is needed: the requests are recorded.
#include "platform/window_manager/stacking_and_owner.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/scheduler.h"

namespace forms_x11_test {
namespace {

using platform::Scheduler;
using window_manager::StackingAndOwner;
using window_manager::StackingRequests;
using Told = std::vector<std::string>;

// The main window's native window, which owns the others.
constexpr quintptr kMain = 7;

class StackingTold : public ::testing::Test {
  protected:
    std::unique_ptr<StackingAndOwner> makeStacking() {
        return std::make_unique<StackingAndOwner>(
            StackingRequests{
                .stayAbove = [this](bool above) { told.push_back(above ? "above" : "not above"); },
                .ownedBy =
                    [this](quintptr owner) { told.push_back("owned by " + std::to_string(owner)); },
            },
            scheduler);
    }

    // Shown as the view shows a window: its stacking told before the map and again after it
    // (the toolkit's map forgets it); what the manager heard up to then is forgotten here.
    void shown(bool above, quintptr owner, bool ownedForItsArrival) {
        stacking->stayAbove(above, true, owner);
        stacking->mapped(owner, ownedForItsArrival);
        stacking->stackingForgotten();
        stacking->stayAbove(above, false, owner);
        scheduler.processPendingEvents();
        told.clear();
    }

    // What the manager has heard since the last look, the scheduler's pass run first.
    Told toldAfterThePass() {
        scheduler.processPendingEvents();
        return std::exchange(told, {});
    }

    Scheduler scheduler{Scheduler::Mode::Virtual};
    Told told;
    std::unique_ptr<StackingAndOwner> stacking = makeStacking();
};

// One handler's asks of a shown window that neither stays above nor belongs to another, as
// the view makes them: topmost, a window belongs to the main window; else to none.
struct Asks {
    std::string name;
    std::vector<bool> topmost;
    Told told;
};

void PrintTo(const Asks& asks, std::ostream* out) {
    *out << asks.name;
}

class StackingToldAtThePass : public StackingTold, public ::testing::WithParamInterface<Asks> {};

TEST_P(StackingToldAtThePass, TheManagerHearsOnlyWhereTheWindowEndsUp) {
    shown(false, 0, false);
    for (const bool topmost : GetParam().topmost) {
        stacking->stayAbove(topmost, false, topmost ? kMain : 0);
    }
    EXPECT_EQ(told, Told{}) << "told inside the handler, before the program was done";
    EXPECT_EQ(toldAfterThePass(), GetParam().told);
    EXPECT_EQ(toldAfterThePass(), Told{}) << "told more than once";
}

INSTANTIATE_TEST_SUITE_P(Asks, StackingToldAtThePass,
                         ::testing::Values(Asks{"TopmostAndBack", {true, false}, {}},
                                           Asks{"Topmost", {true}, {"above", "owned by 7"}},
                                           Asks{"TopmostBackAndTopmostAgain",
                                                {true, false, true},
                                                {"above", "owned by 7"}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(StackingTold, TheSameStateIsToldAgainOnceTheToolkitMadeTheManagerForgetIt) {
    shown(true, kMain, false);
    stacking->stackingForgotten();
    stacking->stayAbove(true, false, kMain);
    EXPECT_EQ(toldAfterThePass(), Told{"above"}) << "the toolkit's flags left it beneath others";
    stacking->stayAbove(true, false, kMain);
    EXPECT_EQ(toldAfterThePass(), Told{});
}

TEST_F(StackingTold, ATellStillQueuedWhenTheWindowGoesDoesNothing) {
    shown(false, 0, false);
    stacking->stayAbove(true, false, kMain);
    stacking.reset();
    EXPECT_EQ(toldAfterThePass(), Told{});
}

TEST_F(StackingTold, AboveWhileActiveIsToldAtOnceAndAnewAtEachAsk) {
    shown(false, 0, false);
    stacking->stayAboveWhileActive(true);
    EXPECT_EQ(told, Told{"above"});
    told.clear();
    // xfwm4 lets the state go unseen as the window takes the keys back: taken off and on.
    stacking->stayAboveWhileActive(true);
    EXPECT_EQ(told, (Told{"not above", "above"}));
    told.clear();
    // The program's topmost and back meanwhile leaves it above.
    stacking->stayAbove(true, false, kMain);
    stacking->stayAbove(false, false, 0);
    EXPECT_EQ(toldAfterThePass(), Told{});
    stacking->stayAboveWhileActive(false);
    EXPECT_EQ(told, Told{"not above"});
}

TEST_F(StackingTold, TheKeysGoingLeaveAWindowTheProgramKeepsAboveAbove) {
    shown(true, kMain, false);
    stacking->stayAboveWhileActive(true);
    stacking->stayAboveWhileActive(false);
    EXPECT_EQ(toldAfterThePass(), Told{});
}

TEST_F(StackingTold, AWindowReleasedFromItsOwnerIsToldAtOnceAndStaysReleased) {
    // Came up by itself: the tell after its map is still queued as its owner becomes active.
    stacking->stayAbove(false, true, 0);
    stacking->mapped(kMain, true);
    stacking->stackingForgotten();
    stacking->stayAbove(false, false, 0);
    ASSERT_TRUE(stacking->ownedForItsArrival());
    told.clear();
    stacking->releaseFromOwner();
    EXPECT_EQ(told, Told{"owned by 0"}) << "the owner raised over a window it still owns";
    EXPECT_EQ(stacking->owner(), 0U);
    EXPECT_FALSE(stacking->ownedForItsArrival());
    EXPECT_EQ(toldAfterThePass(), (Told{"owned by 0", "not above"}));
}

TEST_F(StackingTold, AWindowMadeTopmostNoLongerBelongsToItsOwnerForItsArrival) {
    shown(false, kMain, true);
    stacking->stayAbove(true, false, kMain);
    EXPECT_FALSE(stacking->ownedForItsArrival()) << "released from the owner it stays above";
    EXPECT_EQ(stacking->owner(), kMain);
    EXPECT_EQ(toldAfterThePass(), Told{"above"});
}

}  // namespace
}  // namespace forms_x11_test
