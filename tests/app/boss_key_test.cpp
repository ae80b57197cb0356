// The boss key takes the table away at once and the player brings it back as the desktop does,
// again and again: 隐藏 on the toolbar (the first on a fresh client) and F1, each after a click
// on the bare felt. Every press takes the table and the hall off the screen within a moment and
// they stay away; every restore brings the table back over the desktop's panels with the keys;
// no window the game keeps hidden (the illegal-play notice that 隐藏 loads to read) is ever
// mapped. A table that came up full-screen comes back full-screen. Under i3, which minimises
// nothing, the table goes to the scratchpad and comes back with i3's own key for it, or as a
// taskbar activates it (i3 shows a window from the scratchpad when asked to activate it).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "table_desktop.h"
#include "x_screen.h"

namespace app_test {
namespace {

using Kind = support::DesktopWindowManager::Kind;
using namespace std::chrono_literals;

// The caption of the notice the game keeps hidden but for an illegal play.
const QString kIllegalPlayCaption = QStringLiteral("出牌非法");

// How the person brings the table back.
enum class Restore {
    // The table's entry in a taskbar, a pager or GNOME's overview.
    TaskList,
    // i3's key that shows the scratchpad (Alt and minus in the configuration Debian ships).
    Scratchpad,
};

// How the person presses the boss key.
enum class Press {
    // 隐藏 and F1 by turns, 隐藏 first.
    ToolbarAndKey,
    // F1 sent to the table by another program each time.
    KeySentByAnotherProgram,
};

struct Desktop {
    const char* name;
    Kind manager;
    support::ScreenSize size;
    Restore restore;
    // The stand-in hall minimises itself as the client asks, which a manager that minimises
    // nothing leaves on the screen.
    bool hallGoes = true;
    Press press = Press::ToolbarAndKey;
};

class BossKey : public TableDesktop, public ::testing::WithParamInterface<Desktop> {
  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().manager; }
    support::ScreenSize screenSize() const override { return GetParam().size; }

    // Each shown window of the client, by its caption.
    std::string shownWindows() const {
        std::string names;
        for (const auto& kept : screen->windowsOf(hall.clientPid)) {
            if (kept.shown) names += " \"" + kept.caption.toStdString() + "\"";
        }
        return names.empty() ? " none" : names;
    }
    // Whether the notice the game keeps hidden is mapped (drawn or not: it takes the clicks).
    bool hiddenNoticeMapped() const {
        for (const auto& kept : screen->windowsOf(hall.clientPid)) {
            if (kept.caption == kIllegalPlayCaption && kept.shown) return true;
        }
        return false;
    }
    bool hallShown() const { return window(kHallCaption) != 0; }
    // Whether the window manager keeps the table in its full-screen state.
    bool tableFullScreen() const {
        const auto states = screen->statesOf(tableWindow);
        return std::count(states.begin(), states.end(), "_NET_WM_STATE_FULLSCREEN") > 0;
    }

    void press(int count) {
        const bool sent = GetParam().press == Press::KeySentByAnotherProgram;
        const bool toolbar = !sent && count % 2 == 0;
        SCOPED_TRACE(std::string("press ") + std::to_string(count + 1) +
                     (toolbar ? " (隐藏)"
                      : sent  ? " (F1 sent)"
                              : " (F1)"));
        // The bare felt first, as the person clicks there before the key (another program
        // sends its key without).
        if (!sent) {
            screenClick(kEmptyTable);
            ASSERT_TRUE(waitUntil([&] { return screen->keysHolder() == tableWindow; }))
                << "the click on the felt did not give the table the keys";
        }
        if (toolbar) {
            screenClick(kToolbarHide);
        } else if (sent) {
            screen->sendKey(tableWindow, XK_F1);
        } else {
            screen->pressKeys({XK_F1});
        }
        const bool hallGoes = GetParam().hallGoes;
        EXPECT_TRUE(waitUntil([&] { return table() == 0 && (!hallGoes || !hallShown()); }, 1500ms))
            << "the table or the hall still shows 1.5 s after; shown:" << shownWindows();
        EXPECT_FALSE(waitUntil([&] { return table() != 0 || (hallGoes && hallShown()); }, 1500ms))
            << "the table or the hall came back by itself; shown:" << shownWindows();
        EXPECT_EQ(shownWindows(), " none") << "windows of the game show without the table";
    }

    // How often the client has asked the hall to minimise itself: the table's restore does, as
    // it ends the boss key's playing on by itself.
    int hallMinimises() const {
        return int(hall.output.count(QStringLiteral("received system command: minimise")));
    }

    void restore(int count) {
        SCOPED_TRACE("restore " + std::to_string(count + 1));
        const int minimisesBefore = hallMinimises();
        if (GetParam().restore == Restore::Scratchpad) {
            screen->pressKeys({XK_Alt_L, XK_minus});
        } else {
            screen->activate(tableWindow);
        }
        ASSERT_TRUE(waitUntil([&] { return table() != 0; })) << "the table did not come back";
        screen->park();
        EXPECT_TRUE(waitUntil([&] { return screen->keysHolder() == tableWindow; }))
            << "the restored table does not have the keys";
        EXPECT_TRUE(waitUntil([&] { return hallMinimises() > minimisesBefore; }))
            << "the game did not hear of the restore: it plays on by itself";
        if (!strips.empty() && fillsTheScreen) {
            EXPECT_TRUE(waitUntil([&] { return stripsChanged(desktop, strips) > 0.5; }))
                << "a panel shows over the restored table";
        }
        // Down again a moment later, the table was taken for still minimised.
        EXPECT_FALSE(waitUntil([&] { return table() == 0; }, 1500ms))
            << "the restored table went down again";
        if (cameUpFullScreen) {
            EXPECT_TRUE(waitUntil([&] { return tableFullScreen(); }))
                << "the restored table is not full-screen";
        }
        EXPECT_FALSE(hiddenNoticeMapped()) << "the hidden notice is mapped over the table";
    }

    unsigned long tableWindow = 0;
    std::vector<QRect> strips;
    QImage desktop;
    bool fillsTheScreen = false;
    bool cameUpFullScreen = false;
};

TEST_P(BossKey, TakesTheTableAwayEveryTimeAndTheRestoreBringsItBack) {
    strips = panelStrips();
    desktop = screen->settledGrab();
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    tableWindow = table();
    fillsTheScreen = screen->placeOf(tableWindow).value_or(QRect()).size() == screen->size();
    // A borderless table its monitor's size takes the full-screen state as it comes up.
    cameUpFullScreen = fillsTheScreen && waitUntil([&] { return tableFullScreen(); }, 3s);
    for (int count = 0; count < 6; ++count) {
        ASSERT_NO_FATAL_FAILURE(press(count));
        ASSERT_NO_FATAL_FAILURE(restore(count));
        if (HasFailure()) break;
    }
    saveScreen("boss-key-" + std::string(GetParam().name) + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, BossKey,
    ::testing::Values(
        Desktop{"openbox_tint2_1024x768", Kind::OpenboxTint2, {1024, 768}, Restore::TaskList},
        Desktop{"openbox_tint2_1366x768", Kind::OpenboxTint2, {1366, 768}, Restore::TaskList},
        Desktop{"openbox_tint2_1920x1080", Kind::OpenboxTint2, {1920, 1080}, Restore::TaskList},
        Desktop{"lxde_1366x768", Kind::Lxde, {1366, 768}, Restore::TaskList},
        Desktop{"xfce_shipped_1366x768", Kind::XfceAsShipped, {1366, 768}, Restore::TaskList},
        Desktop{"xfce_1920x1080", Kind::XfceBottomPanel, {1920, 1080}, Restore::TaskList},
        Desktop{"mate_1366x768", Kind::Mate, {1366, 768}, Restore::TaskList},
        Desktop{"mate_1920x1080", Kind::Mate, {1920, 1080}, Restore::TaskList},
        Desktop{"gnome_shell_1366x768", Kind::GnomeShell, {1366, 768}, Restore::TaskList},
        Desktop{"kwin_1366x768", Kind::KWin, {1366, 768}, Restore::TaskList},
        Desktop{"i3bar_1024x768", Kind::I3AsShipped, {1024, 768}, Restore::Scratchpad, false},
        Desktop{"i3bar_1920x1080", Kind::I3AsShipped, {1920, 1080}, Restore::Scratchpad, false},
        Desktop{"i3bar_1024x768_BroughtBackFromTaskbar",
                Kind::I3AsShipped,
                {1024, 768},
                Restore::TaskList,
                false},
        Desktop{"openbox_1024x768_F1SentByAnotherProgram",
                Kind::Openbox,
                {1024, 768},
                Restore::TaskList,
                true,
                Press::KeySentByAnotherProgram}),
    [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
