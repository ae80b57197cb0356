// The row under the table at both scales: the system message lines with their arrows, the chat
// line and the send button, as the table window draws them. The pictures are saved under the
// build folder for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>

#include "platform/forms/font.h"
#include "table/table_layout.h"
#include "table_scene.h"

namespace table_test {
namespace {

// A control's rectangle in the window's pixels, rounded as the view draws it.
QRect Drawn(const forms::Control& control) {
    const QRectF r = control.rectInForm();
    return {int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())),
            int(std::lround(r.height()))};
}

// Any trace of the text on the list's white: not the white, and not the plain grey of the
// list's frame.
bool Ink(QRgb pixel) {
    const QColor colour(pixel);
    return colour.lightness() < 250 && colour != QColor(128, 128, 128);
}

// The pixel rows of `area` in which some ink shows.
int InkedRows(const QImage& picture, const QRect& area) {
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (Ink(picture.pixel(x, y))) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The pixel rows a line's glyphs take, drawn alone with nothing to cut them.
int GlyphRows(const QString& line, const forms::FontSpec& font) {
    QImage free(600, 60, QImage::Format_RGB32);
    free.fill(Qt::white);
    QPainter painter(&free);
    painter.setFont(forms::toQFont(font));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(2, 30), line);
    painter.end();
    return InkedRows(free, free.rect());
}

class ChatRow : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override {
        SetUpScene(table);
        // Start-up's line, then the notice of a machine without a camera: its glyphs are the
        // tallest the area shows.
        table::AddSystemMessage(*table.c, QStringLiteral("正在连接服务器..."));
        table::AddSystemMessage(*table.c, QStringLiteral("您没有视频设备或您的视频源正在使用。"));
        table.form().Chat.setText(QStringLiteral("大家好，我们开始吧"));
        shot = forms::renderWindow(table.form());
        const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const auto file = folder / (std::string("chat-row-") + ScreenName(GetParam()) + ".png");
        shot.save(QString::fromStdString(file.string()));
    }

    LoadedTable table{GetParam(), true};
    QImage shot;
};

TEST_P(ChatRow, DownArrowStandsClearOfTheSendButton) {
    const QRect arrow = Drawn(table.form().sc_chat[1]);
    const QRect send = Drawn(table.form().AnNiu[0]);
    EXPECT_FALSE(arrow.intersects(send))
        << "arrow bottom " << arrow.bottom() << ", send top " << send.top();
}

TEST_P(ChatRow, SystemMessageLinesShowEveryRowOfTheirGlyphs) {
    for (int k = 0; k < 2; ++k) {
        const forms::ListBox& row = table.form().Sysmsg[k];
        ASSERT_EQ(row.listCount(), 1);
        const QRect drawn = Drawn(row).adjusted(1, 0, -1, 0);  // the ink between the side frames
        EXPECT_EQ(InkedRows(shot, drawn), GlyphRows(row.list(0), row.font())) << "row " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChatRow, ::testing::Values(Screen::Framed1280, Screen::Small800),
                         LayoutName<::testing::TestParamInfo<Screen>>);

}  // namespace
}  // namespace table_test
