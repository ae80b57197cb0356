// Commands told to sway over the program's one connection to its socket, in i3's protocol, and
// how their answers are read: only sway's own word of success counts, nothing waits for an
// answer, the answers meet their commands in order, a compositor that does not answer is given
// up on when the limit passes (in the scheduler's virtual time here) and one that closes the
// connection fails what waits on it. sway's rule for the windows that come up without the keys
// is told again after it was not taken.
#include "platform/window_manager/sway_commands.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QPoint>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/scheduler.h"
#include "platform/window_manager/command_connection.h"
#include "platform/window_manager/manager_commands.h"
#include "platform/window_manager/sway_placement.h"
#include "stand_in_sway.h"

namespace forms_x11_test {
namespace {

using namespace std::chrono_literals;
using platform::Scheduler;
using window_manager::CommandConnection;
using window_manager::commandConnectionTo;

constexpr auto kLimit = 300ms;

// A command told in virtual time, and its answers once heard.
struct ToldCommand {
    ToldCommand(CommandConnection& connection, const std::string& command)
        : told(connection.tell(command, kLimit, [this](bool succeeded) {
              answer = succeeded;
              ++heard;
          })) {}

    std::optional<bool> answer;
    int heard = 0;
    window_manager::PendingCommand told;
};

class CommandToSway : public ::testing::TestWithParam<Answer> {
  protected:
    ShortFolder folder;
    std::string path = (folder.path() / "sway.sock").string();
    Scheduler scheduler{Scheduler::Mode::Virtual};
};

TEST_P(CommandToSway, SucceedsOnlyOnSwaysWordOfSuccess) {
    ASSERT_FALSE(folder.path().empty());
    StandInCompositor compositor(path);
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({GetParam()});
    const std::string command = "no_focus [window_role=\"^arrives$\"]";
    const auto connection = commandConnectionTo(scheduler, path);
    ToldCommand told(*connection, command);
    // The stand-in answers in real time; once it has, all it sent lies at our end, and the
    // limit passing in virtual time ends an answer that is no whole one.
    ASSERT_TRUE(scheduler.pumpRealIo([&] { return told.answer || compositor.answered(1); }, 20s));
    scheduler.advance(kLimit.count());
    ASSERT_TRUE(told.answer.has_value());
    EXPECT_EQ(*told.answer, GetParam().succeeded);
    EXPECT_EQ(told.heard, 1);
    // Told whatever comes back.
    EXPECT_EQ(compositor.received(), std::vector{CommandMessage(command)});
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CommandToSway,
    ::testing::Values(
        kSucceeded, kFailed,
        Answer{.name = "OneOfTwoFailed",
               .payload = R"([ { "success": true }, { "success": false } ])"},
        Answer{.name = "NoResults", .payload = "[]"},
        Answer{.name = "NotJson", .payload = "success"},
        Answer{.name = "OfAnotherType", .type = 4, .payload = R"([ { "success": true } ])"},
        Answer{.name = "NotI3sMagic", .magic = "i4-ipc", .payload = R"([ { "success": true } ])"},
        Answer{.name = "LongerThanItsPayload",
               .statedLength = 200,
               .payload = R"([ { "success": true } ])"},
        Answer{.name = "HugeStatedLength",
               .statedLength = 0xFFFFFFF0u,
               .payload = R"([ { "success": true } ])"},
        Answer{.name = "NoAnswerAtAll", .given = Given::Never},
        Answer{.name = "ClosedUnanswered", .given = Given::ByClosingTheConnection}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

// A compositor that listens and takes no connection, so reads nothing.
class SilentCompositor {
  public:
    SilentCompositor(const std::string& path, int queue) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        listening_ =
            ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(listener_, queue) == 0;
    }
    ~SilentCompositor() {
        for (const int fd : waiting_) ::close(fd);
        ::close(listener_);
    }
    SilentCompositor(const SilentCompositor&) = delete;
    SilentCompositor& operator=(const SilentCompositor&) = delete;
    bool listening() const { return listening_; }

    // Other programs connect until its queue of connections is full.
    bool fillQueue(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        for (int i = 0; i < 64; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
                ::close(fd);
                return errno == EAGAIN;
            }
            waiting_.push_back(fd);
        }
        return false;
    }

  private:
    int listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool listening_ = false;
    std::vector<int> waiting_;
};

TEST(CommandToSwayGivenUp, AtOnceWhereTheCompositorsQueueIsFull) {
    const ShortFolder folder;
    const std::string path = (folder.path() / "sway.sock").string();
    SilentCompositor compositor(path, 0);
    ASSERT_TRUE(compositor.listening());
    ASSERT_TRUE(compositor.fillQueue(path));
    Scheduler scheduler(Scheduler::Mode::Virtual);
    CommandConnection connection(scheduler, path);
    ToldCommand told(connection, "no_focus");
    EXPECT_FALSE(told.answer.has_value()) << "answered inside the call that told it";
    scheduler.processPendingEvents();
    EXPECT_EQ(told.answer, false);
    EXPECT_EQ(scheduler.now(), 0) << "waited for a compositor that could take no connection";
}

TEST(CommandToSwayGivenUp, WhenTheLimitPassesWhereTheCompositorReadsNothing) {
    const ShortFolder folder;
    const std::string path = (folder.path() / "sway.sock").string();
    SilentCompositor compositor(path, 4);
    ASSERT_TRUE(compositor.listening());
    Scheduler scheduler(Scheduler::Mode::Virtual);
    CommandConnection connection(scheduler, path);
    ToldCommand told(connection, "no_focus");
    scheduler.advance(kLimit.count() - 1);
    EXPECT_FALSE(told.answer.has_value()) << "given up before the limit";
    scheduler.advance(1);
    EXPECT_EQ(told.answer, false);
}

TEST(SwaySocket, ThatNobodyListensAtRunsNothing) {
    const ShortFolder folder;
    Scheduler scheduler(Scheduler::Mode::Virtual);
    for (const std::string& path :
         {(folder.path() / "gone.sock").string(), std::string(), std::string(200, 'x')}) {
        CommandConnection connection(scheduler, path);
        ToldCommand told(connection, "no_focus");
        scheduler.processPendingEvents();
        EXPECT_EQ(told.answer, false) << path;
    }
}

// Several commands on the program's one connection to a stand-in that answers them in turn.
class CommandsOnOneConnection : public ::testing::Test {
  protected:
    // Runs, in real time, until each command is heard; virtual time stands still, so no limit
    // passes meanwhile.
    bool untilHeard(std::initializer_list<const ToldCommand*> commands) {
        return scheduler.pumpRealIo(
            [&] {
                return std::all_of(commands.begin(), commands.end(),
                                   [](const ToldCommand* told) { return told->heard > 0; });
            },
            20s);
    }

    ShortFolder folder;
    std::string path = (folder.path() / "sway.sock").string();
    StandInCompositor compositor{path};
    Scheduler scheduler{Scheduler::Mode::Virtual};
    std::shared_ptr<CommandConnection> connection = commandConnectionTo(scheduler, path);
};

TEST_F(CommandsOnOneConnection, EachHearsTheAnswerInItsTurn) {
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({kFailed, kSucceeded});
    ToldCommand first(*connection, "first");
    ToldCommand second(*connection, "second");
    ASSERT_TRUE(untilHeard({&first, &second}));
    EXPECT_EQ(first.answer, false);
    EXPECT_EQ(second.answer, true);
    EXPECT_EQ(compositor.received(),
              (std::vector{CommandMessage("first"), CommandMessage("second")}));
    EXPECT_EQ(compositor.connections(), 1u);
}

// sway answers what it read, in order, however late: an answer that comes after its command's
// limit is its command's still, not the next one's.
TEST_F(CommandsOnOneConnection, AnAnswerAfterTheLimitIsNotTheNextCommands) {
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({Answer{.name = "LateRefusal",
                                    .given = Given::AfterTheNextMessage,
                                    .payload = kFailed.payload},
                             kSucceeded});
    ToldCommand late(*connection, "late");
    ASSERT_TRUE(scheduler.pumpRealIo([&] { return compositor.answered(1); }, 20s));
    scheduler.advance(kLimit.count());
    EXPECT_EQ(late.answer, false) << "not given up as its limit passed";
    ToldCommand next(*connection, "next");
    ASSERT_TRUE(untilHeard({&next}));
    EXPECT_EQ(next.answer, true) << "heard the answer of the command before it";
    EXPECT_EQ(late.heard, 1) << "the late answer was heard too";
    EXPECT_EQ(compositor.connections(), 1u);
}

TEST_F(CommandsOnOneConnection, ClosedBySwayFailsThoseWaitingAndTheNextOpensAnother) {
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn(
        {Answer{.name = "Closed", .given = Given::ByClosingTheConnection}, kSucceeded});
    ToldCommand first(*connection, "first");
    ToldCommand second(*connection, "second");
    ASSERT_TRUE(untilHeard({&first, &second}));
    EXPECT_EQ(first.answer, false);
    EXPECT_EQ(second.answer, false);
    EXPECT_EQ(scheduler.now(), 0) << "failed only as the limit passed";
    ToldCommand again(*connection, "again");
    ASSERT_TRUE(untilHeard({&again}));
    EXPECT_EQ(again.answer, true);
    EXPECT_EQ(compositor.connections(), 2u);
    EXPECT_EQ(compositor.received().back(), CommandMessage("again"));
}

TEST_F(CommandsOnOneConnection, OneDroppedBeforeItsAnswerIsNeverHeardAndTheNextHearsItsOwn) {
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({kFailed, kSucceeded});
    int droppedHeard = 0;
    std::optional<window_manager::PendingCommand> dropped =
        connection->tell("dropped", kLimit, [&](bool) { ++droppedHeard; });
    dropped.reset();
    ToldCommand next(*connection, "next");
    ASSERT_TRUE(untilHeard({&next}));
    EXPECT_EQ(next.answer, true);
    scheduler.advance(kLimit.count());
    EXPECT_EQ(droppedHeard, 0);
}

// The program's pieces that tell sway anything share one connection to its socket.
TEST_F(CommandsOnOneConnection, TheArrivalRuleAndThePlacementShareIt) {
    ASSERT_TRUE(compositor.bound());
    compositor.answerInTurn({kSucceeded, kSucceeded});
    window_manager::SwayArrivalRule rule(scheduler, path);
    window_manager::SwayPlacement placement(scheduler, path);
    placement.place(7, QPoint(10, 20));
    ASSERT_TRUE(scheduler.pumpRealIo([&] { return compositor.answered(2); }, 20s));
    EXPECT_EQ(compositor.connections(), 1u);
}

// sway's rule for the windows that come up without the keys, at a stand-in that answers the
// first telling as given and takes the next.
class SwayArrivalRuleTold : public ::testing::Test {
  protected:
    using State = window_manager::SwayArrivalRule::State;

    // Runs until the rule's telling is over, in the virtual time sway has to answer.
    void untilAnswered(window_manager::SwayArrivalRule& rule, std::size_t messages) {
        ASSERT_TRUE(scheduler.pumpRealIo(
            [&] { return rule.state() != State::Telling || compositor.answered(messages); }, 20s));
        scheduler.advance(window_manager::SwayArrivalRule::kAnswerLimit.count());
    }

    ShortFolder folder;
    std::string path = (folder.path() / "sway.sock").string();
    StandInCompositor compositor{path};
    Scheduler scheduler{Scheduler::Mode::Virtual};
};

TEST_F(SwayArrivalRuleTold, NotAnsweredIsToldAgainAtTheNextArrivalOnly) {
    ASSERT_TRUE(compositor.bound());
    // The first answer comes after the limit, and refuses: the next telling hears its own.
    compositor.answerInTurn({Answer{.name = "LateRefusal",
                                    .given = Given::AfterTheNextMessage,
                                    .payload = kFailed.payload},
                             kSucceeded, kSucceeded});
    window_manager::SwayArrivalRule rule(scheduler, path);
    EXPECT_EQ(rule.state(), State::Telling);
    ASSERT_NO_FATAL_FAILURE(untilAnswered(rule, 1));
    EXPECT_EQ(rule.state(), State::NotTaken);
    EXPECT_EQ(compositor.received().size(), 1u) << "told again before any window arrived";

    rule.windowArrives();
    EXPECT_EQ(rule.state(), State::Telling);
    rule.windowArrives();  // while sway has yet to answer: told once
    ASSERT_NO_FATAL_FAILURE(untilAnswered(rule, 2));
    EXPECT_EQ(rule.state(), State::Taken);
    rule.windowArrives();
    EXPECT_EQ(rule.state(), State::Taken) << "told again though sway took it";
    const auto received = compositor.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], received[0]);
}

TEST(SwayArrivalRuleUntold, WithoutSwaysSocketTellsNothing) {
    Scheduler scheduler(Scheduler::Mode::Virtual);
    window_manager::SwayArrivalRule rule(scheduler, "");
    rule.windowArrives();
    scheduler.processPendingEvents();
    EXPECT_EQ(rule.state(), window_manager::SwayArrivalRule::State::NoSway);
}

}  // namespace
}  // namespace forms_x11_test
