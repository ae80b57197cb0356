// Where the windows over the table stand against the table picture in each layout the table
// takes: as on the framed table; and what shows around the table picture there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>

#include "chat/speak_box.h"
#include "chat/table_hooks.h"
#include "chat/talk.h"
#include "client_loading.h"
#include "platform/forms/color.h"
#include "platform/forms/render.h"

namespace windows_over_the_table_test {
namespace {

using support::ClientHarness;
using support::loadTable;

constexpr float kTwips = 15.0f;
constexpr float kReduced = 0.78125f;

// A player's primary monitor and what its panels leave of it, in pixels.
struct Monitor {
    QSize size;
    std::optional<QRect> workArea;
};

struct LayoutCase {
    const char* name;
    Monitor monitor;
    float scale;
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.name;
}

class WindowsOverTheTable : public ::testing::TestWithParam<LayoutCase> {
  protected:
    void SetUp() override {
        harness.env.screenSize = GetParam().monitor.size;
        harness.env.workArea = GetParam().monitor.workArea;
        ASSERT_TRUE(loadTable(harness));
        ASSERT_FLOAT_EQ(harness.client->s.g_fScaleX, GetParam().scale);
    }

    client::Client& c() { return *harness.client; }
    client::MainForm& table() { return *c().MainForm; }
    // A window's place across from the table picture's left edge, in twips at the full scale.
    float acrossThePicture(const forms::Form& window) {
        return (window.left() - table().left() - table().Pic1.left()) / GetParam().scale;
    }

    ClientHarness harness;
};

// On the framed table the picture lies 120 twips in from the window's left edge: a window
// placed so many twips from the framed window's corner stands 120 fewer from the picture's.
constexpr float kFramedInset = 120;

// Each seat's bubble stands by its seat on the table picture as on the framed table, as made and
// when it speaks; down, the opposite seat's and the player's own count from the window's top
// and the side seats' from the picture's.
TEST_P(WindowsOverTheTable, EachSeatsBubbleStandsByItsSeatOnThePicture) {
    const float k = GetParam().scale;
    const float acrossFramed[4] = {1500, 1050 - 400, 6150, 11175 - 400};
    for (int seat = 0; seat < 4; ++seat) {
        chat::InitSpeakBox(c(), std::int16_t(seat));
        chat::frmSpeakBox* box = chat::FindSpeakBox(c(), seat);
        ASSERT_NE(box, nullptr);
        if (seat >= 2) {
            EXPECT_NEAR(acrossThePicture(*box), acrossFramed[seat] - kFramedInset, 0.5f)
                << "seat " << seat << "'s bubble as made";
        }
        box->setVisible(true);
        box->showMe(std::int16_t(seat), QStringLiteral("x"), 210, 8, 4, 2000);
        EXPECT_NEAR(acrossThePicture(*box), acrossFramed[seat] - kFramedInset, 0.5f)
            << "seat " << seat << "'s bubble stands "
            << (acrossThePicture(*box) - acrossFramed[seat] + kFramedInset) / kTwips
            << " pixels across from its seat";
        const float sideTop =
            table().top() + table().Pic1.top() + 0.11f * table().Pic1.height() + 80 * k;
        const float down[4] = {table().top() + 8550 * k, sideTop, table().top() + 1050 * k,
                               sideTop};
        EXPECT_FLOAT_EQ(box->top(), down[seat]) << "seat " << seat;
    }
}

// The chat history opens from its label or the toolbar as on the framed table across the
// picture, down from the window's top; Alt then C counts from the screen's corner as though the
// table lay there, which it does in each of these layouts but one (below a top panel).
TEST_P(WindowsOverTheTable, TheChatHistoryStandsOverThePictureAsOnTheFramedTable) {
    const float k = GetParam().scale;
    const bool small = k < 1.0f;
    const float share = small ? 0.27f : 0.3f;
    const float acrossFramed = (share * 15600 - kFramedInset);
    chat::ToggleChatHistory(c());
    auto& talk = *c().Talk;
    ASSERT_TRUE(talk.visible());
    EXPECT_NEAR(acrossThePicture(talk), acrossFramed, 0.5f)
        << "the chat history stands " << (acrossThePicture(talk) - acrossFramed) / kTwips
        << " pixels across from its place on the framed table";
    const float down = small ? 0.6f * table().height() : table().top() + 0.66f * table().height();
    EXPECT_FLOAT_EQ(talk.top(), down);

    chat::ToggleChatHistory(c());
    ASSERT_FALSE(talk.visible());
    chat::ShowChatHistoryByKeys(c());
    EXPECT_NEAR(acrossThePicture(talk) + table().left() / k, 0.3f * 15600 - kFramedInset, 0.5f)
        << "Alt then C";
    EXPECT_FLOAT_EQ(talk.top(), 0.66f * table().height());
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

}  // namespace
}  // namespace windows_over_the_table_test
