// Under sway the program's windows keep the keys where they are as others come up by
// themselves only by a rule told over sway's socket as the program starts: a rule sway did not
// take is told again as the next window arrives without the keys, rather than given up on for
// the rest of the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plain_window.h"
#include "platform/window_manager/sway_commands.h"
#include "stand_in_sway.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;

// The program on an X screen, its rule told to a stand-in for sway (as the program tells sway
// at the socket the record of its ways names), which refuses the first command it is told and
// takes every later one.
class SwayRuleOnAnXScreen : public OnAnXScreen<> {
  protected:
    SwayRuleOnAnXScreen() {
        compositor = std::make_unique<StandInCompositor>(path);
        compositor->answerInTurn({kFailed, kSucceeded, kSucceeded, kSucceeded});
    }

    // The rule is told as the program starts.
    void SetUp() override {
        OnAnXScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        rule = std::make_unique<window_manager::SwayArrivalRule>(screen->forms().scheduler(), path);
    }

    // The program's windows and rule go before the stand-in, whose thread waits for the
    // program to close what it left open.
    void TearDown() override {
        rule.reset();
        screen.reset();
    }

    std::size_t commandsTold() const { return compositor->received().size(); }

    // A window that comes up while another has the keys, which it leaves there.
    void arrivalWithoutKeys(int index) {
        auto& window =
            screen->forms().create<PlainWindow>(QRect(40 + 60 * index, 300, 50, 50), 0x3060A0);
        forms::attachView(window);
        window.show();
        ASSERT_TRUE(FormsOnXScreen::waitUntil(
            [&] { return screen->viewable(FormsOnXScreen::windowOf(window)); }, 20000));
    }

    ShortFolder folder;
    std::string path = (folder.path() / "sway.sock").string();
    std::unique_ptr<StandInCompositor> compositor;
    std::unique_ptr<window_manager::SwayArrivalRule> rule;
};

TEST_F(SwayRuleOnAnXScreen, RefusedIsToldAgainAtTheNextArrivalAndOnceTakenNoMore) {
    ASSERT_TRUE(compositor->bound());
    auto& table = screen->forms().create<PlainWindow>(QRect(10, 10, 300, 200), 0x205020);
    forms::attachView(table);
    table.show();
    ASSERT_TRUE(FormsOnXScreen::waitUntil(
        [&] { return screen->viewable(FormsOnXScreen::windowOf(table)); }, 20000));
    ASSERT_NO_FATAL_FAILURE(arrivalWithoutKeys(0));
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return compositor->answered(1); }, 20000))
        << "sway was told nothing";
    // However soon the refusal is read, one of these arrivals comes after it.
    for (int i = 1; i < 3; ++i) {
        FormsOnXScreen::settle(100);
        ASSERT_NO_FATAL_FAILURE(arrivalWithoutKeys(i));
    }
    EXPECT_TRUE(FormsOnXScreen::waitUntil([&] { return commandsTold() >= 2; }, 20000))
        << "after one refusal, no window that came later told the rule again";
    FormsOnXScreen::settle(300);
    EXPECT_LE(commandsTold(), 2u) << "told again though sway took it";
    const auto told = compositor->received();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], told[0]);
}

}  // namespace
}  // namespace forms_x11_test
