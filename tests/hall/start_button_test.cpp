// The stand-in hall's start button on a fake desktop: the client stays loaded, minimised, after
// it leaves its table and refuses a second copy of itself, so while its table window is there
// the hall sends it to the table again; otherwise the hall starts it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "hall_messages.h"
#include "hall_window.h"
#include "platform/desktop/fake_desktop.h"
#include "support/application.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Post = platform::FakeDesktop::Post;

struct StartCase {
    const char* name;
    const char* tableCaption;   // the hall's table caption field
    const char* windowCaption;  // another program's window on the desktop
    bool relinks;               // the window is sent to the table; nothing is started
};

class StartButton : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartButton, RelinksTheRunningClientOrStartsOne) {
    const StartCase& k = GetParam();
    support::ensureApplication();
    platform::Scheduler scheduler(platform::Scheduler::Mode::Virtual);
    platform::FakeDesktop desktop(scheduler);
    const platform::WindowHandle window = desktop.addWindow(QString::fromUtf8(k.windowCaption));
    // A client program that starts and ends at once.
    hall::HallWindow hall(&desktop, QStringLiteral("/bin/true"));
    ASSERT_TRUE(hall.setField(13, QString::fromUtf8(k.tableCaption)));

    ::testing::internal::CaptureStdout();
    hall.startClient();
    const std::string said = ::testing::internal::GetCapturedStdout();

    if (k.relinks) {
        EXPECT_THAT(desktop.posts(window), ElementsAre(Post{hall::kHallMsgRelink, 0, 0}));
        EXPECT_THAT(said, Not(HasSubstr("started")));
    } else {
        EXPECT_TRUE(desktop.posts(window).empty());
        EXPECT_THAT(said, HasSubstr("started /bin/true"));
    }
}

const StartCase kStarts[] = {
    {"TableWindowThere", "Korvash", "Korvash", true},
    {"NoTableWindow", "Korvash", "Brenmoor山庄", false},
    {"BlankCaptionNamesNoWindow", "", "", false},
};

INSTANTIATE_TEST_SUITE_P(StandInHall, StartButton, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
