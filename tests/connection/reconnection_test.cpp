/*
 * Tests how the client recovers after losing its table-server connection. The first test checks
 * the reconnect frame built from a login frame byte by byte. The fixture logs in through a fake
 * server and records the virtual time of each refused connect through the socket's error callback.
 * It then drops the connection so that the periodic check loads the hidden reconnect window. Tests
 * advance virtual time and check attempt spacing, the frame the server receives, the give-up
 * notice after 21 attempts, and that a hall relink logs in with the unchanged login frame.
 */
#include "connection/reconnection.h"

#include <gtest/gtest.h>

#include <vector>

#include "connection/exit_dialogs.h"
#include "connection/hall_link.h"
#include "table_session.h"

namespace {

using platform::Millis;

// Byte 3 holds the frame type: 18 here for login, 28 expected for reconnect. The other nonzero
// bytes show that everything outside the type, the token at 260..261 and the thread index at
// 268..271 is copied through unchanged.
TEST(ReconnectFrame, IsTheLoginFrameWithTypeTokenAndThreadIndex) {
    state::Frame login{};
    login[3] = 18;
    login[14] = 1;
    login[16] = 'p';
    login[32] = 'w';
    // Copy kept to prove that BuildReconnectFrame leaves the login frame it is given untouched.
    const state::Frame before = login;
    // 0x84030201 is negative as an int32_t, so the cast also checks that the sign bit reaches the
    // top byte 0x84.
    const state::Frame frame =
        connection::BuildReconnectFrame(login, {0xAB, 0xCD}, std::int32_t(0x84030201u));
    state::Frame expected = login;
    expected[3] = 28;
    expected[260] = 0xAB;
    expected[261] = 0xCD;
    // 0x84030201: most significant 84, then 03, 02, 01; sent least significant first.
    expected[268] = 0x01;
    expected[269] = 0x02;
    expected[270] = 0x03;
    expected[271] = 0x84;
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(login, before);
}

// attempts is filled by the socket error hook that logIn installs, and onAttempt lets a test act
// right after each recorded attempt.
class Reconnection : public ::testing::Test {
  protected:
    testing_session::TableSession session;
    std::vector<Millis> attempts;  // virtual times of the refused reconnect attempts
    // Empty by default, in which case logIn's handler only records the time.
    std::function<void()> onAttempt;

    client::Client& c() { return *session.c; }

    // Must run before loseConnection and expectedReconnectFrame: it takes the server's first frame
    // as the login frame, accepts it with token 0x12 0x34 and sets a thread index whose four bytes
    // all differ.
    void logIn() {
        session.startDirect();
        login = session.server.frames().at(0);
        session.acceptLogin({0x12, 0x34});
        // The same value as in the frame test, so bytes 268..271 become 01 02 03 84.
        c().s.threadIndex = std::int32_t(0x84030201u);
        // Each refused connect of an attempt reports an error on the socket.
        session.table().Winsock1.onError = [this](int, const QString&) {
            attempts.push_back(session.time().now());
            if (onAttempt) onAttempt();
        };
    }

    // The server drops the connection; the tick's disconnect test loads the reconnect window.
    void loseConnection(bool serverGoesDown) {
        // With the listener stopped, every connect is refused and reported through onError.
        // Without it, the first attempt can succeed.
        if (serverGoesDown) session.server.stopListening();
        session.server.dropConnection();
        ASSERT_TRUE(session.waitForClientClosed());
        // 150 ms of virtual time lets the tick notice the closed socket; the window is then loaded
        // but kept hidden.
        session.time().advance(150);
        ASSERT_TRUE(c().frmReconnect.isLoaded());
        EXPECT_FALSE(c().frmReconnect->visible());
        // The first attempt's delay is measured from this moment.
        lostAt = session.time().now();
    }

    // Built by hand rather than through BuildReconnectFrame, so that a wrong builder cannot hide
    // its own mistake.
    state::Frame expectedReconnectFrame() const {
        state::Frame frame = login;
        frame[3] = 28;
        frame[260] = 0x12;
        frame[261] = 0x34;
        frame[268] = 0x01;
        frame[269] = 0x02;
        frame[270] = 0x03;
        frame[271] = 0x84;
        return frame;
    }

    state::Frame login{};
    Millis lostAt = 0;
};

// The listener comes back inside the fourth refusal's callback, so the fifth connect is the first
// one accepted.
TEST_F(Reconnection, SucceedsOnTheFifthAttemptWithTheExactReconnectFrame) {
    logIn();
    loseConnection(true);
    session.server.clearFrames();
    onAttempt = [this] {
        if (attempts.size() == 4) session.server.startListening();
    };
    ASSERT_TRUE(session.waitForFrames(1));
    // The accepted fifth attempt raises no error, so only four times are recorded.
    ASSERT_EQ(attempts.size(), 4u);
    for (std::size_t i = 1; i < attempts.size(); ++i)
        EXPECT_EQ(attempts[i] - attempts[i - 1], 3000);
    // The first attempt comes at the first 3000 ms check after the loss, with up to 100 ms of
    // slack.
    EXPECT_LE(attempts[0] - lostAt, 3100);
    EXPECT_EQ(session.server.frames()[0], expectedReconnectFrame());
    EXPECT_EQ(c().s.g_aLoginFrame, login) << "the login frame stays a login frame";

    // The next check finds the socket up: the window goes away.
    session.time().advance(3100);
    EXPECT_FALSE(c().frmReconnect.isLoaded());
    // The keep-alives queued during the outage follow the reconnect frame, never precede it.
    const auto frames = session.server.frames();
    EXPECT_EQ(frames[0], expectedReconnectFrame());
    // Every later frame is a keep-alive of type 24, and none is a second reconnect frame.
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i][3], 24);

    // A later relink from the hall logs in afresh with the login frame, not the reconnect frame.
    const int connections = session.server.connectionCount();
    connection::MainWndProc(c(), {}, connection::HallMsgRelink, 0, 0);
    // Waiting for the new connection first ensures that the frames read next belong to the relink.
    ASSERT_TRUE(session.server.waitForConnections(connections + 1));
    const auto relinked = session.waitForFramesOfLatestConnection(1);
    ASSERT_FALSE(relinked.empty());
    EXPECT_EQ(relinked[0], login);
}

// The single advance covers all 21 attempts at 3000 ms spacing plus one further check, so an
// unlimited count would show a 22nd attempt.
TEST_F(Reconnection, GivesUpAfterTwentyOneAttemptsAndStartsAfreshAfterTheNextLogin) {
    logIn();
    loseConnection(true);
    session.time().advance(3016 + 21 * 3000 + 100);

    ASSERT_EQ(attempts.size(), 21u);
    for (std::size_t i = 1; i < attempts.size(); ++i)
        EXPECT_EQ(attempts[i] - attempts[i - 1], 3000);
    // After giving up, the exit notice is shown topmost and the reconnect window is unloaded. The
    // table is minimised but the hall is not.
    auto& notice = *c().frmOtherExit;
    EXPECT_TRUE(notice.visible());
    EXPECT_TRUE(notice.topmost());
    EXPECT_EQ(notice.Label1.caption(), QStringLiteral("网络已断开,请退出大厅重新登陆游戏"));
    EXPECT_FALSE(c().frmReconnect.isLoaded());
    EXPECT_EQ(session.table().windowState(), forms::WindowState::Minimized);
    EXPECT_FALSE(session.harness.desktop.isMinimised(session.harness.hall));

    // The hall sends the player to a table again: a login frame, not a reconnect frame.
    session.server.startListening();
    session.server.clearFrames();
    connection::MainWndProc(c(), {}, connection::HallMsgRelink, 0, 0);
    ASSERT_TRUE(session.waitForFrames(1));
    EXPECT_EQ(session.server.frames()[0], login);
    // The session must be logged in again before the second loss.
    session.acceptLogin({0x12, 0x34});

    // A second loss reconnects again, from a fresh count.
    attempts.clear();
    session.server.clearFrames();
    // The server keeps listening this time, so the first attempt succeeds.
    loseConnection(false);
    // The count starts again from zero after the fresh login instead of continuing from 21.
    EXPECT_EQ(c().s.ReconnectCount, 0);
    ASSERT_TRUE(session.waitForFrames(1));
    EXPECT_EQ(session.server.frames()[0], expectedReconnectFrame());
    EXPECT_EQ(c().s.ReconnectCount, 1);
}

// StartReconnection is called while the socket is still connected. The first check after 3000 ms
// finds it up and unloads the window, with no attempt made and no second server connection.
TEST_F(Reconnection, ASocketUpAtTheFirstCheckEndsItWithoutAnAttempt) {
    logIn();
    connection::StartReconnection(c());
    session.time().advance(3100);
    EXPECT_FALSE(c().frmReconnect.isLoaded());
    EXPECT_EQ(c().s.ReconnectCount, 0);
    EXPECT_EQ(session.server.connectionCount(), 1);
}

// Each reconnect through the proxy opens a new proxy connection, so the greeting, the
// user/password exchange and the CONNECT must all be sent again.
TEST_F(Reconnection, ThroughAProxyEachAttemptRepeatsTheWholeHandshake) {
    support::FakeSocks5Proxy proxy;
    proxy.redirectTo(session.server.port());
    proxy.requireAuthentication("user", "pass1234");
    session.startThroughProxy(proxy);
    ASSERT_TRUE(session.waitForFrames(1));
    login = session.server.frames().at(0);
    session.acceptLogin({0x12, 0x34});
    c().s.threadIndex = std::int32_t(0x84030201u);

    session.server.clearFrames();
    loseConnection(false);
    // One check interval plus a margin gives exactly one attempt, because the server is still
    // listening.
    session.time().advance(3100);
    ASSERT_TRUE(session.waitForFrames(1));
    EXPECT_EQ(session.server.frames()[0], expectedReconnectFrame());
    const auto handshakes = proxy.handshakes();
    // One handshake belongs to the first login and the other to the reconnect.
    ASSERT_EQ(handshakes.size(), 2u);
    EXPECT_EQ(handshakes[1].greeting, handshakes[0].greeting);
    EXPECT_EQ(handshakes[1].password, std::optional<std::string>("pass1234"));
    EXPECT_EQ(handshakes[1].request, handshakes[0].request);
}

}  // namespace
