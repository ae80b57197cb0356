// A name lookup runs on a thread beside the one thread; whatever becomes of it, that thread is
// gone once the scheduler is, so a test program (or the client) never ends with it running.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/net/tcp_socket.h"
#include "platform/runtime/scheduler.h"
#include "support/fake_game_server.h"
#include "support/process_threads.h"

namespace nettest {
namespace {

using namespace std::chrono_literals;
using platform::SocketState;

struct LookupEnd {
    const char* name;
    const char* host;
    bool abandoned;  // closed while the lookup runs, else waited for to its outcome
    SocketState outcome;
};

void PrintTo(const LookupEnd& c, std::ostream* out) {
    *out << c.name;
}

class NameLookupThreads : public ::testing::TestWithParam<LookupEnd> {
  protected:
    support::FakeGameServer server;
};

TEST_P(NameLookupThreads, NoneOutlivesTheScheduler) {
    const LookupEnd& c = GetParam();
    const std::size_t before = support::ThreadCount();
    {
        platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
        platform::TcpSocket socket{scheduler};
        socket.setRemoteHost(QString::fromLatin1(c.host));
        socket.setRemotePort(server.port());
        socket.connect();
        if (c.abandoned) {
            socket.close();
        } else {
            scheduler.pumpRealIo([&] { return socket.state() != SocketState::Connecting; }, 60s);
            scheduler.processPendingEvents();
        }
        EXPECT_EQ(socket.state(), c.outcome);
    }
    EXPECT_EQ(support::ThreadCount(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, NameLookupThreads,
    ::testing::Values(LookupEnd{"AbandonedByAClose", "no-such-host.invalid", true,
                                SocketState::Closed},
                      LookupEnd{"Answered", "localhost", false, SocketState::Connected},
                      LookupEnd{"Unanswered", "no-such-host.invalid", false, SocketState::Error}),
    [](const ::testing::TestParamInfo<LookupEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nettest
