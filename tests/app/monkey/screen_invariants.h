#pragma once

// What a player sees of the game after each of the monkey's actions, as plain values read off
// the screen, and the table of rules it must keep whatever the player did: the table whole on
// the monitor where the player put it, its rows its own, the game's windows drawn over it where
// the game puts them, the keys with the game, the full-screen state kept. Nothing here touches X.
#include <QPoint>
#include <QRect>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace monkey {

// A shown window on the screen: the table window, another window of the game, or a window of
// another program (a panel, a dock, the hall).
struct SeenWindow {
    enum class Owner { Table, Game, Other };
    Owner owner = Owner::Other;
    unsigned long id = 0;
    std::string name{};  // the caption, or what names another program's window
    QRect place{};
};

struct Look {
    QRect monitor{};                  // the primary monitor
    std::vector<SeenWindow> stack{};  // the shown windows, bottom to top
    bool tableFullScreen = false;     // the window manager keeps the table full-screen
    // Another program's window that holds the keys; empty when none does.
    std::string keysWith{};
};

// What the player's actions and the start of the client lead the player to expect.
struct Expected {
    // Where the table's corner lies: where it came up, or where the player last put it.
    std::optional<QPoint> tablePlace{};
    // The table came up full-screen: its layout asks for it.
    bool fullScreen = false;
    // Windows of the game that stand where they stand for another reason than the game's own
    // placing: the player moved them, or the table moved since the game placed them.
    std::set<unsigned long> placedElsewhere{};
    // Windows of the game that belong to no window and stay above none, up when the player
    // clicked the table: the table goes over them, as it does on Windows.
    std::set<unsigned long> coveredByTheTable{};
    // The player has just brought the minimised table back: it shows.
    bool tableRestored = false;
};

// Forgets the windows placed elsewhere or covered by the table that have gone from the screen
// since: the game places and stacks them anew when it shows them again.
void Follow(Expected& expected, const Look& look);

// The table picture's corner on the screen for the table window's place: framed (8 pixels in
// and 20 down), centred where the window is wider than the picture but not as tall as the framed
// window, or the window's own corner; and its scale (the reduced table below 1024 pixels).
QPoint TablePicture(const QRect& table);
double TableScale(const QRect& table);

struct Breach {
    std::string_view invariant;
    std::string what;
};

// One rule of the table: what a player sees after every action.
struct Invariant {
    std::string_view name;
    // Empty when the look keeps the rule, else what breaks it.
    std::string (*broken)(const Look& look, const Expected& expected);
    // Whether the rule speaks of a shown table only (the others hold whether it shows or not).
    bool ofTheShownTable = true;
};
std::span<const Invariant> Invariants();

// The rules the look breaks (of the table's only while it shows: not minimised, nor between
// two clients).
std::vector<Breach> Breaches(const Look& look, const Expected& expected);

}  // namespace monkey
