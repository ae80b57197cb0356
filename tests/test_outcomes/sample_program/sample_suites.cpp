// Suites whose cases pass, skip or fail, for tests/test_outcomes to run by filter: on its own,
// this program is no test.
#include <gtest/gtest.h>

namespace {

TEST(EveryCaseSkips, First) {
    GTEST_SKIP() << "as on a machine without the program it needs";
}

TEST(EveryCaseSkips, Second) {
    GTEST_SKIP() << "as on a machine without the program it needs";
}

TEST(SomeCasesSkip, Passes) {
    SUCCEED();
}

TEST(SomeCasesSkip, Skips) {
    GTEST_SKIP();
}

TEST(ACaseFailsBesideSkips, Skips) {
    GTEST_SKIP();
}

TEST(ACaseFailsBesideSkips, Fails) {
    ADD_FAILURE() << "the sample's failure";
}

}  // namespace
