/*
 * Checks the chat history window (Talk) and the quick-phrase window (huifu). It covers where they
 * open in the full and reduced layouts, how the toggle, the label, the key path and the close
 * label show or hide them, and how Alt then C typed into the list closes the history. Positions
 * are fractions of the table window's size. In the full layout ToggleChatHistory adds the table's
 * corner to them, while ShowChatHistoryByKeys does not. The render test only checks that something
 * is drawn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "chat/huifu.h"
#include "chat/table_hooks.h"
#include "chat_table.h"
#include "connection/client_loading.h"
#include "platform/forms/render.h"

namespace chat_test {
namespace {

class HistoryWindow : public ChatTable {
  protected:
    chat::Talk& talk() { return *c.Talk; }
    // The same place and size as in the speech-bubble tests: at (1500, 900), 15600 by 11940.
    void placeTable() { table().move(1500, 900, 15600, 11940); }
    void keys(const std::vector<int>& codes) {
        // Each code is pressed on the history form itself.
        for (int code : codes) forms::testing::pressKey(talk(), code);
    }
};

TEST_F(HistoryWindow, LoadsTranslucentWithItsCaptionAndPlace) {
    placeTable();
    EXPECT_EQ(talk().caption(), u"聊天"_qs);
    EXPECT_EQ(talk().alpha(), 200);
    EXPECT_FALSE(talk().visible());
    // Loaded but not opened, its place comes from the table's size only: 0.66 × 11940 = 7880.4
    // down and 0.3 × 15600 = 4680 across.
    EXPECT_FLOAT_EQ(talk().top(), 0.66f * 11940);
    EXPECT_FLOAT_EQ(talk().left(), 0.3f * 15600);
}

TEST_F(HistoryWindow, TheToggleOpensOverTheTableAndClosesAgain) {
    placeTable();
    chat::ToggleChatHistory(c);
    EXPECT_TRUE(talk().visible());
    EXPECT_TRUE(talk().topmost());
    // Once opened, the same fractions are added to the table's corner: 900 + 7880.4 = 8780.4 down.
    EXPECT_FLOAT_EQ(talk().top(), 900 + 0.66f * 11940);
    EXPECT_FLOAT_EQ(talk().left(), 1500 + 0.3f * 15600);
    chat::ToggleChatHistory(c);
    EXPECT_FALSE(talk().visible());
}

// The reduced table is its window: across, the window stands from the screen's corner where
// the small layout's rule puts it on the framed table, at the reduced scale.
TEST_F(HistoryWindow, TheSmallLayoutOpensFromTheScreensCornerWhereverTheTableIs) {
    const float k = 0.78125f;
    table().move(1500, 900, 12000, 9000);
    table().Pic1.move(0, 0, 12000, 9000);
    s.g_fScaleX = s.g_fScaleY = k;
    chat::ToggleChatHistory(c);
    // Down, the framed table's caption band at the scale above the picture.
    EXPECT_FLOAT_EQ(talk().top(), (0.6f * 11940 - 300) * k);
    // (0.27 × 15600 − 120) × 0.78125 = 3196.875, again without the table's 1500.
    EXPECT_FLOAT_EQ(talk().left(), (0.27f * 15600 - 120) * k);
}

TEST_F(HistoryWindow, TheLabelHidesTheQuickPhrasesTheToolbarButtonDoesNot) {
    // Shows the quick phrases first, so the two ways of opening can differ in what they do to
    // them.
    table().imgword1_Click();
    chat::ToggleChatHistory(c);  // toolbar button 1
    EXPECT_TRUE(c.huifu->visible());
    chat::ToggleChatHistory(c);
    table().Lbchat_Click();
    EXPECT_FALSE(c.huifu->visible());
    EXPECT_TRUE(talk().visible());
}

TEST_F(HistoryWindow, AltThenCTheTablesWayOpensAtTheTablesProportions) {
    placeTable();
    chat::ShowChatHistoryByKeys(c);
    EXPECT_TRUE(talk().visible());
    EXPECT_TRUE(talk().topmost());
    // Unlike the toggle, this way of opening does not add the table's corner (1500, 900).
    EXPECT_FLOAT_EQ(talk().top(), 0.66f * 11940);
    EXPECT_FLOAT_EQ(talk().left(), 0.3f * 15600);
}

TEST_F(HistoryWindow, AltThenCInTheListHidesTheWindow) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool hidden;
    };
    const Case cases[] = {
        {"Alt then C", {18, 67}, true},
        {"C then Alt", {67, 18}, true},
        {"Alt, another key, C", {18, 65, 67}, false},
        {"Alt alone", {18}, false},
        {"a repeated Alt, then C", {18, 18, 67}, true},
    };
    for (const Case& k : cases) {
        chat::ShowChatHistoryByKeys(c);
        talk().Text1.setFocus();
        // The remembered pair is cleared before each case, so no case carries keys into the next
        // one.
        s.g_aAltCKeys = {0, 0};
        keys(k.keys);
        EXPECT_EQ(!talk().visible(), k.hidden) << k.name;
        if (k.hidden) {
            // Hiding also forgets both remembered keys.
            EXPECT_EQ(s.g_aAltCKeys, (std::array<std::int16_t, 2>{0, 0})) << k.name;
        }
    }
}

// Opened by the player (Alt then C on the table, the toolbar's button), the window gives its
// keys to its list, so Alt then C closes it at once.
TEST_F(HistoryWindow, AltThenCClosesTheHistoryJustOpened) {
    table().show();
    const std::vector<std::function<void()>> openings = {
        [&] {
            table().Pic1.setFocus();
            for (int code : {18, 67}) forms::testing::pressKey(table(), code);
        },
        [&] { forms::testing::click(table().AnNiu[1]); }};
    for (const auto& open : openings) {
        open();
        ASSERT_TRUE(talk().visible());
        EXPECT_TRUE(talk().Text1.hasFocus());
        keys({18, 67});
        EXPECT_FALSE(talk().visible());
    }
}

TEST_F(HistoryWindow, TheCloseLabelHidesAndTheWindowStaysLoaded) {
    chat::ToggleChatHistory(c);
    chat::AddChatHistoryLine(c, "kept");
    forms::testing::click(talk().Label1);
    EXPECT_FALSE(talk().visible());
    // The label only hides the window, so the lines survive for the next opening.
    EXPECT_TRUE(c.Talk.isLoaded());
    EXPECT_EQ(historyLines(), QStringList{"kept"});
}

TEST_F(HistoryWindow, HidingAWindowThatNeverLoadedLeavesItUnloaded) {
    chat::HideChatHistory(c);
    chat::HideQuickPhrases(c);
    // Neither window is created just to be hidden.
    EXPECT_FALSE(c.Talk.isLoaded());
    EXPECT_FALSE(c.huifu.isLoaded());
}

TEST_F(HistoryWindow, LeavingTheTableEmptiesTheHistory) {
    chat::AddChatHistoryLine(c, "a line");
    chat::ClearChatHistory(c);
    EXPECT_EQ(history().listCount(), 0);
}

TEST_F(HistoryWindow, RendersItsLinesAndTheQuickPhrasesTheirEntries) {
    support::ensureApplication();
    for (const QString& line :
         {u"Q说道： 快点出牌吧"_qs, u"你对R说道： 这把牌不错"_qs, u"（发送消息太快！）"_qs}) {
        chat::AddChatHistoryLine(c, line);
    }
    const QImage history = forms::renderWindow(talk());
    const QImage phrases = forms::renderWindow(*c.huifu);
    if (const char* keep = std::getenv("KORVASH_KEEP_PNG")) {
        history.save(QString::fromUtf8(keep) + "/talk.png");
        phrases.save(QString::fromUtf8(keep) + "/huifu.png");
    }
    // The lines are drawn: the list's area is far from one flat colour.
    const QRect list = talk().Text1.rectInForm().toRect();
    QSet<QRgb> colours;
    for (int y = list.top(); y < list.top() + 40; ++y) {
        for (int x = list.left(); x < list.right(); ++x) colours.insert(history.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 4);
}

}  // namespace
}  // namespace chat_test
