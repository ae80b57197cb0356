#pragma once

// What a player sees of the game after each of the monkey's actions, as plain values read off
// the screen, and the table of rules it must keep whatever the player did: the table whole on
// the monitor where the player put it, its rows its own, the game's windows drawn over it where
// the game puts them, the keys with the game, the full-screen state kept, the boss key's away and
// back, no window the game hides left mapped. Nothing here touches X.
#include <QPoint>
#include <QRect>
#include <QSize>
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

// The window that holds the keys: the table, another window of the game, the hall, another
// program's window, or none.
enum class Keys { Table, GameWindow, Hall, OtherProgram, Nowhere };

inline constexpr std::string_view kScoreSheet = "战绩板";

// The information card has no caption: the look names it by its size.
inline constexpr std::string_view kInformationCard = "the information card";
inline constexpr QSize kInformationCardSize(220, 331);

struct Look {
    QRect monitor{};                  // the primary monitor
    std::vector<SeenWindow> stack{};  // the shown windows, bottom to top
    bool tableFullScreen = false;     // the window manager keeps the table full-screen
    Keys keys = Keys::Table;
    // The window of the hall or another program that holds the keys; empty when none does.
    std::string keysWith{};
    // How often the client has minimised the hall so far: the game's restore of its table
    // does, as it ends the boss key's playing for the player.
    int hallMinimised = 0;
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
    // The player double-clicked the history: the game opens that hand in the score sheet where
    // the sheet last stood, which no rule of the table places.
    bool scoreSheetFromTheHistory = false;
    // Windows of the game that belong to no window and stay above none, up when the player
    // clicked the table: the table goes over them, as it does on Windows.
    std::set<unsigned long> coveredByTheTable{};
    // The player has just brought the minimised table back: it shows.
    bool tableRestored = false;
    // The window manager ends the table's full-screen state while another window of the game
    // has the keys (i3, as it activates that window); the table takes it back with the keys.
    bool fullScreenOnlyWithTheKeys = false;
    // The player left the table (the exit, or the hall's close or leave): the hall may hold the
    // keys until the table has them again.
    bool leftTheTable = false;
    // The player has just pressed the boss key (F1 while the table has the keys, or 隐藏): the
    // table and every window of the game are gone from the screen.
    bool bossKeyPressed = false;
    // The boss key took the table away and the player has not brought it back yet.
    bool awayByTheBossKey = false;
    // The player has just brought back the table the boss key took away: it shows with the keys,
    // and the game hears of it (it minimises the hall once more than it had by then), so that it
    // plays by itself no more.
    bool backFromTheBossKey = false;
    int hallMinimisedBeforeTheRestore = 0;
    // The player may have asked for a play since the boss key last hid the illegal-play notice (a
    // click on the table: the play button, the hand, a right click): only then may it show.
    bool playTried = false;
};

// Forgets the windows placed elsewhere or covered by the table that have gone from the screen
// since: the game places and stacks them anew when it shows them again. A window placed
// elsewhere that went with the table is kept: it comes back with the table where it stood. A score
// sheet the history opened stands elsewhere while it shows. A table that shows is away by the boss
// key no more, and once it has the keys the player is back at it.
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
