#pragma once

// The windows the game brings up over its table, one after the other, as a person at a seated
// table lives them (the bubble at each seat, the player information card, the chat window, the
// hand's score sheet, the history and the dialog of a table the server closes; apart, as it
// takes a minute to come, the notice of a connection given up), and what is checked of each on
// a desktop: it stands where the game's rule puts it by the table picture, above the table within
// half a second of its map and still five seconds later, and the screen's pixels where it lies
// are its own.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game_window_places.h"
#include "hall_run.h"
#include "support/server_frames.h"
#include "table_desktop.h"
#include "x_screen.h"

namespace app_test {

// A window of the game over the table: how it comes (nothing for one that comes with the one
// before it), how the test finds it (0 while it does not show), where the game's rule puts a
// window of its size on the screen by the full table's picture there, how the person puts it
// away again (nothing for one left up), and how long it may take to come.
struct GameWindow {
    std::string name;
    std::function<void()> bringUp;
    std::function<unsigned long()> find;
    std::function<QPointF(const TablePicture& picture, QSize window)> standsAt;
    std::function<void(unsigned long shown)> putAway = {};
    std::chrono::seconds comesWithin = kStepLimit;
};

// What the windows are brought up and found with: the fake server's frames, the pointer and
// clicks on the table picture (a place given in its pixels at the full scale), and the screen;
// and the server's going for good (its port closed).
struct SeatedTable {
    std::function<void(const support::FakeGameServer::Frame&)> send;
    std::function<QPoint(QPoint)> onTable;
    XScreen& screen;
    HallRun& hall;
    std::function<void()> loseTheServer;
};

// A table on a test's X desktop, seated, with the windows it brings up.
class SeatedTableDesktop : public TableDesktop {
  protected:
    SeatedTable seated() {
        return {[this](const auto& frame) { send(frame); },
                [this](QPoint at) { return onTable(at); }, *screen, hall,
                [this] {
                    server.stopListening();
                    server.dropConnection();
                }};
    }
};

// How a desktop shows a window: whether its manager has mapped it, whether it shows it above
// the table, and the screen's pixels as the person sees them.
struct DesktopLook {
    std::function<bool(unsigned long)> mapped;
    std::function<bool(unsigned long)> aboveTheTable;
    std::function<QImage()> screen;
    // Keeps a look at the screen with the window up, for a person to see.
    std::function<void(const QImage& shot, const std::string& window)> keepShot;
};

// Keeps a look at the screen among the build's screenshots, named `name`.png (spaces become
// dashes).
inline void KeepShot(const QImage& shot, std::string name) {
    std::replace(name.begin(), name.end(), ' ', '-');
    const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    shot.save(QString::fromStdString((shots / (name + ".png")).string()));
}

inline std::vector<GameWindow> GameWindowsOverTheTable(const SeatedTable& table) {
    const auto captioned = [&table](const QString& caption) {
        return [&table, caption] { return table.screen.findWindow(caption); };
    };
    const auto click = [&table](QPoint at) {
        return [&table, at] { table.screen.click(table.onTable(at)); };
    };
    const auto clickIn = [&table](QPoint at) {
        return [&table, at](unsigned long shown) {
            if (const auto origin = table.screen.origin(shown)) table.screen.click(*origin + at);
        };
    };
    // Each seat has a bubble window of its own: the one not seen before, while it shows.
    auto bubblesSeen = std::make_shared<std::set<unsigned long>>();
    const auto bubble = [&table, bubblesSeen](unsigned long& found) {
        for (const auto& shown : table.screen.windowsOf(table.hall.clientPid)) {
            if (!shown.shown || shown.caption != kBubbleCaption) continue;
            if (found == 0 && bubblesSeen->insert(shown.id).second) found = shown.id;
            if (shown.id == found) return found;
        }
        return 0ul;
    };
    std::vector<GameWindow> windows;
    const char* const seatNames[] = {"own", "left", "opposite", "right"};
    for (std::size_t i = 0; i < kSeats.size(); ++i) {
        // The bubble goes by itself a few seconds later.
        windows.push_back(
            {std::string("the bubble at the ") + seatNames[i] + " seat",
             [&table, seat = kSeats[i]] {
                 table.send(support::BuildChat(
                     {.seat = seat, .phraseList = 1, .phraseNo = 1, .text = "hi"}));
             },
             [bubble, found = std::make_shared<unsigned long>(0)] { return bubble(*found); },
             [seat = int(i)](const TablePicture& picture, QSize) {
                 return BubblePlace(picture, seat);
             }});
    }
    windows.push_back(
        {"the left player's card", [&table] { table.screen.hover(table.onTable(kLeftAvatar)); },
         [&table] { return table.screen.windowSized(table.hall.clientPid, kCardSize); },
         [](const TablePicture& picture, QSize) { return LeftPlayersCardPlace(picture.corner); },
         [&table](unsigned long) { table.screen.hover(table.onTable(kEmptyTable)); }});
    windows.push_back(
        {"the chat window", click(kToolbarChat), captioned(kChatHistoryCaption),
         [](const TablePicture& picture, QSize) { return ChatWindowPlace(picture.corner); },
         clickIn(QPoint(311, 11))});
    windows.push_back({"the score sheet",
                       [&table] {
                           table.send(support::PlainHandResult(kSeats[0], true, 300));
                           table.send(support::PlainHandResult(kSeats[1], false, 200));
                           table.send(support::PlainHandResult(kSeats[2], true, 100));
                           table.send(support::PlainHandResult(kSeats[3], false, 200));
                       },
                       captioned(kScoreCaption), CentredPlace, clickIn(QPoint(604, 20))});
    // The server closes the table: the history comes with the closing dialog.
    windows.push_back({"the history at the table's closing",
                       [&table] { table.send(support::BuildTableClosed({.text = "closed"})); },
                       captioned(kHeroListCaption), CentredPlace});
    windows.push_back(
        {"the dialog at the table's closing", {}, captioned(kExitCaption), CentredPlace});
    return windows;
}

// The server goes for good: 21 attempts to reconnect, 3 s apart, and the client gives up. It
// sends the table down as far as the desktop lets it, restores the hall and shows the notice
// "网络已断开,请退出大厅重新登陆游戏" centred over the table, the one thing the person is left
// to read: its 确定 takes a click only where the notice shows above the table and the hall.
inline GameWindow GiveUpNotice(const SeatedTable& table) {
    return {"the notice of the connection given up",
            table.loseTheServer,
            [&table] { return table.screen.findWindow(kExitCaption); },
            CentredPlace,
            [&table](unsigned long shown) {
                if (const auto origin = table.screen.origin(shown)) {
                    table.screen.click(*origin + kNoticeOk);
                }
            },
            std::chrono::seconds(180)};
}

// The table as the person saw it before a window came: the screen, and the full table's
// picture on it, which the window's place is reckoned from.
struct TableBefore {
    QImage screen;
    TablePicture picture;
};

// The table picture on the screen now, the full table's: the rules of GameWindowsOverTheTable
// are its own.
inline void SeeTheTablePicture(const SeatedTable& table, TablePicture& picture) {
    ASSERT_NE(table.screen.findWindow(kTableCaption), 0ul) << "the table does not show";
    const QPoint corner = table.onTable({0, 0});
    ASSERT_EQ(table.onTable({1024, 768}) - corner, QPoint(1024, 768)) << "a reduced table";
    picture = {corner};
}

// The table as the person sees it now, before a window comes.
inline void SeeTheTable(const SeatedTable& table, const DesktopLook& look, TableBefore& seen) {
    ASSERT_NO_FATAL_FAILURE(SeeTheTablePicture(table, seen.picture));
    seen.screen = look.screen();
}

// Where the game's rule puts the window now up by the table `picture`.
inline QPoint PlaceByRule(const GameWindow& window, const SeatedTable& table, unsigned long shown,
                          const TablePicture& picture) {
    const QSize size = table.screen.placeOf(shown).value_or(QRect()).size();
    return window.standsAt(picture, size).toPoint();
}

inline std::string Describe(QPoint at) {
    return std::to_string(at.x()) + "," + std::to_string(at.y());
}

// Brings the window up and checks it; `before` shows the table without it.
inline void ExpectInPlaceAboveTheTable(const GameWindow& window, const SeatedTable& table,
                                       const DesktopLook& look, const TableBefore& before) {
    using namespace std::chrono_literals;
    SCOPED_TRACE(window.name);
    if (window.bringUp) window.bringUp();
    unsigned long shown = 0;
    ASSERT_TRUE(table.hall.waitUntil(
        [&] { return (shown = window.find()) != 0 && look.mapped(shown); }, window.comesWithin))
        << "it never came up";
    const auto mapped = std::chrono::steady_clock::now();
    EXPECT_TRUE(table.hall.waitUntil([&] { return look.aboveTheTable(shown); }, 500ms))
        << "it lies beneath the table half a second after its map";
    const QPoint rule = PlaceByRule(window, table, shown, before.picture);
    QRect place;
    const bool placed = table.hall.waitUntil(
        [&] {
            place = table.screen.placeOf(shown).value_or(QRect());
            return (place.topLeft() - rule).manhattanLength() <= 2;
        },
        6s);
    EXPECT_TRUE(placed) << "it stands at " << Describe(place.topLeft())
                        << ", the game's rule puts it at " << Describe(rule);
    double changed = 0;
    QImage shot;
    table.hall.waitUntil(
        [&] {
            shot = look.screen();
            return (changed = ShareChanged(before.screen, shot, place)) > 0.25;
        },
        5s);
    look.keepShot(shot, window.name);
    EXPECT_GT(changed, 0.25) << "the screen does not show it where it lies, at " << place.x() << ","
                             << place.y() << " " << place.width() << "x" << place.height();
    std::this_thread::sleep_until(mapped + 5s);
    if (window.find() == shown) {
        EXPECT_TRUE(look.aboveTheTable(shown)) << "it lies beneath the table five seconds on";
    }
    if (window.putAway) {
        window.putAway(shown);
        EXPECT_TRUE(table.hall.waitUntil([&] { return window.find() != shown; }, kStepLimit))
            << "it was not put away";
    }
}

// Each window in turn, brought up and checked.
inline void ExpectEachInPlaceAboveTheTable(const SeatedTable& table, const DesktopLook& look) {
    TableBefore before;
    for (const GameWindow& window : GameWindowsOverTheTable(table)) {
        if (window.bringUp) {
            ASSERT_NO_FATAL_FAILURE(SeeTheTable(table, look, before));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectInPlaceAboveTheTable(window, table, look, before));
    }
}

// Where a desktop shows a window: its corner on the screen now (none while it shows nowhere).
using PlaceShown = std::function<std::optional<QPoint>(unsigned long shown)>;

// Brings each window up in turn and checks that it came up where the game's rule puts it: its
// first frame on the screen already in its place, not somewhere else for a moment before it
// moves there, and it stands there. `placeAtMap` tells where the desktop showed the window as
// it mapped it; unset, the first place `placeNow` gives after the bring-up is taken, read as
// often as it can be.
inline void ExpectEachComesUpInItsPlace(const SeatedTable& table, const PlaceShown& placeNow,
                                        const PlaceShown& placeAtMap = {}) {
    using namespace std::chrono_literals;
    TablePicture picture;
    for (const GameWindow& window : GameWindowsOverTheTable(table)) {
        SCOPED_TRACE(window.name);
        if (window.bringUp) {
            ASSERT_NO_FATAL_FAILURE(SeeTheTablePicture(table, picture));
            window.bringUp();
        }
        unsigned long shown = 0;
        std::optional<QPoint> first;
        const auto deadline = std::chrono::steady_clock::now() + window.comesWithin;
        while (!first && std::chrono::steady_clock::now() < deadline) {
            table.hall.readOutput();
            shown = window.find();
            if (shown != 0) first = placeAtMap ? placeAtMap(shown) : placeNow(shown);
            if (!first) std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(first.has_value()) << "it never came up";
        const QPoint rule = PlaceByRule(window, table, shown, picture);
        EXPECT_LE((*first - rule).manhattanLength(), 2)
            << "it came up at " << Describe(*first) << ", the game's rule puts it at "
            << Describe(rule);
        std::optional<QPoint> now;
        EXPECT_TRUE(table.hall.waitUntil(
            [&] {
                now = placeNow(shown);
                return now && (*now - rule).manhattanLength() <= 2;
            },
            6s))
            << "it stands at " << (now ? Describe(*now) : "no place")
            << ", the game's rule puts it at " << Describe(rule);
        if (window.putAway) {
            window.putAway(shown);
            EXPECT_TRUE(table.hall.waitUntil([&] { return window.find() != shown; }, kStepLimit))
                << "it was not put away";
        }
    }
}

}  // namespace app_test
