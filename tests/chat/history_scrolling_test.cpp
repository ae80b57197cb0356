// The chat history as the player sees it: lines from the server, the window opened by a click,
// read by looking at what it draws and scrolled by the mouse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "chat_table.h"
#include "dispatch/process_server_message.h"
#include "platform/forms/render.h"
#include "support/application.h"

namespace chat_test {
namespace {

namespace drive = forms::testing;

// The history window has one size on both tables (only where it opens follows the table's
// scale), so one table shows what it draws.
class HistoryOnScreen : public ChatTable {
  protected:
    HistoryOnScreen() { support::ensureApplication(); }

    void receiveLines(int count) {
        for (int i = 1; i <= count; ++i) {
            state::Frame frame = support::BuildChat(
                {.seat = 2, .text = support::gbk(QStringLiteral("第%1句 line %1").arg(i))});
            dispatch::ProcessServerMessage(c, frame);
        }
    }
    void openHistory() { drive::click(table().Lbchat); }

    // Whether row k of the list, as drawn, holds text: pixels other than the list's white
    // between its frame and its scroll bar.
    bool rowInked(const QImage& picture, int k) {
        const QRect list = history().rectInForm().toRect();
        const int h = int(history().itemHeight());
        int ink = 0;
        for (int y = list.top() + k * h + 1; y < list.top() + (k + 1) * h - 1; ++y) {
            for (int x = list.left() + 3; x < list.right() - 20; ++x) {
                if (QColor(picture.pixel(x, y)) != Qt::white) ++ink;
            }
        }
        return ink > 10;
    }

    QImage look(const char* what) {
        QImage picture = forms::renderWindow(*c.Talk);
        if (const char* keep = std::getenv("KORVASH_KEEP_PNG")) {
            picture.save(QStringLiteral("%1/talk-%2.png").arg(QString::fromUtf8(keep), what));
        }
        return picture;
    }
};

TEST_F(HistoryOnScreen, ThreeLinesAllShowFromTheTopWithoutAScrollBar) {
    receiveLines(3);
    openHistory();
    ASSERT_TRUE(c.Talk->visible());
    EXPECT_EQ(history().topIndex(), 0);
    EXPECT_FALSE(history().scrollBar());
    const QImage picture = look("3-lines");
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(rowInked(picture, k)) << "row " << k;
    EXPECT_FALSE(rowInked(picture, 3));
}

TEST_F(HistoryOnScreen, ManyLinesShowTheLastPageAndTheMouseScrollsBack) {
    receiveLines(25);
    openHistory();
    const int rows = history().visibleRows();
    ASSERT_LT(rows, 25);
    EXPECT_EQ(history().topIndex(), 25 - rows);
    ASSERT_TRUE(history().scrollBar());
    const QImage picture = look("25-lines");
    EXPECT_TRUE(rowInked(picture, rows - 1)) << "the last line at the bottom";

    drive::turnWheel(*c.Talk, drive::pointOf(history()), 1);
    EXPECT_EQ(history().topIndex(), 22 - rows);
    const QRectF up = history().scrollBar()->upArrow;
    drive::click(*c.Talk, history().rectInForm().topLeft() + up.center());
    EXPECT_EQ(history().topIndex(), 21 - rows);
    const auto bar = *history().scrollBar();
    const QPointF thumb = history().rectInForm().topLeft() + bar.thumb.center();
    drive::drag(*c.Talk, thumb, thumb - QPointF(0, bar.track.height()));
    EXPECT_EQ(history().topIndex(), 0);
    EXPECT_EQ(history().listIndex(), -1) << "scrolling selects nothing";
}

}  // namespace
}  // namespace chat_test
