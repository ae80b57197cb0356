// Pinyin typed through the desktop's input method (fcitx5) into the real program's chat line,
// the keys taken away and brought back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <list>
#include <memory>
#include <numeric>
#include <ostream>

#include "chat_windows.h"
#include "support/desktop_input_method.h"

namespace app_test {
namespace {

// The longest run of dark pixels along one row of `shot`: a composition's underline.
int LongestDarkRow(const QImage& shot) {
    int longest = 0;
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = qGray(shot.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// Pinyin typed through the desktop's input method (fcitx5, with its Qt 6 front end): `nihao`
// composes in the chat line; the keys leave the line and come back, and `,` then Enter send
// the composition the line kept, once, with the comma: the "，" fcitx5 commits, or, where it
// leaves punctuation after a letter half width (its default), the key itself or the "，".
struct KeysAway {
    const char* name;
    bool byTheEditMenu;  // else by a click on the bare table and one back into the line
    bool halfWidthPunctuationAfterLetters;
    support::InputMethodKind inputMethod = support::InputMethodKind::Fcitx5;
    // What the input method shows for the keys `nihao`.
    const char* composed = "ni hao";
};
void PrintTo(const KeysAway& away, std::ostream* out) {
    *out << away.name;
}

class ChatLineWithPinyin : public ChatWindows, public ::testing::WithParamInterface<KeysAway> {
  protected:
    void SetUp() override {
        ChatWindows::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const KeysAway& away = GetParam();
        if (const auto missing = support::DesktopInputMethod::missing(away.inputMethod)) {
            GTEST_SKIP() << *missing;
        }
        inputMethod = std::make_unique<support::DesktopInputMethod>(
            xvfb->display(), folder(), away.halfWidthPunctuationAfterLetters, away.inputMethod);
        ASSERT_TRUE(inputMethod->running()) << inputMethod->problem();
        for (const auto& [name, value] : inputMethod->environment()) {
            names.push_back(name);
            scopedEnvironment.set(names.back().c_str(), QByteArray::fromStdString(value));
        }
    }
    void TearDown() override {
        ChatWindows::TearDown();
        inputMethod.reset();
    }

    // Waits until the chat line shows a composition (underlined) that stays as it is from one
    // look to the next: the input method has taken every key typed.
    bool waitForComposition() {
        QImage last;
        int unchanged = 0;
        return waitUntil([&] {
            const QImage shot = chatLineShot();
            unchanged = shot == last && LongestDarkRow(shot) > 20 ? unchanged + 1 : 0;
            last = shot;
            return unchanged >= 4;
        });
    }

    std::list<std::string> names;  // the environment keeps pointers to them
    std::unique_ptr<support::DesktopInputMethod> inputMethod;
};

TEST_P(ChatLineWithPinyin, SendsTheKeptCompositionOnceAndThePunctuationTypedNext) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    screen->typeText("nihao");
    const bool composed = waitForComposition();
    const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    chatLineShot().save(QString::fromStdString((shots / "chat_line_pinyin.png").string()));
    ASSERT_TRUE(composed) << "no composition showed in the chat line";
    if (GetParam().byTheEditMenu) {
        ASSERT_NO_FATAL_FAILURE(openAndCloseTheEditMenu());
    } else {
        clickOnBareTable();
        ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    }
    // fcitx5 takes the chat line's keys again before the comma comes.
    ASSERT_TRUE(waitUntil([&] { return inputMethod->currentInputMethod() == "pinyin"; }))
        << "fcitx5 did not take the chat line's keys again: " << inputMethod->currentInputMethod();
    screen->typeText(",");
    screen->pressKeys({XK_Return});
    // Where fcitx5 decides the width after a letter, it may not count the line's last letter
    // once its state was reset (the edit menu resets it): either comma is the player's, once.
    if (GetParam().halfWidthPunctuationAfterLetters) {
        EXPECT_THAT(sentLine(1), ::testing::AnyOf("阿明说道： ni hao,", "阿明说道： ni hao，"));
    } else {
        EXPECT_EQ(sentLine(1), "阿明说道： ni hao，");
    }
}

// The keys leave the line before the input method has shown what the last keys made: the client,
// busy, reads the keys and the click on the table together, as a loaded machine does with a
// click a few milliseconds after the last key. The line keeps all the input method held of
// them, and the input method composes nothing more of them when the keys come back.
class ChatLineWithPinyinOnABusyMachine : public ChatLineWithPinyin {
  protected:
    // Waits until the chat line shows text, not underlined, that stays as it is from one look
    // to the next: the input method's word of the keys has come.
    bool waitForKeptText() {
        QImage last;
        int unchanged = 0;
        return waitUntil([&] {
            const QImage shot = chatLineShot();
            const auto ink = DarkPixelsPerColumn(shot, 0, shot.height() - 1);
            const bool text =
                std::accumulate(ink.begin(), ink.end(), 0) > 30 && LongestDarkRow(shot) <= 20;
            unchanged = shot == last && text ? unchanged + 1 : 0;
            last = shot;
            return unchanged >= 4;
        });
    }
};

TEST_P(ChatLineWithPinyinOnABusyMachine, KeepsEveryLetterTypedBeforeTheClick) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    ASSERT_TRUE(waitUntil([&] { return inputMethod->currentInputMethod() == "pinyin"; }))
        << "the input method did not take the chat line's keys: "
        << inputMethod->currentInputMethod();
    ASSERT_EQ(::kill(pid_t(hall.clientPid), SIGSTOP), 0);
    screen->typeText("nihao");
    clickOnBareTable();
    ASSERT_EQ(::kill(pid_t(hall.clientPid), SIGCONT), 0);
    const bool kept = waitForKeptText();
    const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    chatLineShot().save(QString::fromStdString((shots / "chat_line_pinyin_busy.png").string()));
    EXPECT_TRUE(kept) << "the chat line kept nothing of the keys";
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    ASSERT_TRUE(waitUntil([&] { return inputMethod->currentInputMethod() == "pinyin"; }))
        << "the input method did not take the chat line's keys again: "
        << inputMethod->currentInputMethod();
    screen->typeText(",");
    screen->pressKeys({XK_Return});
    const std::string line = std::string("阿明说道： ") + GetParam().composed;
    EXPECT_THAT(sentLine(1), ::testing::AnyOf(line + ",", line + "，"));
}

INSTANTIATE_TEST_SUITE_P(ChatWindows, ChatLineWithPinyinOnABusyMachine,
                         ::testing::Values(KeysAway{"Fcitx5", false, true},
                                           KeysAway{"IBus", false, true,
                                                    support::InputMethodKind::IBus, "nihao"}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ChatWindows, ChatLineWithPinyin,
    ::testing::Values(KeysAway{"AClickOnTheBareTableAndBack", false, true},
                      KeysAway{"AClickOnTheBareTableAndBackFullWidthPunctuation", false, false},
                      KeysAway{"TheEditMenuClosedWithEsc", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
