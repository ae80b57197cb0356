// The real program's chat line keeps the keys while windows the person did not ask for come up:
// a speech bubble, the information card, the score sheet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "chat_windows.h"

namespace app_test {
namespace {

// A window that comes up by itself while the person types into the chat line: what brings it
// up and how the test finds it on the screen.
class WindowWhileTyping;
struct AppearingWindow {
    const char* name;
    std::function<void(WindowWhileTyping&)> bringUp;
    std::function<unsigned long(WindowWhileTyping&)> find;  // 0 while it is not on the screen
};
void PrintTo(const AppearingWindow& window, std::ostream* out) {
    *out << window.name;
}

class WindowWhileTyping : public ChatWindows,
                          public ::testing::WithParamInterface<AppearingWindow> {
  public:
    void send(const Frame& frame) { server.send(frame); }
    unsigned long window(const QString& caption) const { return screen->findWindow(caption); }
    void hover(QPoint onTablePicture) { screen->hover(onTable(onTablePicture)); }
    // Whether the window lies above the table window, as the window manager stacks them.
    bool aboveTheTable(unsigned long shown) const {
        return screen->stackedAbove(hall.clientPid, shown, screen->findWindow(kTableCaption));
    }
    // The client's shown window of this size.
    unsigned long windowSized(QSize size) const {
        return screen->windowSized(hall.clientPid, size);
    }
};

// Every key the person types reaches the chat line, before and after the window comes up, and
// Enter sends the whole line: the window took none of them.
TEST_P(WindowWhileTyping, LeavesEveryKeyToTheChatLine) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    screen->typeText("keys ");
    GetParam().bringUp(*this);
    unsigned long shown = 0;
    ASSERT_TRUE(waitUntil([&] { return (shown = GetParam().find(*this)) != 0; }))
        << "no " << GetParam().name << " came up";
    // It shows over the table, as a window that comes up does. A window manager hands a window
    // the keys as it maps and stacks it: the rest is typed after that.
    EXPECT_TRUE(waitUntil([&] { return aboveTheTable(shown); }));
    const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    screen->grabScreen().save(QString::fromStdString(
        (shots / ("while-typing-" + std::string(GetParam().name) + ".png")).string()));
    screen->typeText("stay here");
    screen->pressKeys({XK_Return});
    EXPECT_EQ(sentLine(1), "阿明说道： keys stay here");

    // Like every window over the table, it has no place of its own in a taskbar or pager.
    const auto states = screen->statesOf(shown);
    for (const char* skip : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        EXPECT_EQ(std::count(states.begin(), states.end(), skip), 1) << skip;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ChatLine, WindowWhileTyping,
    ::testing::Values(
        // The right seat's bubble lies on the screen from its making on, the others' off it.
        AppearingWindow{"SpeechBubble",
                        [](WindowWhileTyping& t) {
                            t.send(support::BuildChat(
                                {.seat = kRightSeat,
                                 .phraseList = 1,
                                 .phraseNo = 1,
                                 .text = support::gbk(QStringLiteral("阿丙说道： ") + kList1[0])}));
                        },
                        [](WindowWhileTyping& t) { return t.window(kBubbleCaption); }},
        AppearingWindow{"InformationCard", [](WindowWhileTyping& t) { t.hover(kLeftAvatar); },
                        [](WindowWhileTyping& t) { return t.windowSized(kCardSize); }},
        AppearingWindow{"ScoreSheet",
                        [](WindowWhileTyping& t) {
                            t.send(support::PlainHandResult(kOwnSeat, true, 300));
                            t.send(support::PlainHandResult(kLeftSeat, false, 200));
                            t.send(support::PlainHandResult(kOppositeSeat, true, 100));
                            t.send(support::PlainHandResult(kRightSeat, false, 200));
                        },
                        [](WindowWhileTyping& t) { return t.window(kScoreCaption); }}),
    [](const ::testing::TestParamInfo<AppearingWindow>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace app_test
