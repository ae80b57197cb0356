// A see-through window without a compositing manager blends itself over our windows beneath it
// and stays opaque over another program's window between: the stacking it goes by is followed
// from the X server's events, so it must keep up as the other program's window maps, moves,
// restacks, unmaps and goes, and a drawing once it is known asks the server nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/form_view.h"
#include "platform/forms/layered_windows.h"
#include "support/forms_on_x_screen.h"
#include "support/paint_counter.h"
#include "support/scoped_environment.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;
using support::PaintCounter;

constexpr forms::OleColor kGreen = 0x00FF00;
const QRect kTable(100, 100, 400, 300);
const QRect kSheet(150, 150, 200, 150);
// Where the other program's window lies when it lies under the sheet, and a point of the sheet
// (screen pixels) over it.
const QRect kOtherUnder(160, 160, 60, 60);
const QPoint kWatched(180, 180);

class SeeThroughStacking : public OnAnXScreen<> {
  protected:
    void SetUp() override {
        OnAnXScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        table = &screen->forms().create<PlainWindow>(kTable, kGreen);
        forms::attachView(*table);
        table->show();
        sheet = &screen->forms().create<PlainWindow>(kSheet, forms::kWhite);
        forms::attachView(*sheet);
        sheet->setAlpha(128);
        sheet->show();
        ASSERT_TRUE(FormsOnXScreen::waitUntil([&] {
            return screen->viewable(FormsOnXScreen::windowOf(*table)) &&
                   screen->viewable(FormsOnXScreen::windowOf(*sheet));
        }));
    }

    // Whether the sheet draws the watched point blended over the table (else opaque white).
    bool blendedAtWatched() {
        const QImage drawn = FormsOnXScreen::viewOf(*sheet)->grab().toImage();
        return qRed(drawn.pixel(kWatched - kSheet.topLeft())) < 200;
    }

    // The sheet comes to draw the watched point blended (or not) once the events are in.
    ::testing::AssertionResult drawsWatched(bool blended) {
        if (FormsOnXScreen::waitUntil([&] { return blendedAtWatched() == blended; })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the sheet draws the point " << (blended ? "opaque" : "blended");
    }

    void configure(xcb_window_t window, std::uint16_t mask, std::array<std::uint32_t, 2> values) {
        xcb_configure_window(screen->raw(), window, mask, values.data());
        screen->sync();
    }

    PlainWindow* table = nullptr;
    PlainWindow* sheet = nullptr;
};

TEST_F(SeeThroughStacking, FollowsAnotherProgramsWindowBeneath) {
    ASSERT_TRUE(drawsWatched(true)) << "before the other window exists";
    const xcb_window_t other = screen->otherWindow(kOtherUnder, 0x0000FF);
    const xcb_window_t sheetWindow = FormsOnXScreen::windowOf(*sheet);
    const xcb_window_t tableWindow = FormsOnXScreen::windowOf(*table);
    const auto sibling = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;

    configure(other, sibling, {sheetWindow, XCB_STACK_MODE_BELOW});
    xcb_map_window(screen->raw(), other);
    screen->sync();
    EXPECT_TRUE(drawsWatched(false)) << "mapped between the table and the sheet";

    configure(other, XCB_CONFIG_WINDOW_X, {600, 0});
    EXPECT_TRUE(drawsWatched(true)) << "moved away";
    configure(other, XCB_CONFIG_WINDOW_X, {std::uint32_t(kOtherUnder.x()), 0});
    EXPECT_TRUE(drawsWatched(false)) << "moved back";

    configure(other, sibling, {tableWindow, XCB_STACK_MODE_BELOW});
    EXPECT_TRUE(drawsWatched(true)) << "restacked beneath the table";
    configure(other, sibling, {sheetWindow, XCB_STACK_MODE_BELOW});
    EXPECT_TRUE(drawsWatched(false)) << "restacked between again";

    xcb_unmap_window(screen->raw(), other);
    screen->sync();
    EXPECT_TRUE(drawsWatched(true)) << "unmapped";
    xcb_map_window(screen->raw(), other);
    screen->sync();
    EXPECT_TRUE(drawsWatched(false)) << "mapped again";

    xcb_destroy_window(screen->raw(), other);
    screen->sync();
    EXPECT_TRUE(drawsWatched(true)) << "destroyed";
}

TEST_F(SeeThroughStacking, DrawingOnceTheStackingIsKnownAsksTheServerNothing) {
    ASSERT_TRUE(drawsWatched(true));
    FormsOnXScreen::settle();
    const auto before = forms::WindowOnScreen::stackingAnswers();
    FormsOnXScreen::viewOf(*table)->repaint();
    FormsOnXScreen::viewOf(*sheet)->repaint();
    EXPECT_EQ(forms::WindowOnScreen::stackingAnswers(), before);
}

// Whether the screen shows the sheet blended over the table at a point (else opaque white).
bool BlendedOnScreen(std::uint32_t pixel) {
    return (pixel >> 16 & 0xFF) < 200;
}

// The other program's window beneath the sheet changes; the screen, not the sheet's own drawing,
// must come to show it: where the window went the sheet is opaque, where it left the table shows
// through again. No exposure reaches the sheet for a change beneath it, so only the sheet's own
// repaint brings this to the screen.
struct ChangeBeneath {
    std::string name;
    std::uint16_t mask;
    std::array<std::uint32_t, 2> values;  // the configure's values for `mask`, in its order
    bool relativeToTable;                 // the first value is the table's window (a sibling)
    bool blendedWhereItWas;
    QPoint newlyCovered;  // a point of the sheet (screen pixels) the window covers afterwards,
                          // or (0, 0)
};

void PrintTo(const ChangeBeneath& change, std::ostream* out) {
    *out << change.name;
}

class SeeThroughOnScreen : public SeeThroughStacking,
                           public ::testing::WithParamInterface<ChangeBeneath> {};

TEST_P(SeeThroughOnScreen, TheScreenShowsTheChange) {
    const ChangeBeneath& change = GetParam();
    const xcb_window_t other = screen->otherWindow(kOtherUnder, 0x0000FF);
    const std::array<std::uint32_t, 2> below{FormsOnXScreen::windowOf(*sheet),
                                             XCB_STACK_MODE_BELOW};
    configure(other, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, below);
    xcb_map_window(screen->raw(), other);
    screen->sync();
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] {
        return !BlendedOnScreen(screen->screenPixel(kWatched));
    })) << "the sheet is not opaque over the other window before the change";
    FormsOnXScreen::settle();

    std::array<std::uint32_t, 2> values = change.values;
    if (change.relativeToTable) values[0] = FormsOnXScreen::windowOf(*table);
    configure(other, change.mask, values);
    EXPECT_TRUE(FormsOnXScreen::waitUntil([&] {
        return BlendedOnScreen(screen->screenPixel(kWatched)) == change.blendedWhereItWas;
    })) << "where the window was, the screen shows the sheet "
        << (change.blendedWhereItWas ? "opaque" : "blended");
    if (!change.newlyCovered.isNull()) {
        EXPECT_TRUE(FormsOnXScreen::waitUntil([&] {
            return !BlendedOnScreen(screen->screenPixel(change.newlyCovered));
        })) << "where the window went, the screen shows the table through the sheet";
    }
    xcb_destroy_window(screen->raw(), other);
    screen->sync();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SeeThroughOnScreen,
    ::testing::Values(ChangeBeneath{"MovedWithinTheSheet",
                                    XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                                    {260, 220},
                                    false,
                                    true,
                                    QPoint(280, 240)},
                      ChangeBeneath{"WidenedWithinTheSheet",
                                    XCB_CONFIG_WINDOW_WIDTH,
                                    {150, 0},
                                    false,
                                    false,
                                    QPoint(290, 180)},
                      ChangeBeneath{"RestackedBeneathTheTable",
                                    XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                                    {0, XCB_STACK_MODE_BELOW},
                                    true,
                                    true,
                                    QPoint()}),
    [](const ::testing::TestParamInfo<ChangeBeneath>& info) { return info.param.name; });

// Changes of other programs' windows that show nothing new beneath the sheet: it draws nothing
// again for them, and its next drawing climbs no tree. Each is followed by a change that shows
// something new beneath it, a sign that the changes before were heard: the sheet draws that
// part again and no more.
struct NothingNewBeneath {
    std::string name;
    std::function<void(FormsOnXScreen&, xcb_window_t sheet)> change;
    std::uint64_t answers;  // the questions the change may cost (the class of a new window)
};

void PrintTo(const NothingNewBeneath& change, std::ostream* out) {
    *out << change.name;
}

class SeeThroughUnchanged : public SeeThroughStacking,
                            public ::testing::WithParamInterface<NothingNewBeneath> {};

TEST_P(SeeThroughUnchanged, RepaintsNothingAndClimbsNothing) {
    // The sign: a window beneath the sheet, outside it, comes under it.
    const xcb_window_t sign = screen->otherWindow(QRect(600, 500, 60, 60), 0x0000FF);
    configure(sign, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
              {FormsOnXScreen::windowOf(*sheet), XCB_STACK_MODE_BELOW});
    xcb_map_window(screen->raw(), sign);
    screen->sync();
    ASSERT_TRUE(drawsWatched(true));
    PaintCounter counter;
    FormsOnXScreen::viewOf(*sheet)->installEventFilter(&counter);
    // The setup's last paint: one more window comes beneath the sheet, heard after everything
    // before it, and the sheet draws that part again. What it draws from then on is the change's.
    const QRect beaconPlace(310, 260, 20, 20);
    const xcb_window_t beacon = screen->otherWindow(beaconPlace, 0x0000FF);
    configure(beacon, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
              {FormsOnXScreen::windowOf(*sheet), XCB_STACK_MODE_BELOW});
    xcb_map_window(screen->raw(), beacon);
    screen->sync();
    const QRegion beaconArea = QRegion(beaconPlace).translated(-kSheet.topLeft());
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return (beaconArea - counter.painted).isEmpty(); }))
        << "the sheet did not draw again where the setup's last window came beneath it";
    counter.paints = 0;
    counter.painted = QRegion();
    const auto answers = forms::WindowOnScreen::stackingAnswers();

    GetParam().change(*screen, FormsOnXScreen::windowOf(*sheet));
    configure(sign, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
              {std::uint32_t(kOtherUnder.x()), std::uint32_t(kOtherUnder.y())});
    const QRegion signArea = QRegion(kOtherUnder).translated(-kSheet.topLeft());
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return (signArea - counter.painted).isEmpty(); }))
        << "the sheet did not draw again where a window came beneath it";
    EXPECT_TRUE((counter.painted - signArea).isEmpty())
        << "the sheet drew again " << (counter.painted - signArea).boundingRect().width() << "x"
        << (counter.painted - signArea).boundingRect().height() << " more";
    EXPECT_LE(forms::WindowOnScreen::stackingAnswers() - answers, GetParam().answers);
}

// A plain window of another program away from our windows, mapped.
xcb_window_t MappedElsewhere(FormsOnXScreen& screen) {
    const xcb_window_t window = screen.otherWindow(QRect(600, 500, 60, 60), 0x0000FF);
    xcb_map_window(screen.raw(), window);
    return window;
}

// A plain window of another program over the sheet, mapped on top.
xcb_window_t MappedOverTheSheet(FormsOnXScreen& screen) {
    const xcb_window_t window = screen.otherWindow(QRect(280, 200, 40, 40), 0xFF0000);
    xcb_map_window(screen.raw(), window);
    return window;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SeeThroughUnchanged,
    ::testing::Values(
        NothingNewBeneath{"AWindowMovingAwayFromTheSheet",
                          [](FormsOnXScreen& screen, xcb_window_t) {
                              const xcb_window_t other = MappedElsewhere(screen);
                              // Over the table beside the sheet, then off both.
                              for (const std::uint32_t x : {420U, 440U, 460U, 600U, 700U}) {
                                  const std::array<std::uint32_t, 2> place{x, 300};
                                  xcb_configure_window(screen.raw(), other,
                                                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                                                       place.data());
                              }
                              screen.sync();
                          },
                          1},
        NothingNewBeneath{"AWindowElsewhereGoneThenOneOverTheSheet",
                          [](FormsOnXScreen& screen, xcb_window_t) {
                              xcb_destroy_window(screen.raw(), MappedElsewhere(screen));
                              MappedOverTheSheet(screen);
                              screen.sync();
                          },
                          2},
        NothingNewBeneath{"AWindowElsewhereReparentedThenOneOverTheSheet",
                          [](FormsOnXScreen& screen, xcb_window_t) {
                              const xcb_window_t frame =
                                  screen.otherWindow(QRect(600, 500, 60, 60), 0x0000FF);
                              const xcb_window_t other =
                                  screen.otherWindow(QRect(700, 500, 20, 20), 0x0000FF);
                              xcb_reparent_window(screen.raw(), other, frame, 0, 0);
                              MappedOverTheSheet(screen);
                              screen.sync();
                          },
                          1},
        NothingNewBeneath{
            "AnInputOnlyWindowBeneathTheSheet",
            [](FormsOnXScreen& screen, xcb_window_t sheet) {
                const xcb_window_t window = xcb_generate_id(screen.raw());
                const std::uint32_t overrideRedirect = 1;
                xcb_create_window(screen.raw(), 0, window, screen.root(), 280, 200, 40, 40, 0,
                                  XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                                  XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
                const std::array<std::uint32_t, 2> below{sheet, XCB_STACK_MODE_BELOW};
                xcb_configure_window(screen.raw(), window,
                                     XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                                     below.data());
                xcb_map_window(screen.raw(), window);
                xcb_unmap_window(screen.raw(), window);
                xcb_map_window(screen.raw(), window);
                screen.sync();
            },
            1}),
    [](const ::testing::TestParamInfo<NothingNewBeneath>& info) { return info.param.name; });

// On a scaled screen the toolkit's buffer of a window's drawing holds more pixels than the window
// has: it is read in place all the same, not drawn again for each blend.
class SeeThroughScaled : public SeeThroughStacking {
  protected:
    void SetUp() override {
        environment.set("QT_SCALE_FACTOR", "2");
        SeeThroughStacking::SetUp();
    }

    support::ScopedEnvironment environment;
};

TEST_F(SeeThroughScaled, ReadsTheWindowBeneathWhereItLastDrew) {
    ASSERT_TRUE(drawsWatched(true));
    FormsOnXScreen::settle();
    ASSERT_EQ(FormsOnXScreen::viewOf(*sheet)->devicePixelRatio(), 2.0);
    const auto before = forms::WindowOnScreen::drawingsDrawnAfresh();
    FormsOnXScreen::viewOf(*sheet)->repaint();
    EXPECT_EQ(forms::WindowOnScreen::drawingsDrawnAfresh(), before);
    EXPECT_TRUE(blendedAtWatched());
}

TEST_F(SeeThroughStacking, TheScreenIsFollowedOnlyWhileAWindowIsSeeThrough) {
    EXPECT_TRUE(forms::WindowOnScreen::followingScreen()) << "with the sheet see-through";
    sheet->clearAlpha();
    EXPECT_FALSE(forms::WindowOnScreen::followingScreen()) << "with the sheet opaque";
    sheet->setAlpha(128);
    EXPECT_TRUE(forms::WindowOnScreen::followingScreen()) << "see-through again";
    sheet->hide();
    EXPECT_FALSE(forms::WindowOnScreen::followingScreen()) << "with the sheet hidden";
    // Unheard while nothing is followed: another program's window comes between the table and
    // the sheet.
    const xcb_window_t other = screen->otherWindow(kOtherUnder, 0x0000FF);
    configure(other, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
              {FormsOnXScreen::windowOf(*sheet), XCB_STACK_MODE_BELOW});
    xcb_map_window(screen->raw(), other);
    screen->sync();
    sheet->show();
    ASSERT_TRUE(FormsOnXScreen::waitUntil([&] { return forms::WindowOnScreen::followingScreen(); }))
        << "shown again";
    EXPECT_TRUE(drawsWatched(false)) << "the window that came meanwhile is not beneath the sheet";
    xcb_destroy_window(screen->raw(), other);
    screen->sync();
}

}  // namespace
}  // namespace forms_x11_test
