// The real program's chat line edited as a person edits it: a line longer than the line scrolls
// to keep its end and the caret in view, a click places the caret, Shift+Home selects, and
// Ctrl+V pastes another program's clipboard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "chat_windows.h"
#include "program_problem.h"

namespace app_test {
namespace {

// A line wider than the chat line: its end and the caret stay in view, as the edit control
// scrolls; Home brings the start back.
TEST_F(ChatWindows, ALineLongerThanTheChatLineShowsItsEndAndTheCaret) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    const std::string line = std::string(45, 'W') + std::string(15, '.');
    screen->typeText(line);  // the pointer stays over the chat line, which has the keyboard

    // Inside the frame: the upper half of the text rows (where a W has ink and a dot none), and
    // the caret, a column taller than any letter.
    const int top = 3;
    const int middle = kChatLine.height() / 2 - 1;
    const int bottom = kChatLine.height() - 4;
    const int right = kChatLine.width() - 3;
    const auto caretColumn = [&](const std::vector<int>& dark, int from, int to) {
        for (int x = from; x <= to; ++x) {
            if (dark[std::size_t(x)] >= 11) return x;
        }
        return -1;
    };
    // Letter ink above the middle in the last 36 pixels, the caret left out.
    const auto upperInkAtTheEnd = [&](const QImage& shot) {
        const auto whole = DarkPixelsPerColumn(shot, top, bottom);
        const auto upper = DarkPixelsPerColumn(shot, top, middle);
        int ink = 0;
        for (int x = right - 36; x <= right; ++x) {
            if (whole[std::size_t(x)] < 11) ink += upper[std::size_t(x)];
        }
        return ink;
    };
    QImage shot;
    const bool endShows = waitUntil(
        [&] {
            shot = chatLineShot();
            return caretColumn(DarkPixelsPerColumn(shot, top, bottom), right - 14, right) >= 0 &&
                   upperInkAtTheEnd(shot) < 6;
        },
        std::chrono::seconds(10));
    shot.save(QString::fromStdString(
        (std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots" / "chat_line_long.png")
            .string()));
    EXPECT_TRUE(endShows) << "the end of the line (dots) and the caret do not show at the right; "
                          << "letter ink there " << upperInkAtTheEnd(shot);

    screen->pressKeys({XK_Home});
    EXPECT_TRUE(waitUntil(
        [&] {
            shot = chatLineShot();
            return caretColumn(DarkPixelsPerColumn(shot, top, bottom), 1, 6) >= 0 &&
                   upperInkAtTheEnd(shot) > 20;
        },
        std::chrono::seconds(10)))
        << "Home did not bring the line's start (the W's) and the caret to the left";
    screen->pressKeys({XK_Return});
    EXPECT_EQ(sentLine(1), "阿明说道： " + line);
}

// The chat line edited as the edit control lets a player: a click puts the caret, Shift+Home
// selects what typing replaces, Ctrl+V pastes what another program put on the clipboard.
TEST_F(ChatWindows, TheChatLineTakesTheCaretFromAClickSelectionAndTheClipboard) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    screen->typeText("abc");
    screen->click(chatLinePoint(2));  // left of the a
    screen->typeText("x");
    screen->pressKeys({XK_Return});
    EXPECT_EQ(sentLine(1), "阿明说道： xabc");

    waitForTheFloodGate();
    screen->typeText("hello");
    screen->pressKeys({XK_Shift_L, XK_Home});
    screen->typeText("bye");
    screen->pressKeys({XK_Return});
    EXPECT_EQ(sentLine(2), "阿明说道： bye");

    waitForTheFloodGate();
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(xvfb->display()));
    xclip.setProcessEnvironment(environment);
    xclip.setProcessChannelMode(QProcess::MergedChannels);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard")});
    ASSERT_TRUE(xclip.waitForStarted(5000)) << ProgramProblem(xclip) << " (package xclip)";
    xclip.write(QStringLiteral("大家好 paste").toUtf8());
    xclip.closeWriteChannel();
    // It owns the clipboard once it has read its input.
    QString xclipSaid;
    ASSERT_TRUE(waitUntil([&] {
        xclip.waitForReadyRead(0);
        xclipSaid += QString::fromUtf8(xclip.readAll());
        return xclipSaid.contains(QStringLiteral("Waiting"));
    })) << "xclip did not take the clipboard: "
        << ProgramProblem(xclip, xclipSaid);
    screen->pressKeys({XK_Control_L, XK_v});
    screen->pressKeys({XK_Return});
    EXPECT_EQ(sentLine(3), "阿明说道： 大家好 paste");
    xclip.kill();
    xclip.waitForFinished(5000);
}

}  // namespace
}  // namespace app_test
