// A window sent to the scratchpad of a manager that minimises nothing comes back when the
// player shows the scratchpad, which the program reads off the window's focus notices alone:
// also when the player is quicker than the manager's answer to the going, which is heard later
// than its doing.
#include "platform/window_manager/scratchpad.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime/scheduler.h"
#include "stand_in_sway.h"

namespace forms_x11_test {
namespace {

using namespace std::chrono_literals;
using platform::Scheduler;
using window_manager::Scratchpad;

constexpr quintptr kWindow = 0x1400006;

struct Focus {
    bool in = true;
    std::uint8_t detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    std::uint8_t mode = XCB_NOTIFY_MODE_NORMAL;
};
constexpr Focus kIn{};
constexpr Focus kOut{.in = false};
constexpr Focus kInByThePointer{.detail = XCB_NOTIFY_DETAIL_POINTER};
constexpr Focus kOutToAGrab{.in = false, .mode = XCB_NOTIFY_MODE_GRAB};

xcb_focus_in_event_t NoticeOf(const Focus& focus) {
    xcb_focus_in_event_t notice{};
    notice.response_type = focus.in ? XCB_FOCUS_IN : XCB_FOCUS_OUT;
    notice.detail = focus.detail;
    notice.event = xcb_window_t(kWindow);
    notice.mode = focus.mode;
    return notice;
}

struct Case {
    const char* name;
    // The notices that come before the manager's answer is heard, and after.
    std::vector<Focus> beforeTheAnswer;
    std::vector<Focus> afterTheAnswer;
    bool broughtBack;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A scratchpad over a stand-in compositor's socket, on virtual time.
template <typename Param>
class ScratchpadOverASocket : public ::testing::TestWithParam<Param> {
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
    Scratchpad scratchpad(scheduler, path);
    bool refused = false;
    scratchpad.sendAway(kWindow, [&] { refused = true; });
    bool broughtBack = false;
    const auto hear = [&](const std::vector<Focus>& notices) {
        for (const Focus& focus : notices) {
            const xcb_focus_in_event_t notice = NoticeOf(focus);
            broughtBack = scratchpad.broughtBackBy(&notice, kWindow) || broughtBack;
        }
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
    ::testing::Values(Case{"KeysBackOnceAway", {kOut}, {kIn}, true},
                      Case{"KeysBackOnceAwayWithoutTheirLeavingSeen", {}, {kIn}, true},
                      Case{"KeysLeftAndBackBeforeTheAnswer", {kOut, kIn}, {}, true},
                      Case{"KeysOfBeforeTheGoing", {kIn}, {}, false},
                      Case{"KeysLeftToAGrabAndBackBeforeTheAnswer", {kOutToAGrab, kIn}, {}, false},
                      Case{"PointerPassingOnceAway", {kOut}, {kInByThePointer}, false}),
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
    Scratchpad scratchpad(scheduler, path);
    scratchpad.sendAway(kWindow, [] {});
    bool shown = false;
    const auto bringBack = [&] { scratchpad.bringBack(kWindow, [&] { shown = true; }); };
    if (GetParam().beforeTheGoingIsAnswered) bringBack();
    ASSERT_TRUE(scheduler.pumpRealIo([&] { return compositor.answered(1); }, 20s));
    scheduler.advance(1);
    if (!GetParam().beforeTheGoingIsAnswered) bringBack();
    EXPECT_FALSE(shown) << "told before the manager answered the show";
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
