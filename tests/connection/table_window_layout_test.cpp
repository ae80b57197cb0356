// Where the table window lies as the primary monitor and its panels change.
#include "connection/table_window_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "client_loading.h"

namespace table_window_layout_test {
namespace {

using support::ClientHarness;
using support::loadTable;

constexpr float kTwips = 15.0f;

// A player's primary monitor and what its panels leave of it, in pixels.
struct Monitor {
    QSize size;
    std::optional<QRect> workArea;
};

struct ChangeCase {
    const char* name;
    Monitor before;
    // Where the player left the table (pixels), if he moved it.
    std::optional<QPoint> movedTo;
    Monitor after;
    // Where the table window lies then (pixels).
    QRect expected;
};

void PrintTo(const ChangeCase& change, std::ostream* out) {
    *out << change.name;
}

class TableFollowingTheMonitor : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(TableFollowingTheMonitor, LaysTheTableOutAnewOnlyAsFarAsTheChangeAsks) {
    const ChangeCase& change = GetParam();
    ClientHarness harness;
    harness.env.screenSize = change.before.size;
    harness.env.workArea = change.before.workArea;
    ASSERT_TRUE(loadTable(harness));
    client::Client& c = *harness.client;
    client::MainForm& table = *c.MainForm;
    connection::TableLayout last = connection::LayOutTableWindow(table, harness.env);
    if (change.movedTo) {
        table.movedByUser(QPointF(*change.movedTo));
    }
    // Automatic play goes off where the table is laid out anew in another size.
    c.s.g_bAutoPlay = true;
    const QRectF sizedBefore(table.left(), table.top(), table.width(), table.height());

    harness.env.screenSize = change.after.size;
    harness.env.workArea = change.after.workArea;
    connection::FollowPrimaryMonitor(table, harness.env, last);

    const QRect place(QPoint(int(table.left() / kTwips), int(table.top() / kTwips)),
                      QSize(int(table.width() / kTwips), int(table.height() / kTwips)));
    EXPECT_EQ(place, change.expected) << "the table lies at " << place.x() << "," << place.y()
                                      << " " << place.width() << "x" << place.height();
    EXPECT_EQ(c.s.g_bAutoPlay, sizedBefore.size() == QSizeF(table.width(), table.height()))
        << "the table was resized without a change that asks for it, or not resized";
    // Nothing more changes: the same monitor again leaves the table where it is.
    table.movedByUser(QPointF(place.topLeft() + QPoint(10, 10)));
    connection::FollowPrimaryMonitor(table, harness.env, last);
    EXPECT_EQ(QPointF(table.left(), table.top()),
              QPointF(place.topLeft() + QPoint(10, 10)) * kTwips);
}

const Monitor k1920x1080{{1920, 1080}, {}};

// A table kept where the player left it through one change is still his through the next: a
// panel goes, then the monitor shrinks beneath the table.
TEST(TableFollowingTheMonitor, AMovedTableStaysMovedThroughOneChangeAfterAnother) {
    ClientHarness harness;
    harness.env.screenSize = {1920, 1080};
    harness.env.workArea = QRect(0, 0, 1920, 1050);
    ASSERT_TRUE(loadTable(harness));
    client::MainForm& table = *harness.client->MainForm;
    connection::TableLayout last = connection::LayOutTableWindow(table, harness.env);
    table.movedByUser(QPointF(400, 150));
    harness.env.workArea.reset();
    connection::FollowPrimaryMonitor(table, harness.env, last);
    EXPECT_EQ(QPointF(table.left(), table.top()), QPointF(400, 150) * kTwips);
    harness.env.screenSize = {1366, 768};
    connection::FollowPrimaryMonitor(table, harness.env, last);
    EXPECT_EQ(QRectF(table.left(), table.top(), table.width(), table.height()),
              QRectF(QPointF(1366 - 1040, 0) * kTwips, QSizeF(1040, 768) * kTwips));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TableFollowingTheMonitor,
    ::testing::Values(
        // Any window mapped or gone: nothing the layout goes by changed.
        ChangeCase{"NothingChangedKeepsTheMovedTable", k1920x1080, QPoint(400, 150), k1920x1080,
                   QRect(400, 150, 1040, 796)},
        ChangeCase{"NothingChangedKeepsTheTableAtItsCorner",
                   {{1366, 768}, QRect(0, 0, 1366, 724)},
                   std::nullopt,
                   {{1366, 768}, QRect(0, 0, 1366, 724)},
                   QRect(0, 0, 1366, 768)},
        ChangeCase{"APanelThatLeavesTheMovedTableWholeKeepsIt", k1920x1080, QPoint(400, 150),
                   Monitor{{1920, 1080}, QRect(0, 0, 1920, 1040)}, QRect(400, 150, 1040, 796)},
        ChangeCase{"ASmallerMonitorMovesTheTableOnlyAsFarAsItMust", k1920x1080, QPoint(800, 250),
                   Monitor{{1600, 900}, {}}, QRect(560, 104, 1040, 796)},
        // Nor beneath a panel, as a table laid out anew lies in what the panels leave.
        ChangeCase{"ASmallerMonitorMovesTheTableOnlyAsFarAsItsPanelLeaves", k1920x1080,
                   QPoint(800, 250), Monitor{{1600, 900}, QRect(0, 0, 1600, 870)},
                   QRect(560, 74, 1040, 796)},
        ChangeCase{"ANewTopPanelOverTheMovedTableMovesItBelowThePanel", k1920x1080, QPoint(400, 10),
                   Monitor{{1920, 1080}, QRect(0, 32, 1920, 1048)}, QRect(400, 32, 1040, 796)},
        ChangeCase{"AMonitorTheTableFillsTakesItToItsCorner", k1920x1080, QPoint(800, 250),
                   Monitor{{1366, 768}, QRect(0, 0, 1366, 724)}, QRect(0, 0, 1366, 768)},
        ChangeCase{"ATableLeftAtItsCornerGoesBelowANewTopPanel", k1920x1080, std::nullopt,
                   Monitor{{1920, 1080}, QRect(0, 32, 1920, 1048)}, QRect(0, 32, 1040, 796)}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace table_window_layout_test
