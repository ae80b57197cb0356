// Where the windows over the table stand against the table picture in each layout the table
// takes: as on the framed table; and what shows around the table picture there.
#include "windows_over_the_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>

#include "client_loading.h"
#include "connection/table_window_layout.h"
#include "platform/forms/color.h"
#include "platform/forms/render.h"

namespace windows_over_the_table_test {
namespace {

using support::ClientHarness;
using support::loadTable;

constexpr float kTwips = 15.0f;
constexpr float kReduced = 0.78125f;
// Two pixels.
constexpr float kNear = 2 * kTwips;

// A player's primary monitor and what its panels leave of it, in pixels.
struct Monitor {
    QSize size;
    std::optional<QRect> workArea;
};

struct LayoutCase {
    const char* name;
    Monitor monitor;
    float scale;
    // Where the player dragged the table after it was laid out (twips).
    QPointF dragged{};
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.name;
}

class WindowsOverTheTable : public ::testing::TestWithParam<LayoutCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(load(harness));
        ASSERT_FLOAT_EQ(harness.client->s.g_fScaleX, GetParam().scale);
    }

    bool load(ClientHarness& on) {
        on.env.screenSize = GetParam().monitor.size;
        on.env.workArea = GetParam().monitor.workArea;
        if (!loadTable(on)) return false;
        client::MainForm& table = *on.client->MainForm;
        const QPointF by = GetParam().dragged;
        table.move(table.left() + float(by.x()), table.top() + float(by.y()));
        return true;
    }

    client::MainForm& table() { return *harness.client->MainForm; }

    ClientHarness harness;
};

// Each window the game places from the table window stands against the table picture where it
// stands on the framed table, within two pixels, at the layout's scale.
TEST_P(WindowsOverTheTable, EachStandsAgainstThePictureAsOnTheFramedTable) {
    const Framed framed(GetParam().scale);
    for (const WindowCase& row : WindowsPlacedFromTheTable()) {
        SCOPED_TRACE(row.name);
        ClientHarness own;
        ASSERT_TRUE(load(own));
        client::Client& c = *own.client;
        const forms::Form* window = row.open(c);
        ASSERT_NE(window, nullptr);
        const Expected expected = row.expect(framed, {window->width(), window->height()});
        const client::MainForm& T = *c.MainForm;
        QPointF wanted =
            QPointF(T.left() + T.Pic1.left(), T.top() + T.Pic1.top()) + expected.offset;
        if (expected.fromScreensCorner) wanted -= QPointF(T.left(), T.top());
        EXPECT_NEAR(window->left(), wanted.x(), kNear)
            << "it stands " << (window->left() - wanted.x()) / kTwips
            << " pixels across from its place on the framed table";
        if (expected.acrossOnly) continue;
        EXPECT_NEAR(window->top(), wanted.y(), kNear)
            << "it stands " << (window->top() - wanted.y()) / kTwips
            << " pixels down from its place on the framed table";
    }
}

// Where the window is larger than the table picture (beneath a table 772 pixels high below a
// top panel, say), the frame or the window's dark background shows around the picture, never
// the light face of the controls.
TEST_P(WindowsOverTheTable, NothingLightShowsAroundTheTablePicture) {
    support::ensureApplication();
    const QImage shown = forms::renderWindow(table());
    if (const char* keep = std::getenv("KORVASH_KEEP_PNG")) {
        shown.save(QString::fromUtf8(keep) + "/table-" + GetParam().name + ".png");
    }
    const float k = GetParam().scale;
    const QRect picture(int(table().Pic1.left() / kTwips), int(table().Pic1.top() / kTwips),
                        int(1024 * k), int(768 * k));
    const QRgb light = forms::toQColor(forms::kSystemButtonFace).rgb();
    int lightRows = 0;
    for (int y = 0; y < shown.height(); ++y) {
        bool lightRow = false;
        for (int x = 0; x < shown.width(); ++x) {
            if (!picture.contains(x, y) && shown.pixel(x, y) == light) lightRow = true;
        }
        lightRows += lightRow;
    }
    EXPECT_EQ(lightRows, 0) << "rows of the light face show around the table picture at "
                            << picture.x() << "," << picture.y() << " in the window of "
                            << shown.width() << "x" << shown.height();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WindowsOverTheTable,
    ::testing::Values(
        LayoutCase{"Framed1920x1080", {{1920, 1080}, {}}, 1},
        LayoutCase{"FramedDraggedOnA1920x1080Monitor", {{1920, 1080}, {}}, 1, {1500, 900}},
        // The table fills the monitor over the panel, the picture in the middle.
        LayoutCase{
            "FillsThe1366x768MonitorOverABottomPanel", {{1366, 768}, QRect(0, 0, 1366, 724)}, 1},
        LayoutCase{
            "FillsThe1280x800MonitorOverABottomPanel", {{1280, 800}, QRect(0, 0, 1280, 756)}, 1},
        // The frame's width, the picture reaching the window's top.
        LayoutCase{"Below1280x800TopPanel", {{1280, 800}, QRect(0, 28, 1280, 772)}, 1},
        LayoutCase{"Above1280x800BottomPanel", {{1280, 800}, QRect(0, 0, 1280, 773)}, 1},
        LayoutCase{"Above1280x800ThinBottomPanel", {{1280, 800}, QRect(0, 0, 1280, 780)}, 1},
        LayoutCase{"BesideA1280x800LeftPanel", {{1280, 800}, QRect(250, 0, 1030, 800)}, 1},
        // The table's own width, higher than the table, below a top panel.
        LayoutCase{"Below1024x800TopPanel", {{1024, 800}, QRect(0, 27, 1024, 773)}, 1},
        LayoutCase{"TheTablesOwnSize1024x768", {{1024, 768}, {}}, 1},
        LayoutCase{"Reduced800x600", {{800, 600}, {}}, kReduced}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Where the frame's height does not fit (1280 x 800 below a top panel), the table reaches the
// window's top: beside it only the frame's side edges show, the same all the way down, and
// nothing of the caption (its corners, icon, buttons) pokes out.
TEST(FrameBesideTheTable, ShowsOnlyItsSideEdgesWhereTheTableReachesTheWindowsTop) {
    support::ensureApplication();
    ClientHarness harness;
    harness.env.screenSize = {1280, 800};
    harness.env.workArea = QRect(0, 28, 1280, 772);
    ASSERT_TRUE(loadTable(harness));
    client::MainForm& table = *harness.client->MainForm;
    ASSERT_EQ(table.Pic1.top(), 0);
    ASSERT_EQ(table.Pic1.left(), 120);
    const QImage shown = forms::renderWindow(table);
    if (const char* keep = std::getenv("KORVASH_KEEP_PNG")) {
        shown.save(QString::fromUtf8(keep) + "/frame-beside-the-table.png");
    }
    ASSERT_EQ(shown.size(), QSize(1040, 772));
    int differing = 0;
    for (const int x : {0, 2, 4, 6, 1033, 1035, 1037, 1039}) {
        const QRgb edge = shown.pixel(x, 400);
        for (int y = 0; y < 40; ++y) differing += shown.pixel(x, y) != edge;
    }
    EXPECT_EQ(differing, 0) << "pixels beside the table's top differ from the frame's side edge";
}

// On the framed table the windows over it count from the table window itself, 1040 x 796
// pixels with the picture 8 pixels in and below the caption band of 20: what the framed table
// of the layouts above stands for.
TEST(FramedTable, IsTheWindowTheWindowsOverItCountFrom) {
    ClientHarness harness;
    harness.env.screenSize = {1920, 1080};
    ASSERT_TRUE(loadTable(harness));
    client::Client& c = *harness.client;
    client::MainForm& table = *c.MainForm;
    ASSERT_EQ(QRectF(table.Pic1.left(), table.Pic1.top(), table.Pic1.width(), table.Pic1.height()),
              QRectF(120, 300, 15360, 11520));
    const connection::PlaceOverTable place = connection::TablePlaceForWindows(c);
    EXPECT_EQ(place.window, (forms::TwipsRect{table.left(), table.top(), 15600, 11940}));
    EXPECT_EQ(QPointF(place.picture.left, place.picture.top), QPointF(120, 300));
    table.AnNiu_Click(5);
    const forms::Form& score = *c.Score;
    EXPECT_EQ(score.left(), table.left() + (15600 - score.width()) / 2);
    EXPECT_EQ(score.top(), table.top() + (11940 - score.height()) / 2);
}

}  // namespace
}  // namespace windows_over_the_table_test
