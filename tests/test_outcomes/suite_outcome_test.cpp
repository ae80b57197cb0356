// A test program run for one suite, as ctest runs each suite (cmake/add_test_suites.cmake),
// ends with the status ctest reads as skipped when none of the suite's cases went to the end:
// otherwise a suite whose every case skipped (the X11 suites on a machine without Xvfb) would
// be reported passed without running. A failure keeps its status beside skips.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace test_outcomes_test {
namespace {

struct Run {
    const char* name;
    const char* filter;
    int status;
};

void PrintTo(const Run& run, std::ostream* out) {
    *out << run.name;
}

// The sample program's status for a run of `filter`, its output discarded.
int StatusOf(const std::string& filter) {
    const std::string command = std::string("'") + KORVASH_SAMPLE_SUITES + "' --gtest_filter='" +
                                filter + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SuiteOutcome : public ::testing::TestWithParam<Run> {};

TEST_P(SuiteOutcome, EndsWithTheStatusCtestReads) {
    EXPECT_EQ(StatusOf(GetParam().filter), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SuiteOutcome,
    ::testing::Values(Run{"EveryCaseSkippedIsSkipped", "EveryCaseSkips.*", KORVASH_SKIPPED_STATUS},
                      Run{"NoCaseSelectedIsSkipped", "NoSuchSuite.*", KORVASH_SKIPPED_STATUS},
                      Run{"ACasePassedBesideSkipsPasses", "SomeCasesSkip.*", 0},
                      Run{"ACaseFailedBesideSkipsFails", "ACaseFailsBesideSkips.*", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test_outcomes_test
