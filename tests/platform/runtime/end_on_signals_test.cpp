#include "platform/runtime/end_on_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/runtime/scheduler.h"

namespace platform {
namespace {

struct Signal {
    const char* name;
    int number;
};

void PrintTo(const Signal& signal, std::ostream* out) {
    *out << signal.name;
}

class EndOnSignal : public ::testing::TestWithParam<Signal> {};

// The signal's own action would kill the process at once; taken, it ends the program as the
// program's own end does, from the event loop, with status 0.
TEST_P(EndOnSignal, TheSignalEndsTheProgramThroughItsNormalEnd) {
    Scheduler scheduler(Scheduler::Mode::Virtual);
    const EndOnSignals ending(scheduler, {SIGTERM, SIGHUP, SIGINT});
    ASSERT_EQ(::raise(GetParam().number), 0);
    try {
        scheduler.advance(1000);
        FAIL() << "the signal did not end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 0);
    }
    EXPECT_LT(scheduler.now(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Desktop, EndOnSignal,
                         ::testing::Values(Signal{"SIGTERM", SIGTERM}, Signal{"SIGHUP", SIGHUP},
                                           Signal{"SIGINT", SIGINT}),
                         [](const ::testing::TestParamInfo<Signal>& info) {
                             return std::string(info.param.name);
                         });

// The first and the second signal of a player whose program does not end.
struct SignalPair {
    const char* name;
    int first;
    int second;
};

void PrintTo(const SignalPair& pair, std::ostream* out) {
    *out << pair.name;
}

class SecondSignal : public ::testing::TestWithParam<SignalPair> {};

// The orderly end the first signal began hangs (a destructor waits for something that never
// comes): the second signal ends the program at once, by the signal's own action.
TEST_P(SecondSignal, EndsAProgramWhoseOrderlyEndHangsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const SignalPair pair = GetParam();
    EXPECT_EXIT(
        {
            Scheduler scheduler(Scheduler::Mode::Virtual);
            const EndOnSignals ending(scheduler, {SIGTERM, SIGHUP, SIGINT});
            ::raise(pair.first);
            try {
                scheduler.advance(1000);
            } catch (const ProgramEnd&) {
                // The end unwinds, and hangs on the way out.
            }
            ::raise(pair.second);
            std::_Exit(3);
        },
        ::testing::KilledBySignal(pair.second), "");
}

INSTANTIATE_TEST_SUITE_P(Player, SecondSignal,
                         ::testing::Values(SignalPair{"CtrlCTwice", SIGINT, SIGINT},
                                           SignalPair{"LogoutThenCtrlC", SIGTERM, SIGINT},
                                           SignalPair{"CtrlCThenLogout", SIGINT, SIGTERM},
                                           SignalPair{"HangUpThenLogout", SIGHUP, SIGTERM}),
                         [](const ::testing::TestParamInfo<SignalPair>& info) {
                             return std::string(info.param.name);
                         });

// Started under nohup the program keeps ignoring the hang-up; and once the object goes, every
// signal is handled as before it came.
TEST(EndOnSignals, LeavesAnIgnoredSignalIgnoredAndPutsTheEarlierHandlingBack) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {
    }, termBefore{};
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &termBefore), 0);
    {
        Scheduler scheduler(Scheduler::Mode::Virtual);
        const EndOnSignals ending(scheduler, {SIGTERM, SIGHUP});
        ASSERT_EQ(::raise(SIGHUP), 0);
        EXPECT_NO_THROW(scheduler.advance(100));
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGHUP, &before, nullptr), 0);
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, termBefore.sa_handler);
}

}  // namespace
}  // namespace platform
