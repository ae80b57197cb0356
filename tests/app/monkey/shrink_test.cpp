#include "monkey/shrink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace monkey {
namespace {

using testing::ElementsAre;

// A run of `count` steps fails when it holds all of `cause` (in any place).
struct Case {
    const char* name;
    std::size_t count;
    std::set<std::size_t> cause;
    std::vector<std::size_t> expected;
};

class ShrinkSteps_ : public testing::TestWithParam<Case> {};

TEST_P(ShrinkSteps_, FindsTheStepsThatStillFail) {
    const Case& c = GetParam();
    int asked = 0;
    const auto result = ShrinkSteps(
        c.count,
        [&](const std::vector<std::size_t>& kept) {
            ++asked;
            EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
            return std::all_of(c.cause.begin(), c.cause.end(), [&](std::size_t step) {
                return std::find(kept.begin(), kept.end(), step) != kept.end();
            });
        },
        100);
    EXPECT_EQ(result.kept, c.expected);
    EXPECT_TRUE(result.minimal);
    EXPECT_EQ(result.replays, asked);
    EXPECT_LE(asked, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Monkey, ShrinkSteps_,
    testing::Values(Case{"TheLastStepAlone", 60, {59}, {59}},
                    // The exit dialog opened long before, and its cancel at the end.
                    Case{"AnEarlyStepAndTheLast", 60, {3, 59}, {3, 59}},
                    Case{"TwoStepsNearTheEnd", 60, {55, 58}, {55, 58}},
                    Case{"ThreeStepsApart", 41, {0, 20, 40}, {0, 20, 40}},
                    Case{"ASingleStepRun", 1, {0}, {0}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A failure that comes back only now and then: what the shrink keeps is a list that was seen
// failing, the last one, never a smaller list that merely passed once.
TEST(ShrinkSteps, AFlakyFailureKeepsTheStepsItLastFailedWith) {
    int asked = 0;
    std::vector<std::size_t> lastFailed;
    const auto result = ShrinkSteps(
        16,
        [&](const std::vector<std::size_t>& kept) {
            const bool holdsCause = std::find(kept.begin(), kept.end(), 15) != kept.end();
            const bool fails = holdsCause && ++asked % 2 == 0;
            if (fails) lastFailed = kept;
            return fails;
        },
        100);
    // The last step alone passed by chance, tails of 9 and 7 steps failed, of 5 and 6 passed:
    // the tail's first and last step then failed together.
    EXPECT_THAT(result.kept, ElementsAre(9u, 15u));
    EXPECT_EQ(result.kept, lastFailed);
}

TEST(ShrinkSteps, StopsAtItsBudgetWithTheSmallestFailingListSoFar) {
    int asked = 0;
    const auto result = ShrinkSteps(
        64,
        [&](const std::vector<std::size_t>& kept) {
            ++asked;
            return std::find(kept.begin(), kept.end(), 0) != kept.end() &&
                   std::find(kept.begin(), kept.end(), 63) != kept.end();
        },
        5);
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(result.replays, 5);
    EXPECT_FALSE(result.minimal);
    EXPECT_THAT(result.kept, testing::IsSupersetOf({0u, 63u}));
}

}  // namespace
}  // namespace monkey
