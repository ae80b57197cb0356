// A hall that gave the client a blank caption cannot be looked for: no watch of the hall, seated
// or after leaving the table, may take that for the hall being gone and end the client, while
// the hall lives on and may still send it to a table.
#include <gtest/gtest.h>

#include <functional>

#include "client_loading.h"
#include "connection/hall_link.h"
#include "connection/send_queue.h"
#include "platform/forms/form_view.h"
#include "state/message_types.h"

namespace {

using platform::SocketState;
using support::DirectTable;

struct WatchCase {
    const char* name;
    // Brings the watch to look for the hall, on a logged-in table.
    std::function<void(DirectTable&)> look;
};

void PrintTo(const WatchCase& k, std::ostream* os) {
    *os << k.name;
}

class BlankHallCaption : public ::testing::TestWithParam<WatchCase> {};

TEST_P(BlankHallCaption, NeverEndsTheClientWhileTheHallLives) {
    support::ensureApplication();
    DirectTable table(forms::attachView);
    ASSERT_TRUE(table.loaded);
    ASSERT_TRUE(table.loggedIn());
    table.c().s.g_sHallCaption = QStringLiteral("  ");
    EXPECT_NO_THROW(GetParam().look(table));
    EXPECT_FALSE(table.harness.scheduler.hasEnded());
}

void LeaveForTheHallAndWait(DirectTable& table) {
    table.harness.desktop.postMessage(table.form().hWnd, connection::HallMsgIdle);
    table.harness.scheduler.processPendingEvents();
    ASSERT_EQ(table.form().windowState(), forms::WindowState::Minimized);
    table.harness.scheduler.advance(60000);
}

void SendALeaveFrame(DirectTable& table) {
    state::Frame leave{};
    leave[state::FrameTypeByte] = state::MsgSeatAction;
    connection::QueueOutgoingMessage(table.c().s, leave);
    table.ticks(1);
    EXPECT_EQ(table.form().windowState(), forms::WindowState::Minimized);
}

void StayQuietThroughAGame(DirectTable& table) {
    auto& s = table.c().s;
    s.g_bGameRunning = true;
    s.g_nIdleRounds = 4999;
    s.channels.arm(state::ChannelReceive);
    table.ticks(2);
    // The watchdog went on to take the player off the silent table.
    EXPECT_EQ(s.g_nIdleRounds, 0);
    EXPECT_EQ(table.form().windowState(), forms::WindowState::Minimized);
}

void LoseTheConnection(DirectTable& table) {
    table.server->dropConnection();
    ASSERT_TRUE(table.harness.scheduler.pumpRealIo(
        [&] { return table.form().Winsock1.state() != SocketState::Connected; }));
    table.ticks(4);
    EXPECT_TRUE(table.c().s.channels.check[state::ChannelDisconnect]);
}

INSTANTIATE_TEST_SUITE_P(Watches, BlankHallCaption,
                         ::testing::Values(WatchCase{"AfterLeavingTheTable",
                                                     LeaveForTheHallAndWait},
                                           WatchCase{"AfterALeaveFrame", SendALeaveFrame},
                                           WatchCase{"IdleWatchdog", StayQuietThroughAGame},
                                           WatchCase{"DisconnectTest", LoseTheConnection}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
