// Under i3 as Debian ships it, on screens where the framed table floats beside i3bar, each
// window the game brings up over the table stands where the game puts it and above the table:
// within half a second of its map, and still five seconds on (i3 maps a window that comes up
// without the keys beneath the others, and brings that order back at each later change of its
// own, the hall's restore at a table's closing among them). One client lives them all, one after
// the other, on the screen the person sees.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game_windows_over_table.h"
#include "table_desktop.h"
#include "x_screen.h"

namespace app_test {
namespace {

using Kind = support::DesktopWindowManager::Kind;

struct FloatingTable {
    const char* name;
    support::ScreenSize size;
};

void PrintTo(const FloatingTable& desktop, std::ostream* out) {
    *out << desktop.name;
}

class GameWindowsUnderI3 : public SeatedTableDesktop,
                           public ::testing::WithParamInterface<FloatingTable> {
  protected:
    WindowManagerKind windowManagerKind() const override { return Kind::I3AsShipped; }
    support::ScreenSize screenSize() const override { return GetParam().size; }

    DesktopLook look() {
        return {[this](unsigned long shown) { return screen->mappedByWindowManager(shown); },
                [this](unsigned long shown) { return aboveTheTable(shown); },
                [this] { return screen->grabScreen(); },
                [this](const QImage& shot, const std::string& window) {
                    KeepShot(shot, "in-place-" + std::string(GetParam().name) + "-" + window);
                }};
    }
};

TEST_P(GameWindowsUnderI3, EachStandsWhereTheGamePutsItAboveTheTable) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    screen->park();
    ExpectEachInPlaceAboveTheTable(seated(), look());
}

// The notice of a connection given up comes after a minute of attempts: a case of its own, which
// runs beside the others.
TEST_P(GameWindowsUnderI3, TheGiveUpNoticeStandsWhereTheGamePutsItAboveTheTable) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    screen->park();
    const SeatedTable table = seated();
    DesktopLook desktop = look();
    // The client sends the table away as it gives up: to i3's scratchpad, which minimises
    // nothing. The notice then stands over the hall alone.
    desktop.aboveTheTable = [this](unsigned long shown) {
        return this->table() == 0 || aboveTheTable(shown);
    };
    TableBefore before;
    ASSERT_NO_FATAL_FAILURE(SeeTheTable(table, desktop, before));
    ExpectInPlaceAboveTheTable(GiveUpNotice(table), table, desktop, before);
}

INSTANTIATE_TEST_SUITE_P(Desktops, GameWindowsUnderI3,
                         ::testing::Values(FloatingTable{"i3bar_1280x1024", {1280, 1024}},
                                           FloatingTable{"i3bar_1920x1080", {1920, 1080}}),
                         [](const ::testing::TestParamInfo<FloatingTable>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace app_test
