// Qt converts and scales large pictures on threads of its own pool, which end on their own
// whenever they have idled long enough. Every test program's exit ends them and waits until they
// are gone, so the leak checker that runs after it never meets one half-way through its exit.
#include <gtest/gtest.h>

#include <QImage>

#include "support/process_threads.h"

namespace {

TEST(TestProgramExit, LeavesNoneOfQtsPictureThreadsRunning) {
    QImage large(2000, 2000, QImage::Format_RGB888);
    large.fill(Qt::darkGreen);
    const QImage smaller =
        large.scaled(1500, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_FALSE(smaller.isNull());
    ASSERT_GT(support::ThreadCount(), 1u) << "the scaling no longer runs on Qt's pool";
    EXPECT_TRUE(support::EndOtherThreads(std::chrono::seconds(10)));
    EXPECT_EQ(support::ThreadCount(), 1u);
}

}  // namespace
