// The four zoom windows: opened, placed and closed by their pane's zoom button; their three size
// steps with backgrounds, display pane and buttons, and where each step puts the window; the
// drag by the window's body; hiding and re-opening. At both scales.
#include "video/zoom_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <filesystem>
#include <string>
#include <tuple>

#include "table/table_fixture.h"
#include "video/zoom_windows.h"

namespace video_test {
namespace {

using table_test::LoadedTable;
using table_test::Screen;
using video::ZoomStep;
using video::ZoomWindow;

// Suffix that tells the two scales apart in parameterised test names.
std::string ZoomScaleName(Screen screen) {
    return screen == Screen::Small800 ? "Reduced" : "Full";
}

// Same units as the forms' left, top, width and height.
struct Rect {
    float left, top, width, height;
};

// The table the windows stand around: the framed window around the table picture (the framed
// window itself; around the reduced table, which is its window, a frame at its scale).
Rect TableRect(client::MainForm& table, float sx) {
    // Widens Pic1 by 120 design units on each side, 300 above and 120 below (420 in all): at sx 1
    // a Pic1 at (600, 900) of 12000 × 9000 gives (form left + 480, form top + 600, 12240, 9420).
    const float side = 120 * sx;
    const float caption = 300 * sx;
    return {table.left() + table.Pic1.left() - side, table.top() + table.Pic1.top() - caption,
            table.Pic1.width() + 2 * side, table.Pic1.height() + 420 * sx};
}

// Where the zoom button puts pane p's window: around the table's centre by these fractions.
constexpr std::array<std::array<float, 2>, 4> kOpenAcrossDown{
    {{-0.2f, 0.2f}, {-0.25f, -0.2f}, {0.0f, -0.2f}, {0.25f, -0.2f}}};

// Centres a w × h window in t, then shifts it by the pane's fractions of t's size; for pane 1 with
// t 12240 wide that is 3060 to the left.
QPointF OpenPlace(int pane, const Rect& t, float w, float h) {
    const auto [across, down] = kOpenAcrossDown[std::size_t(pane)];
    return {(t.width - w) / 2 + t.left + across * t.width,
            (t.height - h) / 2 + t.top + down * t.height};
}

// Wraps a loaded table with helpers; zoomButton clicks ImCmd 4 × pane + 1, the second button of
// that pane's group of four.
class ZoomTable {
  public:
    explicit ZoomTable(Screen screen) : table(screen) {}
    LoadedTable table;
    client::MainForm& form() { return table.form(); }
    client::Client& c() { return *table.c; }
    // Null while the pane's window is not loaded; tests call get() on the window holder where they
    // want it created.
    ZoomWindow* window(int pane) { return video::ZoomWindowOf(c(), pane).ifLoaded(); }
    void zoomButton(int pane) { form().ImCmd_Click(4 * pane + 1); }
    float sx() { return table.s().g_fScaleX; }
    float sy() { return table.s().g_fScaleY; }
};

// --- Opening and closing by the pane's zoom button -------------------------------------------

class ZoomButton : public ::testing::TestWithParam<std::tuple<int, Screen>> {};

// The first click makes a topmost window at the middle step, 4140 × 3225 design units, placed by
// OpenPlace, and starts Timer_Zoom at 100 ms; the second unloads it; the third opens it again
// against the table's new place.
TEST_P(ZoomButton, OpensTopmostAtTheMiddleStepPlacedAroundTheTableAndClosesByTurns) {
    const auto [pane, screen] = GetParam();
    ZoomTable z(screen);
    // The timer is stopped first so that its being enabled afterwards shows the click started it.
    z.form().Timer_Zoom.setEnabled(false);
    z.zoomButton(pane);
    ZoomWindow* w = z.window(pane);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->visible());
    EXPECT_TRUE(w->topmost());
    EXPECT_EQ(w->m_nPane, pane);
    EXPECT_FLOAT_EQ(w->width(), 4140 * z.sx());
    EXPECT_FLOAT_EQ(w->height(), 3225 * z.sy());
    const QPointF place = OpenPlace(pane, TableRect(z.form(), z.sx()), w->width(), w->height());
    EXPECT_FLOAT_EQ(w->left(), float(place.x()));
    EXPECT_FLOAT_EQ(w->top(), float(place.y()));
    EXPECT_EQ(z.table.s().g_nZoomPane, pane);
    EXPECT_TRUE(z.form().Timer_Zoom.enabled());
    EXPECT_EQ(z.form().Timer_Zoom.interval(), 100);

    // 7 is no pane, so finding it still there shows closing does not write g_nZoomPane.
    z.table.s().g_nZoomPane = 7;
    z.zoomButton(pane);
    EXPECT_EQ(z.window(pane), nullptr) << "the second click unloads it";
    EXPECT_EQ(z.table.s().g_nZoomPane, 7) << "closing leaves the zoom pane alone";

    // The third click opens it anew, placed against where the table is now.
    z.form().move(z.form().left() + 1500, z.form().top() + 900);
    z.zoomButton(pane);
    w = z.window(pane);
    ASSERT_NE(w, nullptr);
    const QPointF moved = OpenPlace(pane, TableRect(z.form(), z.sx()), w->width(), w->height());
    EXPECT_FLOAT_EQ(w->left(), float(moved.x()));
    EXPECT_FLOAT_EQ(w->top(), float(moved.y()));
}

// Four panes at two scales make eight cases, named like "Pane2Reduced".
INSTANTIATE_TEST_SUITE_P(Panes, ZoomButton,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(Screen::Framed1280,
                                                              Screen::Small800)),
                         [](const auto& info) {
                             return "Pane" + std::to_string(std::get<0>(info.param)) +
                                    ZoomScaleName(std::get<1>(info.param));
                         });

// --- The three size steps ----------------------------------------------------------------------

struct StepLook {
    float width, height;                    // design twips
    float paneLeft, paneTop, paneW, paneH;  // design twips
    int background;                         // full layout; the reduced one adds 3
};
// The middle step is where a window starts; full-layout backgrounds 870, 871 and 872 become 873,
// 874 and 875 in the reduced layout.
const StepLook kSmall{2625, 2070, 110, 230, 2400, 1800, 870};
const StepLook kMiddle{4140, 3225, 150, 240, 3840, 2880, 871};
const StepLook kLarge{6510, 5115, 240, 480, 6000, 4500, 872};

// None checks the window as it stands, without a click.
enum class Press { None, Enlarge, Shrink };

// A walk through the steps: each press and the step the window is at afterwards (a press that
// changes nothing loads no picture).
struct WalkStep {
    const char* name;
    Press press;
    const StepLook* look;
    // Whether the press moves to another step, which loads the background, sets g_nZoomPane and
    // starts the zoom timer.
    bool changes;
};
// The walk presses past both ends, Small and Large, where the press must change nothing.
const WalkStep kWalk[] = {
    {"Loaded", Press::None, &kMiddle, false},
    {"ShrinkToSmall", Press::Shrink, &kSmall, true},
    {"ShrinkAtSmall", Press::Shrink, &kSmall, false},
    {"EnlargeToMiddle", Press::Enlarge, &kMiddle, true},
    {"EnlargeToLarge", Press::Enlarge, &kLarge, true},
    {"EnlargeAtLarge", Press::Enlarge, &kLarge, false},
    {"ShrinkToMiddle", Press::Shrink, &kMiddle, true},
    {"ShrinkToSmallAgain", Press::Shrink, &kSmall, true},
};

class ZoomSteps : public ::testing::TestWithParam<Screen> {};

TEST_P(ZoomSteps, EnlargeAndShrinkWalkTheThreeStepsWithTheirBackgroundsPanesAndButtons) {
    ZoomTable z(GetParam());
    const float sx = z.sx(), sy = z.sy();
    const int offset = GetParam() == Screen::Small800 ? 3 : 0;
    z.table.s().g_nResId = 0;
    // get() creates the window, and its middle background loads during that call, which is why
    // g_nResId was cleared just before.
    ZoomWindow& w = z.c().frm_Remote2.get();
    EXPECT_EQ(z.table.s().g_nResId, 871 + offset) << "the middle background at load";
    EXPECT_EQ(w.m_nBackIdOffset, offset);
    EXPECT_FALSE(w.visible()) << "creating never shows it";
    for (const WalkStep& step : kWalk) {
        SCOPED_TRACE(step.name);
        z.table.s().g_nResId = 0;
        // Like 7 above, 9 is no pane, so only a press that changes the step sets it, to 2 for this
        // window.
        z.table.s().g_nZoomPane = 9;
        z.form().Timer_Zoom.setEnabled(false);
        // ImgCmd 1 enlarges and 2 shrinks; ImgCmd 0 closes the window.
        if (step.press == Press::Enlarge) w.ImgCmd_Click(1);
        if (step.press == Press::Shrink) w.ImgCmd_Click(2);
        const StepLook& look = *step.look;
        EXPECT_FLOAT_EQ(w.width(), look.width * sx);
        EXPECT_FLOAT_EQ(w.height(), look.height * sy);
        EXPECT_FLOAT_EQ(w.vshow1->Left, look.paneLeft * sx);
        EXPECT_FLOAT_EQ(w.vshow1->Top, look.paneTop * sy);
        EXPECT_FLOAT_EQ(w.vshow1->Width, look.paneW * sx);
        EXPECT_FLOAT_EQ(w.vshow1->Height, look.paneH * sy);
        if (step.changes) {
            EXPECT_EQ(z.table.s().g_nResId, look.background + offset);
            EXPECT_EQ(z.table.s().g_nZoomPane, 2);
            EXPECT_TRUE(z.form().Timer_Zoom.enabled());
        } else {
            EXPECT_EQ(z.table.s().g_nResId, 0) << "no picture loaded";
            EXPECT_EQ(z.table.s().g_nZoomPane, 9);
            EXPECT_FALSE(z.form().Timer_Zoom.enabled());
        }
    }
}

// The buttons keep their proportion to the window: 150 x 160, 225 x 240, 337.5 x 360 design
// twips, in a row along the top edge from the close button leftwards.
TEST_P(ZoomSteps, ButtonsFollowTheStepAlongTheTopEdge) {
    // The formula below checks the layout as loaded; the middle step reached by presses is checked
    // against fixed lefts further down.
    ZoomTable z(GetParam());
    const float sx = z.sx(), sy = z.sy();
    ZoomWindow& w = z.c().frm_Local.get();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(w.ImgCmd[i].width(), 225 * sx);
        EXPECT_FLOAT_EQ(w.ImgCmd[i].height(), 240 * sy);
        EXPECT_FLOAT_EQ(w.ImgCmd[i].left(), w.width() - w.vshow1->Left - float(i + 1) * 225 * sx -
                                                float(i) * 112.5f * sx);
        EXPECT_FLOAT_EQ(w.ImgCmd[i].top(), 0);
    }
    w.ImgCmd_Click(2);  // small
    // A tolerance is used because the button size is derived from the window's, not set directly.
    EXPECT_NEAR(w.ImgCmd[0].width(), 150 * sx, 1e-3);
    EXPECT_NEAR(w.ImgCmd[0].height(), 160 * sy, 1e-3);
    // At the small step the row starts 80 design units from the right edge, with 60 between
    // buttons and 30 from the top.
    EXPECT_FLOAT_EQ(w.ImgCmd[0].left(), w.width() - w.ImgCmd[0].width() - 80 * sx);
    for (int i = 1; i < 3; ++i) {
        EXPECT_FLOAT_EQ(w.ImgCmd[i].left(), w.ImgCmd[i - 1].left() - w.ImgCmd[i].width() - 60 * sx);
        EXPECT_FLOAT_EQ(w.ImgCmd[i].top(), 30 * sy);
    }
    w.ImgCmd_Click(1);  // middle
    // Design lefts at the middle step, scaled by sx.
    const std::array<float, 3> lefts{3750, 3380, 3000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(w.ImgCmd[i].left(), lefts[std::size_t(i)] * sx);
        EXPECT_NEAR(w.ImgCmd[i].width(), 225 * sx, 1e-3);
        EXPECT_FLOAT_EQ(w.ImgCmd[i].top(), 0);
    }
    w.ImgCmd_Click(1);  // large
    EXPECT_NEAR(w.ImgCmd[0].width(), 337.5 * sx, 1e-3);
    EXPECT_NEAR(w.ImgCmd[0].height(), 360 * sy, 1e-3);
    EXPECT_FLOAT_EQ(w.ImgCmd[0].left(), w.width() - w.ImgCmd[0].width() - 150 * sx);
    EXPECT_FLOAT_EQ(w.ImgCmd[2].top(), 80 * sy);
}

// 4000 matches no step width at either scale (2625, 4140 or 6510 times sx), so neither press does
// anything and SizeStep finds no step.
TEST_P(ZoomSteps, AWindowWhoseWidthIsNoStepIgnoresEnlargeAndShrink) {
    ZoomTable z(GetParam());
    ZoomWindow& w = z.c().frm_Remote1.get();
    w.setWidth(4000);
    z.table.s().g_nResId = 0;
    w.ImgCmd_Click(1);
    w.ImgCmd_Click(2);
    EXPECT_FLOAT_EQ(w.width(), 4000);
    EXPECT_EQ(z.table.s().g_nResId, 0);
    EXPECT_EQ(w.SizeStep(), std::nullopt);
}

TEST_P(ZoomSteps, ABackgroundThatCannotBeWrittenKeepsTheOldOneWhileTheSizeChanges) {
    ZoomTable z(GetParam());
    ZoomWindow& w = z.c().frm_Remote3.get();
    // 873 is the reduced layout's small background, 870 plus the offset of 3.
    const int small = GetParam() == Screen::Small800 ? 873 : 870;
    // A folder where the temporary picture file would go: the extraction fails.
    std::filesystem::create_directories(z.table.harness.pictureFolder() /
                                        ("tmp" + std::to_string(small) + ".GIF"));
    const QImage before = w.picture().image();
    w.ImgCmd_Click(2);
    EXPECT_EQ(w.picture().image(), before);
    EXPECT_FLOAT_EQ(w.width(), 2625 * z.sx());
    EXPECT_EQ(w.SizeStep(), ZoomStep::Small);
}

INSTANTIATE_TEST_SUITE_P(Scales, ZoomSteps, ::testing::Values(Screen::Framed1280, Screen::Small800),
                         [](const auto& info) { return ZoomScaleName(info.param); });

// --- Where a size change puts the window --------------------------------------------------------

// To the small or middle step: around the centre by these fractions; to the large step: in a
// corner, 5 % of the table's width from a side and 7 % of its height from an end.
struct PlaceCase {
    int pane;
    float across, down;      // small and middle
    bool rightSide, bottom;  // large
};
// At the large step pane 0 goes to the bottom-left corner, pane 2 to the top-right and panes 1 and
// 3 to the top-left.
const PlaceCase kPlaces[] = {
    {0, -0.2f, 0.2f, false, true},
    {1, -0.2f, -0.2f, false, false},
    {2, 0.2f, -0.2f, true, false},
    {3, -0.2f, -0.2f, false, false},
};

class ZoomPlacement : public ::testing::TestWithParam<std::tuple<PlaceCase, Screen>> {};

// The table is dragged after the window opens, so each press must measure the table where it is
// now, not where it was at opening.
TEST_P(ZoomPlacement, EachStepPlacesTheWindowAgainstTheTablesCurrentPlace) {
    const auto& [k, screen] = GetParam();
    ZoomTable z(screen);
    z.zoomButton(k.pane);
    ZoomWindow& w = *z.window(k.pane);
    // The table has been dragged since the window opened.
    z.form().move(z.form().left() + 2250, z.form().top() + 1200);
    const Rect t = TableRect(z.form(), z.sx());

    w.ImgCmd_Click(2);  // small
    // With t 12240 wide, pane 2's 0.2 moves the window 2448 right of centre.
    EXPECT_FLOAT_EQ(w.left(), t.left + (t.width - w.width()) / 2 + k.across * t.width);
    EXPECT_FLOAT_EQ(w.top(), t.top + (t.height - w.height()) / 2 + k.down * t.height);
    w.ImgCmd_Click(1);  // middle
    EXPECT_FLOAT_EQ(w.left(), t.left + (t.width - w.width()) / 2 + k.across * t.width);
    EXPECT_FLOAT_EQ(w.top(), t.top + (t.height - w.height()) / 2 + k.down * t.height);
    w.ImgCmd_Click(1);  // large
    // For pane 2 at the large step the window's right edge sits 0.05 × t.width inside the table's
    // right edge.
    EXPECT_FLOAT_EQ(w.left(), k.rightSide ? t.left + t.width - w.width() - 0.05f * t.width
                                          : t.left + 0.05f * t.width);
    EXPECT_FLOAT_EQ(w.top(), k.bottom ? t.top + t.height - w.height() - 0.07f * t.height
                                      : t.top + 0.07f * t.height);
}

INSTANTIATE_TEST_SUITE_P(Panes, ZoomPlacement,
                         ::testing::Combine(::testing::ValuesIn(kPlaces),
                                            ::testing::Values(Screen::Framed1280,
                                                              Screen::Small800)),
                         [](const auto& info) {
                             return "Pane" + std::to_string(std::get<0>(info.param).pane) +
                                    ZoomScaleName(std::get<1>(info.param));
                         });

// --- Drag, close, hide and re-open -------------------------------------------------------------

struct DragCase {
    const char* name;
    // Mouse button passed to mouseDown, mouseMove and mouseUp: 1 is the left one, 2 the right.
    int button;
    bool onButton;  // the press lands on the close button instead of the background
    bool onPane;    // the press lands on the display pane
    // Whether the window should end 600 right and 300 down.
    bool moves;
};

class ZoomDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(ZoomDrag, OnlyTheLeftButtonOnTheBackgroundDragsTheWindow) {
    const DragCase& k = GetParam();
    ZoomTable z(Screen::Framed1280);
    z.zoomButton(0);
    ZoomWindow& w = *z.window(0);
    const float left = w.left(), top = w.top();
    // Press points are in pixels and the window in units 15 to a pixel, so height / 15 − 3 is
    // three pixels above the bottom edge, on the frame.
    QPointF at(3, w.height() / 15 - 3);  // the frame's bottom edge
    if (k.onButton) at = w.ImgCmd[0].rectInForm().center();
    if (k.onPane) {
        at = QPointF((w.vshow1->Left + w.vshow1->Width / 2) / 15,
                     (w.vshow1->Top + w.vshow1->Height / 2) / 15);
    }
    w.mouseDown(at, k.button);
    w.mouseMove(at + QPointF(40, 20), k.button);
    w.mouseUp(at + QPointF(40, 20), k.button);
    // The press on the close button is released 40 pixels away, which must not close the window.
    ASSERT_NE(z.window(0), nullptr) << "a press that leaves the button before release is no click";
    // 40 and 20 pixels times 15 give the 600 and 300 the window should move.
    EXPECT_FLOAT_EQ(w.left(), k.moves ? left + 600 : left);
    EXPECT_FLOAT_EQ(w.top(), k.moves ? top + 300 : top);
}

INSTANTIATE_TEST_SUITE_P(Presses, ZoomDrag,
                         ::testing::Values(DragCase{"LeftOnBackground", 1, false, false, true},
                                           DragCase{"RightOnBackground", 2, false, false, false},
                                           DragCase{"LeftOnCloseButton", 1, true, false, false},
                                           DragCase{"LeftOnDisplayPane", 1, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing with ImgCmd 0 unloads the window but leaves g_nZoomPane at 3 and the timer running;
// reopening starts at the middle step, 4140 at sx 1.
TEST(ZoomClose, TheCloseButtonUnloadsAndLeavesTheZoomPaneAndTimer) {
    ZoomTable z(Screen::Framed1280);
    z.zoomButton(3);
    z.window(3)->ImgCmd_Click(1);  // large: the zoom timer runs
    z.window(3)->ImgCmd_Click(0);
    EXPECT_EQ(z.window(3), nullptr);
    EXPECT_EQ(z.table.s().g_nZoomPane, 3);
    EXPECT_TRUE(z.form().Timer_Zoom.enabled());
    z.zoomButton(3);
    EXPECT_FLOAT_EQ(z.window(3)->width(), 4140) << "a new window starts at the middle step";
}

class ZoomReopen : public ::testing::TestWithParam<Screen> {};

// ImCmd 8, pane 2's first button, hides the zoom window without unloading it; the zoom button
// shows the same object at its large step, placed by the opening rule rather than in a corner.
TEST_P(ZoomReopen, AWindowHiddenByItsPanesCloseButtonReopensAtItsStepPlacedAnew) {
    ZoomTable z(GetParam());
    z.zoomButton(2);
    ZoomWindow& w = *z.window(2);
    w.ImgCmd_Click(1);        // large
    z.form().ImCmd_Click(8);  // the pane is closed: its zoom window hides
    ASSERT_EQ(z.window(2), &w);
    EXPECT_FALSE(w.visible());
    z.zoomButton(2);
    ASSERT_EQ(z.window(2), &w) << "shown, not created anew";
    EXPECT_TRUE(w.visible());
    EXPECT_FLOAT_EQ(w.width(), 6510 * z.sx());
    EXPECT_EQ(w.SizeStep(), ZoomStep::Large);
    const QPointF place = OpenPlace(2, TableRect(z.form(), z.sx()), w.width(), w.height());
    EXPECT_FLOAT_EQ(w.left(), float(place.x()));
    EXPECT_FLOAT_EQ(w.top(), float(place.y()));
    w.ImgCmd_Click(2);
    EXPECT_FLOAT_EQ(w.width(), 4140 * z.sx()) << "it still changes size";
}

INSTANTIATE_TEST_SUITE_P(Scales, ZoomReopen,
                         ::testing::Values(Screen::Framed1280, Screen::Small800),
                         [](const auto& info) { return ZoomScaleName(info.param); });

// Only the pressed window changes step, and g_nZoomPane follows whichever window last opened or
// changed size.
TEST(ZoomWindows, TwoWindowsChangeSizeApartAndTheZoomPaneNamesTheLastOne) {
    ZoomTable z(Screen::Small800);
    z.zoomButton(1);
    z.zoomButton(2);
    EXPECT_EQ(z.table.s().g_nZoomPane, 2);
    z.window(1)->ImgCmd_Click(2);
    EXPECT_EQ(z.table.s().g_nZoomPane, 1);
    EXPECT_EQ(z.window(1)->SizeStep(), ZoomStep::Small);
    EXPECT_EQ(z.window(2)->SizeStep(), ZoomStep::Middle);
}

// Minimising unloads visible windows 0 and 2, while hidden window 3 and never-shown window 1 stay
// loaded.
TEST(ZoomWindows, MinimisingTheTableUnloadsTheVisibleOnesOnly) {
    ZoomTable z(Screen::Framed1280);
    z.zoomButton(0);
    z.zoomButton(2);
    z.zoomButton(3);
    z.form().ImCmd_Click(12);  // pane 3 closed: its window hidden, still loaded
    z.c().frm_Remote1.get();   // created, never shown
    z.form().setWindowState(forms::WindowState::Minimized);
    EXPECT_EQ(z.window(0), nullptr);
    EXPECT_EQ(z.window(2), nullptr);
    EXPECT_NE(z.window(1), nullptr);
    EXPECT_NE(z.window(3), nullptr);
}

}  // namespace
}  // namespace video_test
