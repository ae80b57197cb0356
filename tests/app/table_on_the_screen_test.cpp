// The table window whole on the small screens players have, under each window manager: the
// table is its size at the screen's corner (within i3's border; the screen's size up to 1024 x
// 768, where the full-screen state alone would keep it whole; 1040 x 768 at 1366 x 768, where
// only its fixed size does), stays so through the seating's restore and a hand's start, and its
// start button (开始) lies inside it and starts a hand. KWin maximised the table, which declared
// no fixed size, and the restore at the seating had it unmaximise the table to two thirds of the
// screen, the start button outside; i3 tiled it beside the hall.
#include <gtest/gtest.h>

#include <QRect>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "local_table.h"
#include "person_at_local_table_test.h"
#include "stand_in_hall.h"
#include "x_screen.h"

namespace app_test {
namespace {

using Kind = support::DesktopWindowManager::Kind;

// The ready button (开始) on the full table picture, in its pixels; the reduced table (below
// 1024 x 768) shows the same at 800 / 1024.
const QPoint kReadyButton(748, 714);

struct Desktop {
    const char* name;
    Kind manager;
    support::ScreenSize size;
    // The table window's size there.
    QSize window;
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

std::string Describe(const std::optional<QRect>& place) {
    if (!place) return "nowhere";
    return std::to_string(place->x()) + "," + std::to_string(place->y()) + " " +
           std::to_string(place->width()) + "x" + std::to_string(place->height());
}

class TableOnASmallScreen : public PersonAtLocalTableTest,
                            public ::testing::WithParamInterface<Desktop> {
  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().manager; }
    support::ScreenSize screenSize() const override { return GetParam().size; }

    unsigned long table() const { return screen->findWindow(kTableCaption); }
    std::optional<QRect> tablePlace() const { return screen->placeOf(table()); }
    QRect wholeScreen() const { return QRect(0, 0, GetParam().size.width, GetParam().size.height); }
    // i3 keeps a floating window within its 2-pixel border, shifting it that much off the corner.
    bool liesAtTheCorner() const {
        constexpr int kBorder = 2;
        const auto place = tablePlace();
        return place && place->size() == GetParam().window && std::abs(place->x()) <= kBorder &&
               std::abs(place->y()) <= kBorder;
    }

    // The ready button on the screen, in the layout the screen's size gets.
    QPoint readyButton() const {
        const double scale = GetParam().size.width < 1024 ? 800.0 / 1024.0 : 1.0;
        const QPoint pane(GetParam().window.width() > 1024 ? 8 : 0, 0);
        return tablePlace().value_or(QRect()).topLeft() + pane +
               QPoint(int(kReadyButton.x() * scale), int(kReadyButton.y() * scale));
    }

    // Whether the server awaited an answer of the person since hand 1 started (the deal's first
    // batch is on the table then).
    bool awaitedSinceTheHandStarted() {
        bool started = false;
        for (const std::string& line : local.log.lines()) {
            started = started || line.find("hand 1 starts") != std::string::npos;
            if (started && line.find("awaits the person") != std::string::npos) return true;
        }
        return false;
    }

    void saveScreen(const std::string& name) {
        const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(screen->grabScreen().save(QString::fromStdString((shots / name).string())));
    }
};

TEST_P(TableOnASmallScreen, KeepsItsSizeAtTheCornerAndAHandStartsFromItsStartButton) {
    EXPECT_TRUE(local.waitUntil([&] { return liesAtTheCorner(); }))
        << "the table window lies at " << Describe(tablePlace()) << " on a "
        << GetParam().size.width << "x" << GetParam().size.height << " screen";
    ASSERT_TRUE(wholeScreen().contains(readyButton()))
        << "the start button lies off the screen, at " << readyButton().x() << ","
        << readyButton().y();
    // Each click is made anew until the server hears it: a click on a window that is still
    // coming up can be lost.
    ASSERT_TRUE(local.waitUntil([&] {
        if (local.log.has("the person answers: ready")) return true;
        screen->click(readyButton());
        return local.waitUntil([&] { return local.log.has("the person answers: ready"); },
                               std::chrono::seconds(5));
    })) << "the start button did not make the person ready";
    ASSERT_TRUE(local.waitUntil([&] { return local.log.has("hand 1 starts"); }))
        << "no hand started";
    // The deal's first batch restores the table to the front: it keeps its size.
    ASSERT_TRUE(local.waitUntil([&] { return awaitedSinceTheHandStarted(); }))
        << "the table did not wait for the person in the deal";
    EXPECT_TRUE(liesAtTheCorner())
        << "after the hand's start the table window lies at " << Describe(tablePlace());
    saveScreen(std::string("table-") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, TableOnASmallScreen,
    ::testing::Values(Desktop{"openbox_1024x768", Kind::Openbox, {1024, 768}, {1024, 768}},
                      Desktop{"mutter_1024x768", Kind::Mutter, {1024, 768}, {1024, 768}},
                      Desktop{"xfwm4_1024x768", Kind::Xfwm4, {1024, 768}, {1024, 768}},
                      Desktop{"kwin_1024x768", Kind::KWin, {1024, 768}, {1024, 768}},
                      Desktop{"kwin_800x600", Kind::KWin, {800, 600}, {800, 600}},
                      Desktop{"kwin_1366x768", Kind::KWin, {1366, 768}, {1040, 768}},
                      Desktop{"i3_1024x768", Kind::I3, {1024, 768}, {1024, 768}},
                      Desktop{"i3_800x600", Kind::I3, {800, 600}, {800, 600}}),
    [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
