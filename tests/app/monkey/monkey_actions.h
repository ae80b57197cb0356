#pragma once

// What a monkey player does to the real program, as plain values: each action has a one-line
// text form, so a run is a recipe that can be printed, read back and replayed. The actions name
// their windows by caption and their targets by the spots a person aims at; which X window and
// which pixel that is, is looked up when the action is carried out. Nothing here touches X.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace monkey {

// The window an action aims at: a caption of the client's windows, or kTopWindow, the client's
// topmost shown window other than the table (a dialog, a bubble, a message box, whatever it is).
inline constexpr std::string_view kTableWindow = "Korvash";
inline constexpr std::string_view kTopWindow = "*";
// The exit dialog, whose 确定 ends the client.
inline constexpr std::string_view kExitDialog = "退出";

// Where in a window a click lands: a named spot of its known controls, the n-th known spot of
// whatever window it turns out to be (for kTopWindow), or a point in thousandths of the window.
struct NamedSpot {
    std::string name;
    bool operator==(const NamedSpot&) const = default;
};
struct NthSpot {
    int n = 0;
    bool operator==(const NthSpot&) const = default;
};
struct PointSpot {
    int x = 500;  // thousandths of the window's width and height
    int y = 500;
    bool operator==(const PointSpot&) const = default;
};
using Spot = std::variant<NamedSpot, NthSpot, PointSpot>;

enum class Button { Left, Right, Double };
struct Click {
    Button button = Button::Left;
    std::string window;
    Spot spot;
    bool operator==(const Click&) const = default;
};
// A key as X names its key symbol ("Escape", "F1", "Return"); a chord joins them with "+",
// pressed in order and released in reverse ("Alt_L+c").
struct Key {
    std::string keys;
    bool operator==(const Key&) const = default;
};
// Letters, digits and spaces typed where the keyboard focus is.
struct Type {
    std::string text;
    bool operator==(const Type&) const = default;
};
// A request to the window manager, as a taskbar or a pager makes it (EWMH).
enum class Manage { Minimise, Activate, Move, Close };
struct WindowManager {
    Manage request = Manage::Activate;
    std::string window;
    int x = 0;  // the screen place a move asks for
    int y = 0;
    bool operator==(const WindowManager&) const = default;
};
// One of the hall's messages, posted to the table window as the stand-in hall's buttons do.
struct Hall {
    std::string message;  // "HallMsgRelink", "HallMsgClose", "HallMsgIdle", "HallMsgInGame"
    bool operator==(const Hall&) const = default;
};
// The player drags a window by its caption (the table's skinned one, along its top) so that its
// corner comes to a screen place; kept whole on the screen, as a player keeps the table.
struct Drag {
    std::string window;
    int x = 0;
    int y = 0;
    bool operator==(const Drag&) const = default;
};
// The player says a line at the table: a click into the chat line, what it held cleared,
// letters, digits and spaces typed, then Enter; the line goes out.
struct Say {
    std::string text;
    bool operator==(const Say&) const = default;
};
// The player waits (the table deals and plays meanwhile).
struct Wait {
    int ms = 0;
    bool operator==(const Wait&) const = default;
};
// The player's monitors change, as display settings or a docking station change them, within
// the X screen (whose size the test fixes): the whole screen one monitor; one monitor of a
// size at the screen's corner; or that one with a second monitor right of it over the rest of
// the screen, either of them primary (a second monitor that comes or goes is a docking).
struct WholeScreen {
    bool operator==(const WholeScreen&) const = default;
};
struct MonitorSize {
    int width = 0;
    int height = 0;
    bool operator==(const MonitorSize&) const = default;
};
struct CornerMonitor {
    MonitorSize size;
    bool operator==(const CornerMonitor&) const = default;
};
struct CornerAndRest {
    enum class Primary { Corner, Rest };
    MonitorSize size;  // the corner monitor's
    Primary primary = Primary::Corner;
    bool operator==(const CornerAndRest&) const = default;
};
using MonitorLayout = std::variant<WholeScreen, CornerMonitor, CornerAndRest>;
struct Monitors {
    MonitorLayout layout;
    bool operator==(const Monitors&) const = default;
};

using Action = std::variant<Click, Key, Type, WindowManager, Hall, Wait, Drag, Say, Monitors>;

// The one-line text of an action, and the action of such a line (nullopt when it is none).
std::string ToText(const Action& action);
std::optional<Action> ParseAction(std::string_view line);

// A recipe: the table the run was dealt ("table 25", the local server's seed; the default
// where the line is missing), then one action per line; blank lines and lines starting with "#"
// are ignored. A line that is no action makes the whole recipe nullopt, with the line's number
// in `badLine`.
inline constexpr int kDefaultTableSeed = 25;
struct Recipe {
    int tableSeed = kDefaultTableSeed;
    std::vector<Action> actions;
    bool operator==(const Recipe&) const = default;
};
std::string RecipeText(const Recipe& recipe);
std::optional<Recipe> ParseRecipe(std::string_view text, int* badLine = nullptr);

// Whether an action is a player's way out of the client, which then ends with code 0: 确定 in
// the exit dialog (a click, or Return or a typed space while the dialog is up and may hold the
// keys), or the window manager's close of the table window. `hitWindow` is the caption of the
// window the action was carried out on; `exitDialogShown` whether the exit dialog was up.
bool AsksToLeave(const Action& action, std::string_view hitWindow, bool exitDialogShown);

// Why a client that ended cleanly with no action asking for it ended by itself, as the table's
// rules have it, read from the other side: the server refused its login (a refusal the server
// answers) or its reconnection (the client says so and ends), or the hall's window went (the
// client ends without it once it has left its table). `serverLog` is the server's log since the
// client started. Empty when nothing there explains the end, which is then a fault. (The
// table server sends no departure naming the person, so that end never comes.)
std::string OwnEndReason(const std::vector<std::string>& serverLog, bool hallWindowThere);

// `count` actions from `seed`: the same seed always gives the same list. The monitors' changes,
// where they come among the actions, are drawn apart from the rest: with them or without, the
// seed's other actions are the same, in the same order.
enum class MonitorChanges { LeftOut, Among };
std::vector<Action> GenerateActions(std::uint32_t seed, int count,
                                    MonitorChanges monitors = MonitorChanges::LeftOut);

// The known spots of a window with that caption, in the window's own pixels (a negative x
// counts from the window's right edge), or on the table picture, at the full scale, wherever
// the table's layout puts the picture in its window.
struct KnownSpot {
    std::string_view name;
    int x = 0;
    int y = 0;
    bool onTablePicture = false;
};
std::span<const KnownSpot> KnownSpotsOf(std::string_view caption);
// The captions of the client's windows that the monkey aims at by name.
std::span<const std::string_view> KnownCaptions();
// The hall's message number of a name, 0 for none.
std::uint32_t HallMessageNumber(std::string_view name);

}  // namespace monkey
