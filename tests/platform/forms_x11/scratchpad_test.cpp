// A window sent to the scratchpad of a manager that minimises nothing comes back when the
// player shows the scratchpad, which the program reads off the window's focus notices (and under
// i3 the withdrawn mark it puts on the window as it takes it): also when the player is quicker
// than the manager's answer to the going, which is heard later than its doing.
#include "platform/window_manager/scratchpad.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime/scheduler.h"
#include "platform/xcb/toolkit_connection.h"
#include "stand_in_sway.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

using namespace std::chrono_literals;
using platform::Scheduler;
using window_manager::Scratchpad;

constexpr quintptr kWindow = 0x1400006;

// A notice of the window's: its focus, or a change of its WM_STATE.
struct Notice {
    std::uint8_t type = XCB_FOCUS_IN;
    std::uint8_t detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    std::uint8_t mode = XCB_NOTIFY_MODE_NORMAL;
};
constexpr Notice kIn{};
constexpr Notice kOut{.type = XCB_FOCUS_OUT};
constexpr Notice kInByThePointer{.detail = XCB_NOTIFY_DETAIL_POINTER};
constexpr Notice kOutByThePointer{.type = XCB_FOCUS_OUT, .detail = XCB_NOTIFY_DETAIL_POINTER};
constexpr Notice kOutToAGrab{.type = XCB_FOCUS_OUT, .mode = XCB_NOTIFY_MODE_GRAB};
constexpr Notice kStateMarked{.type = XCB_PROPERTY_NOTIFY};

bool Heard(window_manager::Scratchpad& scratchpad, const Notice& notice) {
    if (notice.type == XCB_PROPERTY_NOTIFY) {
        xcb_property_notify_event_t marked{};
        marked.response_type = XCB_PROPERTY_NOTIFY;
        marked.window = xcb_window_t(kWindow);
        marked.atom = platform::xcb::atomNamed(platform::xcb::toolkitXConnection(), "WM_STATE");
        return scratchpad.broughtBackBy(&marked, kWindow);
    }
    xcb_focus_in_event_t focus{};
    focus.response_type = notice.type;
    focus.detail = notice.detail;
    focus.event = xcb_window_t(kWindow);
    focus.mode = notice.mode;
    return scratchpad.broughtBackBy(&focus, kWindow);
}

using Away = window_manager::Scratchpad::Away;

struct Case {
    const char* name;
    Away away;
    // The notices that come before the manager's answer is heard, and after.
    std::vector<Notice> beforeTheAnswer;
    std::vector<Notice> afterTheAnswer;
    bool broughtBack;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A scratchpad over a stand-in compositor's socket, on virtual time, beside the toolkit's X
// connection that names the window's properties.
template <typename Param>
class ScratchpadOverASocket : public OnAnXScreen<::testing::TestWithParam<Param>> {
  protected:
    ShortFolder folder;
    std::string path = (folder.path() / "sway.sock").string();
    Scheduler scheduler{Scheduler::Mode::Virtual};
};

class ScratchpadShow : public ScratchpadOverASocket<Case> {};

TEST_P(ScratchpadShow, BringsTheWindowBackOnlyOnceItHasLeftWithTheKeys) {
    ASSERT_FALSE(folder.path().empty());
    StandInCompositor compositor(path);
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({kSucceeded});
    Scratchpad scratchpad(scheduler, path, GetParam().away);
    bool refused = false;
    scratchpad.sendAway(kWindow, [&] { refused = true; });
    bool broughtBack = false;
    const auto hear = [&](const std::vector<Notice>& notices) {
        for (const Notice& notice : notices) broughtBack = Heard(scratchpad, notice) || broughtBack;
    };
    hear(GetParam().beforeTheAnswer);
    ASSERT_TRUE(scheduler.pumpRealIo([&] { return compositor.answered(1); }, 20s));
    scheduler.advance(Scratchpad::kAnswerLimit.count());
    hear(GetParam().afterTheAnswer);
    EXPECT_FALSE(refused);
    EXPECT_EQ(broughtBack, GetParam().broughtBack);
    EXPECT_EQ(scratchpad.away(), !GetParam().broughtBack);
}

INSTANTIATE_TEST_SUITE_P(
    Notices, ScratchpadShow,
    ::testing::Values(
        Case{"KeysBackOnceAway", Away::Mapped, {kOut}, {kIn}, true},
        Case{"KeysBackOnceAwayWithoutTheirLeavingSeen", Away::Mapped, {}, {kIn}, true},
        Case{"KeysLeftAndBackBeforeTheAnswer", Away::Mapped, {kOut, kIn}, {}, true},
        Case{"KeysOfBeforeTheGoing", Away::Mapped, {kIn}, {}, false},
        Case{"KeysLeftToAGrabAndBackBeforeTheAnswer", Away::Mapped, {kOutToAGrab, kIn}, {}, false},
        Case{"PointerPassingOnceAway", Away::Mapped, {kOut}, {kInByThePointer}, false},
        Case{"UnderI3KeysBackOnceAway", Away::Withdrawn, {kOut}, {kStateMarked, kIn}, true},
        Case{"UnderI3KeysLeftAndBackOnceWithdrawnBeforeTheAnswer",
             Away::Withdrawn,
             {kOut, kStateMarked, kStateMarked, kIn},
             {},
             true},
        // Focus given to the root as the window goes, then back to the window while it still
        // shows: i3 takes it away after.
        Case{"UnderI3KeysBackBeforeItWasWithdrawn",
             Away::Withdrawn,
             {kOut, kInByThePointer, kOutByThePointer, kIn, kOut},
             {kStateMarked},
             false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The program's own bring-back: what must wait for the window to show again (the full-screen
// state, which i3 ends as it takes the window and shows it) runs once the manager has answered
// the show, also for a bring-back asked before the going was answered, and never for a show the
// manager refused.
struct BringBackCase {
    const char* name;
    bool beforeTheGoingIsAnswered;
    Answer showAnswer;
    bool shownRuns;
};

void PrintTo(const BringBackCase& c, std::ostream* out) {
    *out << c.name;
}

class ScratchpadBringBack : public ScratchpadOverASocket<BringBackCase> {};

TEST_P(ScratchpadBringBack, TellsOfTheShowOnlyOnceTheManagerHasShownTheWindow) {
    ASSERT_FALSE(folder.path().empty());
    StandInCompositor compositor(path);
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({kSucceeded, GetParam().showAnswer});
    Scratchpad scratchpad(scheduler, path, Away::Mapped);
    scratchpad.sendAway(kWindow, [] {});
    bool shown = false;
    const auto bringBack = [&] { scratchpad.bringBack(kWindow, [&] { shown = true; }); };
    if (GetParam().beforeTheGoingIsAnswered) bringBack();
    ASSERT_TRUE(scheduler.pumpRealIo([&] { return compositor.answered(1); }, 20s));
    scheduler.advance(1);
    if (!GetParam().beforeTheGoingIsAnswered) bringBack();
    // The stand-in may have answered the show already, within the same wait.
    EXPECT_TRUE(!shown || compositor.beganAnswering(2))
        << "told before the manager answered the show";
    ASSERT_TRUE(scheduler.pumpRealIo([&] { return compositor.answered(2); }, 20s));
    scheduler.advance(Scratchpad::kAnswerLimit.count());
    EXPECT_EQ(shown, GetParam().shownRuns);
    EXPECT_FALSE(scratchpad.away());
    ASSERT_EQ(compositor.received().size(), 2u);
    EXPECT_EQ(compositor.received()[1],
              CommandMessage("[id=" + std::to_string(kWindow) + "] scratchpad show"));
}

INSTANTIATE_TEST_SUITE_P(
    Program, ScratchpadBringBack,
    ::testing::Values(BringBackCase{"OnceAway", false, kSucceeded, true},
                      BringBackCase{"BeforeTheGoingWasAnswered", true, kSucceeded, true},
                      BringBackCase{"RefusedByTheManager", false, kFailed, false}),
    [](const ::testing::TestParamInfo<BringBackCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace forms_x11_test
