#include "monkey/screen_invariants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace monkey {

namespace {

using Owner = SeenWindow::Owner;

// The table picture's size at the full scale, and where it lies in the framed window.
constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;
constexpr QPoint kFramedInset(8, 20);

// Where the speech bubbles stand on the framed table, relative to the table picture, seat by
// seat (the own seat first): by their seats. The Part places the own and the opposite seat's
// bubbles from the window's top: on a table without the frame those stand the frame's 20
// pixels lower on the picture, which is as right.
constexpr std::array<QPoint, 4> kBubbleSeats{QPoint(92, 550), QPoint(35, 90), QPoint(402, 50),
                                             QPoint(710, 90)};
// How far a bubble may stand from its seat: the frame's width, which the table without the
// frame leaves the picture's corner at the window's.
constexpr int kBubbleLeeway = 10;
constexpr std::string_view kBubbleCaption = "speakbox";

std::string Text(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " +
           std::to_string(r.x()) + "," + std::to_string(r.y());
}

// `area` less `cut`: the rectangles that remain.
std::vector<QRect> Minus(const std::vector<QRect>& area, const QRect& cut) {
    std::vector<QRect> rest;
    for (const QRect& r : area) {
        const QRect common = r.intersected(cut);
        if (common.isEmpty()) {
            rest.push_back(r);
            continue;
        }
        if (common.top() > r.top())
            rest.emplace_back(r.left(), r.top(), r.width(), common.top() - r.top());
        if (common.bottom() < r.bottom()) {
            rest.emplace_back(r.left(), common.bottom() + 1, r.width(),
                              r.bottom() - common.bottom());
        }
        if (common.left() > r.left()) {
            rest.emplace_back(r.left(), common.top(), common.left() - r.left(), common.height());
        }
        if (common.right() < r.right()) {
            rest.emplace_back(common.right() + 1, common.top(), r.right() - common.right(),
                              common.height());
        }
    }
    return rest;
}

// The rows a set of rectangles spans ("rows 700-767"), empty when there is none.
std::string RowsOf(const std::vector<QRect>& area) {
    if (area.empty()) return {};
    int top = area.front().top();
    int bottom = area.front().bottom();
    for (const QRect& r : area) {
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
    }
    return "rows " + std::to_string(top) + "-" + std::to_string(bottom);
}

std::optional<std::size_t> TableAt(const Look& look) {
    for (std::size_t i = 0; i < look.stack.size(); ++i)
        if (look.stack[i].owner == Owner::Table) return i;
    return std::nullopt;
}

const QRect& TablePlace(const Look& look) {
    return look.stack[*TableAt(look)].place;
}

// Of `place`, what the windows of the game stacked above `from` leave uncovered.
std::vector<QRect> UncoveredByTheGame(const Look& look, std::size_t from, const QRect& place) {
    std::vector<QRect> rest{place};
    for (std::size_t i = from + 1; i < look.stack.size() && !rest.empty(); ++i) {
        if (look.stack[i].owner == Owner::Game) rest = Minus(rest, look.stack[i].place);
    }
    return rest;
}

std::string TableOffTheMonitor(const Look& look, const Expected&) {
    const QRect& table = TablePlace(look);
    if (look.monitor.contains(table)) return {};
    return "the table (" + Text(table) + ") does not lie whole on the primary monitor (" +
           Text(look.monitor) + ")";
}

std::string TableMovedByItself(const Look& look, const Expected& expected) {
    const QRect& table = TablePlace(look);
    if (!expected.tablePlace || table.topLeft() == *expected.tablePlace) return {};
    return "the table lies at " + std::to_string(table.x()) + "," + std::to_string(table.y()) +
           ", not where the player last put it, " + std::to_string(expected.tablePlace->x()) + "," +
           std::to_string(expected.tablePlace->y());
}

// Another program's window over the table's rows that no window of the game covers.
std::string TableRowsNotItsOwn(const Look& look, const Expected&) {
    const std::size_t table = *TableAt(look);
    const QRect& place = look.stack[table].place;
    std::string found;
    for (std::size_t i = table + 1; i < look.stack.size(); ++i) {
        const SeenWindow& other = look.stack[i];
        if (other.owner != Owner::Other) continue;
        const QRect over = other.place.intersected(place);
        if (over.isEmpty()) continue;
        // The game's windows above the table, wherever they stand in the stacking: where one
        // lies beneath the other program's window, the next rule says so.
        const auto shows = UncoveredByTheGame(look, table, over);
        if (shows.empty()) continue;
        found += (found.empty() ? "" : "; ") + other.name + " (" + Text(other.place) +
                 ") shows over the table's " + RowsOf(shows);
    }
    return found;
}

// A window of the game beneath the table where they overlap, or beneath another program's.
std::string GameWindowNotOnTop(const Look& look, const Expected& expected) {
    const std::size_t table = *TableAt(look);
    const QRect& tablePlace = look.stack[table].place;
    std::string found;
    const auto add = [&](const std::string& what) { found += (found.empty() ? "" : "; ") + what; };
    for (std::size_t i = 0; i < look.stack.size(); ++i) {
        const SeenWindow& game = look.stack[i];
        if (game.owner != Owner::Game || !game.place.intersects(look.monitor)) continue;
        if (i < table && game.place.intersects(tablePlace)) {
            if (!expected.coveredByTheTable.contains(game.id))
                add(game.name + " (" + Text(game.place) + ") lies beneath the table");
            continue;
        }
        for (std::size_t j = i + 1; j < look.stack.size(); ++j) {
            const SeenWindow& other = look.stack[j];
            if (other.owner != Owner::Other) continue;
            const QRect over = other.place.intersected(game.place);
            if (over.isEmpty() || UncoveredByTheGame(look, j, over).empty()) continue;
            add(other.name + " (" + Text(other.place) + ") covers " + game.name + " (" +
                Text(game.place) + ")");
        }
    }
    return found;
}

std::string BubbleOffItsSeat(const Look& look, const Expected& expected) {
    const QRect& table = TablePlace(look);
    const QPoint picture = TablePicture(table);
    const double scale = TableScale(table);
    std::string found;
    for (const SeenWindow& bubble : look.stack) {
        if (bubble.owner != Owner::Game || bubble.name != kBubbleCaption ||
            !bubble.place.intersects(look.monitor) || expected.placedElsewhere.contains(bubble.id))
            continue;
        const bool bySeat = std::any_of(kBubbleSeats.begin(), kBubbleSeats.end(), [&](QPoint seat) {
            const int x = picture.x() + int(std::lround(seat.x() * scale));
            const int downOnPicture = picture.y() + int(std::lround(seat.y() * scale));
            const int downFromTop =
                table.y() + int(std::lround((seat.y() + kFramedInset.y()) * scale));
            return std::abs(bubble.place.x() - x) <= kBubbleLeeway &&
                   (std::abs(bubble.place.y() - downOnPicture) <= kBubbleLeeway ||
                    std::abs(bubble.place.y() - downFromTop) <= kBubbleLeeway);
        });
        if (bySeat) continue;
        const QPoint at = bubble.place.topLeft() - picture;
        found += (found.empty() ? "" : "; ") + std::string("a speech bubble stands at ") +
                 std::to_string(at.x()) + "," + std::to_string(at.y()) +
                 " on the table picture, by no seat";
    }
    return found;
}

std::string FullScreenLost(const Look& look, const Expected& expected) {
    if (!expected.fullScreen || look.tableFullScreen) return {};
    return "the table came up full-screen and is full-screen no more";
}

std::string KeysWithAnotherProgram(const Look& look, const Expected&) {
    if (look.keysWith.empty()) return {};
    return "the keys are with " + look.keysWith + ", a window the game did not open";
}

std::string RestoredTableDown(const Look& look, const Expected& expected) {
    if (!expected.tableRestored || TableAt(look)) return {};
    return "the table the player brought back from the taskbar does not show";
}

constexpr std::array kInvariants{
    Invariant{"the table lies whole on the primary monitor", TableOffTheMonitor},
    Invariant{"the table stays where the player put it", TableMovedByItself},
    Invariant{"the table's rows are its own", TableRowsNotItsOwn},
    Invariant{"the game's windows are drawn over the table", GameWindowNotOnTop},
    Invariant{"the bubbles stand by their seats", BubbleOffItsSeat},
    Invariant{"the full-screen table stays full-screen", FullScreenLost},
    Invariant{"the keys stay with the game's windows", KeysWithAnotherProgram},
    Invariant{"the table the player restores shows", RestoredTableDown, false},
};

}  // namespace

QPoint TablePicture(const QRect& table) {
    const bool framed = table.width() > kPictureWidth;
    if (framed && table.height() < kPictureHeight + kFramedInset.y()) {
        return table.topLeft() +
               QPoint((table.width() - kPictureWidth) / 2, (table.height() - kPictureHeight) / 2);
    }
    return table.topLeft() + (framed ? kFramedInset : QPoint());
}

double TableScale(const QRect& table) {
    return table.width() < kPictureWidth ? 800.0 / 1024.0 : 1.0;
}

void Follow(Expected& expected, const Look& look) {
    const auto gone = [&](unsigned long id) {
        return std::none_of(look.stack.begin(), look.stack.end(), [&](const SeenWindow& window) {
            return window.id == id && window.place.intersects(look.monitor);
        });
    };
    std::erase_if(expected.placedElsewhere, gone);
    std::erase_if(expected.coveredByTheTable, gone);
}

std::span<const Invariant> Invariants() {
    return kInvariants;
}

std::vector<Breach> Breaches(const Look& look, const Expected& expected) {
    std::vector<Breach> breaches;
    const bool tableShown = TableAt(look).has_value();
    for (const Invariant& invariant : kInvariants) {
        if (invariant.ofTheShownTable && !tableShown) continue;
        if (std::string what = invariant.broken(look, expected); !what.empty())
            breaches.push_back({invariant.name, std::move(what)});
    }
    return breaches;
}

}  // namespace monkey
