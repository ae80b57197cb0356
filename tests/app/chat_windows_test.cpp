// The chat windows of the real program as a person uses them: the history opened by its label
// shows the lines that fit and closes with Alt then C, and the quick phrases send the entry of
// the list they were opened with.
#include "chat_windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>

#include "game_window_places.h"

namespace app_test {
namespace {

// Three lines from the player on the left, then the person opens the history with its label:
// all three fit, so all three show, the oldest at the top.
TEST_F(ChatWindows, TheHistoryOpenedByItsLabelShowsEveryLineThatFits) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    for (const QString& line :
         {QStringLiteral("第一句"), QStringLiteral("第二句"), QStringLiteral("第三句")}) {
        server.send(support::BuildChat(
            {.seat = kLeftSeat, .text = support::gbk(QStringLiteral("小红说道： ") + line)}));
    }
    ASSERT_TRUE(server.waitUntilSent());

    Rows rows;
    ASSERT_NO_FATAL_FAILURE(openByClick(kChatHistoryLabel, kChatHistoryCaption, 3,
                                        "chat_history_three_lines.png", rows));
    // Line after line from the top, one row's height apart.
    const int pitch = rows[1].first - rows[0].first;
    EXPECT_LT(rows[0].first, pitch) << Describe(rows);
    EXPECT_NEAR(rows[2].first - rows[1].first, pitch, 1) << Describe(rows);
}

// The person sends a phrase of list 1, then opens list 2 and double-clicks its third entry:
// list 2's third phrase goes out and the window closes.
TEST_F(ChatWindows, APhraseOfTheSecondListAfterOneOfTheFirstSendsTheSecondListsEntry) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());

    Rows rows1;
    ASSERT_NO_FATAL_FAILURE(openByClick(kPhrasesList1Button, kPhrasesCaption, kList1.size(),
                                        "quick_phrases_list1.png", rows1));
    ASSERT_NO_FATAL_FAILURE(doubleClickRow(kPhrasesCaption, rows1, 1));
    const auto first =
        waitForFrame([](const Frame& frame) { return support::FrameType(frame) == kMsgChat; });
    ASSERT_TRUE(first.has_value()) << "the double click on list 1 sent nothing";
    const support::SentChat sent1 = support::ReadSentChat(*first);
    EXPECT_EQ(sent1.seat, kOwnSeat);
    EXPECT_EQ(sent1.phraseList, 1);
    EXPECT_EQ(sent1.phraseNo, 2);
    EXPECT_EQ(sent1.listMarker, 0);
    EXPECT_EQ(sent1.text, QStringLiteral("阿明说道： ") + kList1[1]);
    EXPECT_TRUE(waitUntil([&] { return !windowPlace(kPhrasesCaption).has_value(); }))
        << "the quick phrases stayed up after a phrase was sent";

    Rows rows2;
    ASSERT_NO_FATAL_FAILURE(openByClick(kPhrasesList2Button, kPhrasesCaption, kList2.size(),
                                        "quick_phrases_list2.png", rows2));
    ASSERT_NO_FATAL_FAILURE(doubleClickRow(kPhrasesCaption, rows2, 2));
    const auto second = waitForFrame(
        [](const Frame& frame) { return support::FrameType(frame) == kMsgChat && frame[9] != 1; });
    std::ostringstream sent;
    for (const auto& chat : sentChats()) {
        sent << " [list " << int(chat.phraseList) << ", number " << int(chat.phraseNo) << "]";
    }
    ASSERT_TRUE(second.has_value())
        << "the double click on list 2's third entry sent nothing; sent:" << sent.str();
    const support::SentChat sent2 = support::ReadSentChat(*second);
    EXPECT_EQ(sent2.seat, kOwnSeat);
    EXPECT_EQ(sent2.phraseList, 2);
    EXPECT_EQ(sent2.listMarker, kList2Marker);
    EXPECT_EQ(sent2.phraseNo, 3);
    EXPECT_EQ(sent2.text, QStringLiteral("阿明说道： ") + kList2[2]);
    EXPECT_EQ(sentChats().size(), 2u) << "sent:" << sent.str();
    EXPECT_TRUE(waitUntil([&] { return !windowPlace(kPhrasesCaption).has_value(); }))
        << "the quick phrases stayed up after list 2's phrase was sent";
}

// The history opened from the table takes the keys once the person clicks its strip: Alt then
// C there closes it.
TEST_F(ChatWindows, AltThenCInTheOpenedHistoryClosesIt) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickOnTable(kChatHistoryLabel));
    // It is clicked once it stands where the game puts it.
    const QPoint placed = ChatWindowPlace(onTable({0, 0})).toPoint();
    std::optional<QRect> history;
    ASSERT_TRUE(waitUntil([&] {
        history = windowPlace(kChatHistoryCaption);
        return history && (history->topLeft() - placed).manhattanLength() <= 2;
    })) << "the label did not open the history where the game puts it";
    screen->click(history->topLeft() + QPoint(40, 8));  // its strip, away from its close label
    ASSERT_TRUE(waitUntil([&] {
        const unsigned long history = screen->findWindow(kChatHistoryCaption);
        return history != 0 && screen->keyboardWindow() == history;
    })) << "the click did not give the history the keyboard";
    screen->pressKeys({XK_Alt_L, XK_c});
    EXPECT_TRUE(waitUntil([&] { return !windowPlace(kChatHistoryCaption).has_value(); },
                          std::chrono::seconds(10)))
        << "Alt then C left the history open";
}

}  // namespace
}  // namespace app_test
