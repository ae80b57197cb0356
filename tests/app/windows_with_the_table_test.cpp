// The game's windows stand by the table as a player lives a game: each comes up where the game
// puts it (its first frame on the screen already there, not at the screen's corner for a moment),
// and the windows open when the primary monitor changes go where the table goes.
#include <gtest/gtest.h>

#include <QStringList>
#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "first_frames.h"
#include "game_windows_over_table.h"
#include "table_desktop.h"
#include "x_screen.h"

namespace app_test {
namespace {

using Kind = support::DesktopWindowManager::Kind;

struct Desktop {
    const char* name;
    Kind manager;
    support::ScreenSize size;
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

class WindowsWithTheTable : public SeatedTableDesktop,
                            public ::testing::WithParamInterface<Desktop> {
  protected:
    WindowManagerKind windowManagerKind() const override { return GetParam().manager; }
    support::ScreenSize screenSize() const override { return GetParam().size; }

    QRect tablePlace() const { return screen->placeOf(table()).value_or(QRect()); }

    // Each open window's corner from the table picture's.
    std::map<QString, QPoint> fromThePicture(const std::vector<QString>& captions) const {
        std::map<QString, QPoint> offsets;
        for (const QString& caption : captions) {
            if (const auto place = screen->placeOf(window(caption))) {
                offsets[caption] = place->topLeft() - onTable({0, 0});
            }
        }
        return offsets;
    }

    // The primary monitor changes (`change`): the table moves, and each window keeps its place
    // by the table picture.
    void expectFollowAsTheMonitorChanges(const std::vector<QString>& captions,
                                         const QStringList& change, const std::string& what) {
        SCOPED_TRACE(what);
        const std::map<QString, QPoint> before = fromThePicture(captions);
        ASSERT_EQ(before.size(), captions.size()) << "a window is not open";
        const QRect tableBefore = tablePlace();
        ASSERT_NO_FATAL_FAILURE(xrandr(change));
        if (IsSkipped()) return;
        ASSERT_TRUE(waitUntil([&] { return tablePlace() != tableBefore; }))
            << "the table stayed where it was";
        std::map<QString, QPoint> after;
        waitUntil(
            [&] {
                after = fromThePicture(captions);
                return after == before;
            },
            std::chrono::seconds(10));
        for (const QString& caption : captions) {
            const auto now = after.find(caption);
            ASSERT_NE(now, after.end()) << caption.toStdString() << " went";
            const QPoint off = now->second - before.at(caption);
            EXPECT_LE(off.manhattanLength(), 2)
                << caption.toStdString() << " stands " << off.x() << "," << off.y()
                << " away from its place by the table picture (the table went from "
                << tableBefore.x() << "," << tableBefore.y() << " to " << tablePlace().x() << ","
                << tablePlace().y() << ")";
        }
    }
};

// The framed table dragged to the middle of the screen, 聊天 and 战绩 opened from the toolbar and
// the exit dialog from its exit button: the primary monitor becomes a 1366 x 768 one and back.
TEST_P(WindowsWithTheTable, GoWhereTheTableGoesAsThePrimaryMonitorChanges) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(dragTable({470, 150}));
    screen->park();
    const std::vector<QString> captions{kChatHistoryCaption, kScoreCaption, kExitCaption};
    const QPoint opens[] = {kToolbarChat, kToolbarScores, kToolbarExit};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        ASSERT_TRUE(waitUntil([&] {
            if (window(captions[i]) != 0) return true;
            screenClick(opens[i]);
            return waitUntil([&] { return window(captions[i]) != 0; }, std::chrono::seconds(3));
        })) << captions[i].toStdString()
            << " never came up";
    }
    screen->park();
    ASSERT_NO_FATAL_FAILURE(expectFollowAsTheMonitorChanges(
        captions, {"--setmonitor", "*SMALL", "1366/361x768/203+0+0", "screen"},
        "the monitor became 1366 x 768"));
    if (IsSkipped()) return;
    saveScreen(std::string("windows-with-the-table-") + GetParam().name + "-1366x768.png");
    ASSERT_NO_FATAL_FAILURE(expectFollowAsTheMonitorChanges(
        captions, {"--delmonitor", "SMALL"}, "the monitor became the whole screen again"));
    saveScreen(std::string("windows-with-the-table-") + GetParam().name + "-back.png");
}

// The player minimised the table, and the primary monitor becomes one the table fills, and back:
// the table stays down through each change, and comes back filling the monitor when restored
// there (the toolkit showed a minimised table it resized as the monitor changed).
TEST_P(WindowsWithTheTable, TheMinimisedTableStaysDownAsThePrimaryMonitorChanges) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    const unsigned long tableWindow = table();
    screen->minimise(tableWindow);
    ASSERT_TRUE(waitUntil([&] { return table() == 0; })) << "the table was not minimised";
    const QStringList small{"--setmonitor", "*SMALL", "1024/271x768/203+0+0", "screen"};
    const QStringList whole{"--delmonitor", "SMALL"};
    const std::pair<QStringList, const char*> changes[] = {
        {small, "1024 x 768"}, {whole, "the whole screen"}, {small, "1024 x 768 again"}};
    for (const auto& [change, what] : changes) {
        ASSERT_NO_FATAL_FAILURE(xrandr(change));
        if (IsSkipped()) return;
        EXPECT_FALSE(waitUntil([&] { return table() != 0; }, std::chrono::seconds(3)))
            << "the minimised table came up as the monitor became " << what;
    }
    screen->activate(tableWindow);
    ASSERT_TRUE(waitUntil([&] { return table() != 0; })) << "the table did not come back";
    // Full-screen, the table covers the monitor: KWin sizes it to its output, the whole screen
    // here, as it knows nothing of the monitors xrandr defines within one.
    EXPECT_TRUE(waitUntil([&] {
        const QRect place = tablePlace();
        return place.topLeft() == QPoint(0, 0) && place.contains(QRect(0, 0, 1024, 768));
    })) << "the restored table stands at "
        << tablePlace().x() << "," << tablePlace().y() << " " << tablePlace().width() << "x"
        << tablePlace().height() << ", not over the whole monitor";
    saveScreen(std::string("minimised-table-restored-") + GetParam().name + "-1024x768.png");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowsWithTheTable,
    ::testing::Values(Desktop{"openbox_1920x1080", Kind::Openbox, {1920, 1080}},
                      Desktop{"kwin_1920x1080", Kind::KWin, {1920, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

using WindowsComingUp = WindowsWithTheTable;

// Each window the game brings up over the table (a bubble at each seat, the card, the chat
// window, the hand's score sheet, the history and the dialog of the table's closing): where
// openbox mapped its frame is where it stands 1.5 s on.
TEST_P(WindowsComingUp, EachComesUpWhereTheGamePutsIt) {
    FirstFrames frames(xvfb->display());
    ASSERT_TRUE(frames.ready());
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ExpectEachComesUpInItsPlace(
        seated(),
        [this](unsigned long shown) -> std::optional<QPoint> {
            const auto place = screen->placeOf(shown);
            return place ? std::optional(place->topLeft()) : std::nullopt;
        },
        [&frames](unsigned long shown) -> std::optional<QPoint> {
            const auto place = frames.placeAtLastMap(shown);
            return place ? std::optional(place->topLeft()) : std::nullopt;
        });
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowsComingUp,
    ::testing::Values(Desktop{"openbox_1920x1080", Kind::Openbox, {1920, 1080}},
                      Desktop{"openbox_tint2_1366x768", Kind::OpenboxTint2, {1366, 768}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
