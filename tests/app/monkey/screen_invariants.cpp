#include "monkey/screen_invariants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "game_window_places.h"

namespace monkey {

namespace {

using Owner = SeenWindow::Owner;

// The table picture's size at the full scale, and the caption band above it in the framed window.
constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;
constexpr int kCaptionBand = 20;
// The framed window's height: the picture with the caption band above and the frame below.
constexpr int kFramedHeight = 796;

// A window stands where the game's rule puts it within this: the twips the client reckons in,
// rounded to pixels once on the way.
constexpr double kPlaceLeeway = 2;

// The illegal-play notice, which only a play the rules refuse brings up.
constexpr std::string_view kIllegalPlayNotice = "出牌非法";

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

// Where the keys are, for a breach's report.
std::string KeysText(const Look& look) {
    switch (look.keys) {
        case Keys::Table:
            return "with the table";
        case Keys::GameWindow:
            return "with another window of the game";
        case Keys::Nowhere:
            return "nowhere";
        default:
            return "with " + look.keysWith;
    }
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
    return "the table (" + Text(table) + (look.tableFullScreen ? ", full-screen" : "") +
           ", the keys " + KeysText(look) + ") does not lie whole on the primary monitor (" +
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

// Where the game's rule puts a window of that caption and size by the table picture: every
// place it may stand (a bubble or a card by any seat), none for a window the game does not place
// by the table. The illegal-play notice keeps the place of its first showing wherever the table
// went since, and is not judged. The game's places count from the primary monitor's corner
// (`monitor`): what it places "as though the table lay at the screen's corner" goes by that one.
std::vector<QPointF> PlacesByRule(const SeenWindow& window, const QRect& table, QPoint monitor) {
    const app_test::TablePicture picture{TablePicture(table), TableScale(table)};
    const QSize size = window.place.size();
    const QPoint fromCorner = table.topLeft() - monitor;
    std::vector<QPointF> places;
    const auto bySeats = [&](auto place) {
        for (int seat = 0; seat < 4; ++seat) places.push_back(place(seat));
    };
    if (window.name == "speakbox") {
        bySeats([&](int seat) { return app_test::BubblePlace(picture, seat); });
    } else if (window.name == kInformationCard) {
        bySeats(
            [&](int seat) { return app_test::InformationCardPlace(picture, seat, fromCorner); });
    } else if (window.name == kScoreSheet || window.name == "英雄榜" || window.name == "退出") {
        places.push_back(app_test::CentredPlace(picture, size));
    } else if (window.name == "聊天") {
        // The toolbar opens it by the table; Alt then C where it first loaded.
        places.push_back(picture.scale < 1 ? app_test::ChatWindowPlaceFromTheCorner(
                                                 picture, fromCorner, 0.27, 0.6)
                                           : app_test::ChatWindowPlace(picture.corner));
        places.push_back(app_test::ChatWindowPlaceFromTheCorner(picture, fromCorner));
    } else if (window.name == "快捷短语") {
        places.push_back(app_test::QuickPhrasesPlace(picture));
    } else if (window.name == "音效设置") {
        places.push_back(app_test::SoundSettingsPlace(picture, size));
    }
    return places;
}

std::string WindowOffItsPlace(const Look& look, const Expected& expected) {
    const QRect& table = TablePlace(look);
    const QPoint picture = TablePicture(table);
    std::string found;
    for (const SeenWindow& window : look.stack) {
        if (window.owner != Owner::Game || !window.place.intersects(look.monitor) ||
            expected.placedElsewhere.contains(window.id) ||
            (expected.scoreSheetFromTheHistory && window.name == kScoreSheet))
            continue;
        const auto places = PlacesByRule(window, table, look.monitor.topLeft());
        if (places.empty()) continue;
        const QPointF at(window.place.topLeft());
        const bool placed = std::any_of(places.begin(), places.end(), [&](QPointF place) {
            return std::abs(at.x() - place.x()) <= kPlaceLeeway &&
                   std::abs(at.y() - place.y()) <= kPlaceLeeway;
        });
        if (placed) continue;
        const QPointF nearest =
            *std::min_element(places.begin(), places.end(), [&](QPointF a, QPointF b) {
                return (a - at).manhattanLength() < (b - at).manhattanLength();
            });
        const QPoint off = (at - nearest).toPoint();
        const QPoint onPicture = window.place.topLeft() - picture;
        found += (found.empty() ? "" : "; ") + window.name + " stands at " +
                 std::to_string(onPicture.x()) + "," + std::to_string(onPicture.y()) +
                 " on the table picture, " + std::to_string(off.x()) + "," +
                 std::to_string(off.y()) + " off its place by the game's rule";
    }
    return found;
}

std::string FullScreenLost(const Look& look, const Expected& expected) {
    if (!expected.fullScreen || look.tableFullScreen) return {};
    if (expected.fullScreenOnlyWithTheKeys && look.keys == Keys::GameWindow) return {};
    return "the table came up full-screen and is full-screen no more (the keys " + KeysText(look) +
           ")";
}

std::string KeysWithAnotherProgram(const Look& look, const Expected& expected) {
    if (look.keys == Keys::Hall && expected.leftTheTable) return {};
    if (look.keys != Keys::Hall && look.keys != Keys::OtherProgram) return {};
    return "the keys are with " + look.keysWith + ", a window the game did not open";
}

std::string RestoredTableDown(const Look& look, const Expected& expected) {
    if (!expected.tableRestored || TableAt(look)) return {};
    return "the table the player brought back from the taskbar does not show";
}

std::string ShownDespiteTheBossKey(const Look& look, const Expected& expected) {
    if (!expected.bossKeyPressed) return {};
    std::string found;
    for (const SeenWindow& window : look.stack) {
        if (window.owner == Owner::Other || !window.place.intersects(look.monitor)) continue;
        found += (found.empty() ? "" : "; ") + window.name + " (" + Text(window.place) +
                 ") still shows after the boss key";
    }
    return found;
}

std::string BackWithoutTheKeys(const Look& look, const Expected& expected) {
    if (!expected.backFromTheBossKey) return {};
    if (!TableAt(look)) return "the table the player brought back after the boss key does not show";
    if (look.keys == Keys::Table) return {};
    return "the table the player brought back after the boss key shows without the keys (" +
           KeysText(look) + ")";
}

// The restore ends the boss key's playing for the player, and minimises the hall as it does: a
// table back with the hall left as it was plays on by itself.
std::string PlaysOnByItself(const Look& look, const Expected& expected) {
    if (!expected.backFromTheBossKey || look.hallMinimised > expected.hallMinimisedBeforeTheRestore)
        return {};
    return "the game did not hear of the table's restore after the boss key (it did not minimise "
           "the hall): it plays on by itself";
}

// The game hides its windows by unmapping them; one it hides but the screen still maps shows
// none of its own drawing (the client paints only the windows it shows), so it cannot be told by
// its pixels, which are whatever lay beneath it. It can be told by its cause: the illegal-play
// notice comes only from a play the rules refuse, after a click on the table, and the boss key
// hides it; mapped with no such click since the boss key, it is a window the game hides.
std::string HiddenWindowMapped(const Look& look, const Expected& expected) {
    if (expected.playTried) return {};
    std::string found;
    for (const SeenWindow& window : look.stack) {
        if (window.owner != Owner::Game || window.name != kIllegalPlayNotice) continue;
        found += (found.empty() ? "" : "; ") + window.name + " (" + Text(window.place) +
                 ") is mapped though no play was asked for since the boss key hid it";
    }
    return found;
}

// The rules of what the player asked for come first: a breach's first rule names the run's
// failure, and a table the boss key left up breaks the shown table's rules as well.
constexpr std::array kInvariants{
    Invariant{"the boss key takes the game off the screen", ShownDespiteTheBossKey, false},
    Invariant{"the table comes back from the boss key with the keys", BackWithoutTheKeys, false},
    Invariant{"the game plays by itself only while the table is away", PlaysOnByItself, false},
    Invariant{"the table the player restores shows", RestoredTableDown, false},
    Invariant{"no window the game hides is mapped", HiddenWindowMapped, false},
    Invariant{"the table lies whole on the primary monitor", TableOffTheMonitor},
    Invariant{"the table stays where the player put it", TableMovedByItself},
    Invariant{"the table's rows are its own", TableRowsNotItsOwn},
    Invariant{"the game's windows are drawn over the table", GameWindowNotOnTop},
    Invariant{"the game's windows stand where the game puts them", WindowOffItsPlace},
    Invariant{"the full-screen table stays full-screen", FullScreenLost},
    Invariant{"the keys stay with the game's windows", KeysWithAnotherProgram},
};

}  // namespace

QPoint TablePicture(const QRect& table) {
    if (table.width() <= kPictureWidth) return table.topLeft();
    const int acrossRoom = table.width() - kPictureWidth;
    // Beneath the framed window's height no caption band is drawn: the picture is centred.
    if (table.height() < kFramedHeight)
        return table.topLeft() + QPoint(acrossRoom / 2, (table.height() - kPictureHeight) / 2);
    // Centred in what the caption band and the frame's bottom leave: the framed window's own
    // inset, or the middle of a monitor the frame goes around.
    return table.topLeft() +
           QPoint(acrossRoom / 2, kCaptionBand + (table.height() - kFramedHeight) / 2);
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
    // Windows gone with the table (minimised, say) come back with it where they stood: only a
    // window gone while the table shows was hidden by the game.
    if (TableAt(look)) std::erase_if(expected.placedElsewhere, gone);
    std::erase_if(expected.coveredByTheTable, gone);
    if (expected.scoreSheetFromTheHistory) {
        for (const SeenWindow& window : look.stack) {
            if (window.owner == Owner::Game && window.name == kScoreSheet &&
                window.place.intersects(look.monitor))
                expected.placedElsewhere.insert(window.id);
        }
    }
    if (!TableAt(look)) return;
    if (look.keys == Keys::Table) expected.leftTheTable = false;
    expected.awayByTheBossKey = false;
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
