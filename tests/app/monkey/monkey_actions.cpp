/*
 * Draws pseudo-random monkey actions from a seed and writes each one as a text line that
 * ParseAction reads back. A recipe is a table seed plus such lines. Generator picks each step's
 * kind, window and spot. When changes are asked for, it also pulls occasional monitor layouts from
 * a MonitorChanger with a stream of its own. The known spots of each window caption back both the
 * aims and KnownSpotsOf. AsksToLeave and OwnEndReason judge a run's actions and server log.
 */
#include "monkey/monkey_actions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <random>
#include <sstream>

#include "hall_messages.h"

namespace monkey {

namespace {

// The table's controls are placed in the table picture's pixels.
constexpr KnownSpot OnTable(std::string_view name, int x, int y) {
    // The fourth field marks the spot as given in table-picture pixels. The other windows' spots
    // below leave it at its default.
    return {name, x, y, true};
}

constexpr std::array kTableSpots{
    // The toolbar (the rules page, which opens the desktop's browser, is left out).
    OnTable("发送", 598, 745),
    OnTable("聊天", 678, 714),
    OnTable("准备", 748, 714),
    OnTable("音效", 818, 714),
    OnTable("老板键", 888, 714),
    OnTable("战绩", 678, 746),
    OnTable("英雄榜", 748, 746),
    OnTable("退出", 888, 746),
    // The skinned frame's minimise and close buttons, top right.
    KnownSpot{"最小化", -44, 12},
    KnownSpot{"关闭", -22, 12},
    // The action buttons and the right-hand declaration button.
    OnTable("出牌", 430, 490),
    OnTable("提示", 508, 490),
    OnTable("不出", 586, 490),
    OnTable("宣告", 553, 489),
    // The hand row.
    OnTable("牌1", 200, 625),
    OnTable("牌2", 300, 625),
    OnTable("牌3", 400, 625),
    OnTable("牌4", 500, 625),
    OnTable("牌5", 600, 625),
    OnTable("牌6", 700, 625),
    OnTable("牌7", 800, 625),
    OnTable("牌8", 900, 625),
    // The seats' avatars, the own one first.
    OnTable("头像0", 52, 713),
    OnTable("头像1", 42, 46),
    OnTable("头像2", 385, 46),
    OnTable("头像3", 728, 46),
    // The chat line, the chat history's label, the quick-phrase buttons, the empty table.
    OnTable("聊天行", 437, 748),
    OnTable("聊天记录", 606, 711),
    OnTable("短语1", 668, 665),
    OnTable("短语2", 668, 681),
    OnTable("桌面", 512, 300),
};
constexpr std::array kExitSpots{KnownSpot{"确定", 92, 115}, KnownSpot{"取消", 188, 115}};
constexpr std::array kScoreSpots{KnownSpot{"按钮", 604, 20}, KnownSpot{"关闭", 628, 20}};
constexpr std::array kHistorySpots{KnownSpot{"按钮", 612, 16}, KnownSpot{"关闭", 636, 16}};
constexpr std::array kChatSpots{KnownSpot{"关闭", -19, 11}, KnownSpot{"列表", 60, 60}};
constexpr std::array kPhraseSpots{KnownSpot{"关闭", -19, 11}, KnownSpot{"短语1", 60, 30},
                                  KnownSpot{"短语2", 60, 46}, KnownSpot{"短语3", 60, 62}};
constexpr std::array kSoundSpots{KnownSpot{"确定", 60, 279}, KnownSpot{"取消", 151, 279}};
constexpr std::array kIllegalPlaySpots{KnownSpot{"关闭", 156, 8}};

struct WindowSpots {
    std::string_view caption;
    std::span<const KnownSpot> spots;
};
// The table must stay first: window() draws other captions from index 1 on. A window without
// spots, like "speakbox", is only ever aimed at by a point.
constexpr std::array kWindows{
    WindowSpots{kTableWindow, kTableSpots},
    WindowSpots{kExitDialog, kExitSpots},
    WindowSpots{"战绩板", kScoreSpots},
    WindowSpots{"英雄榜", kHistorySpots},
    WindowSpots{"聊天", kChatSpots},
    WindowSpots{"快捷短语", kPhraseSpots},
    WindowSpots{"音效设置", kSoundSpots},
    WindowSpots{"出牌非法", kIllegalPlaySpots},
    WindowSpots{"speakbox", {}},
};
// Built at compile time in kWindows' order, so KnownCaptions can hand out a span over it.
constexpr std::array<std::string_view, kWindows.size()> kCaptions = [] {
    std::array<std::string_view, kWindows.size()> captions{};
    for (std::size_t i = 0; i < kWindows.size(); ++i) captions[i] = kWindows[i].caption;
    return captions;
}();

// Kept in the same order as the numbers in HallMessageNumber, which pairs them by index.
constexpr std::array<std::string_view, 4> kHallMessages{"HallMsgRelink", "HallMsgClose",
                                                        "HallMsgIdle", "HallMsgInGame"};
// Repeats set the odds of a uniform pick: Escape comes 3 times in 13, Return and Alt_L+c 2 each,
// and each function key 1.
constexpr std::array<std::string_view, 13> kKeys{"Escape",  "Escape",  "Escape", "Return", "Return",
                                                 "Alt_L+c", "Alt_L+c", "F1",     "F2",     "F3",
                                                 "F4",      "F5",      "F6"};

constexpr std::array<std::pair<Button, std::string_view>, 3> kButtonNames{
    {{Button::Left, "left"}, {Button::Right, "right"}, {Button::Double, "double"}}};
constexpr std::array<std::pair<Manage, std::string_view>, 4> kManageNames{
    {{Manage::Minimise, "minimise"},
     {Manage::Activate, "activate"},
     {Manage::Move, "move"},
     {Manage::Close, "close"}}};

// Gives an empty view for a value missing from the table.
template <typename Enum, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Enum, std::string_view>, N>& names, Enum e) {
    for (const auto& [value, name] : names)
        if (value == e) return name;
    return {};
}
template <typename Enum, std::size_t N>
std::optional<Enum> ValueOf(const std::array<std::pair<Enum, std::string_view>, N>& names,
                            std::string_view name) {
    for (const auto& [value, text] : names)
        if (text == name) return value;
    return std::nullopt;
}

// Writes the forms ParseSpot reads: a name as it is, "#n" for the nth spot, "@x,y" for a point.
std::string SpotText(const Spot& spot) {
    if (const auto* named = std::get_if<NamedSpot>(&spot)) return named->name;
    if (const auto* nth = std::get_if<NthSpot>(&spot)) return "#" + std::to_string(nth->n);
    const auto& point = std::get<PointSpot>(spot);
    return "@" + std::to_string(point.x) + "," + std::to_string(point.y);
}

// Splits on spaces, tabs and CRs, skipping runs of them, so no word is empty. The views point into
// `line`, which must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const auto start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const auto end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// The whole text must be one int: "12" gives 12, while "", "+3", " 3" and "3a" give nullopt, as do
// values beyond int.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits at the first comma: "10,-5" gives (10, -5), and "1,2,3" fails because "2,3" is not a
// number.
std::optional<std::pair<int, int>> Pair(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = Number(text.substr(0, comma));
    const auto y = Number(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

std::string SizeText(const MonitorSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// "1366x768" gives 1366 by 768. A missing 'x' or a size of zero or less gives nullopt.
std::optional<MonitorSize> ParseSize(std::string_view text) {
    const auto by = text.find('x');
    if (by == std::string_view::npos) return std::nullopt;
    const auto width = Number(text.substr(0, by));
    const auto height = Number(text.substr(by + 1));
    if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    return MonitorSize{*width, *height};
}

// The monitors as the text names them, the primary one starred as xrandr stars it: "whole",
// "*1366x768", "*1366x768 rest" or "1366x768 *rest".
std::string LayoutText(const MonitorLayout& layout) {
    // A single monitor is always primary, so it is always starred.
    if (const auto* corner = std::get_if<CornerMonitor>(&layout))
        return "*" + SizeText(corner->size);
    if (const auto* two = std::get_if<CornerAndRest>(&layout)) {
        const bool restPrimary = two->primary == CornerAndRest::Primary::Rest;
        // Exactly one side carries the star: 1024 x 768 with the rest primary reads "1024x768
        // *rest".
        return (restPrimary ? "" : "*") + SizeText(two->size) + (restPrimary ? " *rest" : " rest");
    }
    return "whole";
}

std::optional<MonitorLayout> ParseLayout(std::span<const std::string_view> words) {
    // "whole" is only accepted alone. With a second word it fails below as a size.
    if (words.size() == 1 && words[0] == "whole") return WholeScreen{};
    if (words.empty() || words.size() > 2) return std::nullopt;
    const bool cornerPrimary = words[0].starts_with('*');
    const auto size = ParseSize(words[0].substr(cornerPrimary ? 1 : 0));
    if (!size) return std::nullopt;
    if (words.size() == 1) {
        // An unstarred single size would name no primary, so it is refused.
        if (!cornerPrimary) return std::nullopt;
        return CornerMonitor{*size};
    }
    // The star must sit on exactly one of the two words. "*1024x768 *rest" and "1024x768 rest"
    // both fail.
    if (words[1] == "rest" && cornerPrimary)
        return CornerAndRest{*size, CornerAndRest::Primary::Corner};
    if (words[1] == "*rest" && !cornerPrimary)
        return CornerAndRest{*size, CornerAndRest::Primary::Rest};
    return std::nullopt;
}

std::optional<Spot> ParseSpot(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') {
        const auto n = Number(text.substr(1));
        return n && *n >= 0 ? std::optional<Spot>(NthSpot{*n}) : std::nullopt;
    }
    if (text.front() == '@') {
        // Points are limited to 0..1000 on each axis, the range Generator's points are drawn from.
        const auto point = Pair(text.substr(1));
        if (!point || point->first < 0 || point->first > 1000 || point->second < 0 ||
            point->second > 1000)
            return std::nullopt;
        return PointSpot{point->first, point->second};
    }
    // Any other text is taken as a spot's name.
    return NamedSpot{std::string(text)};
}

// The rest of the line after `words` leading words, trimmed.
std::string_view RestAfter(std::string_view line, std::string_view word) {
    // Trims spaces and tabs in front and spaces, tabs and CRs behind: for "type ab  cd \r" and
    // word "type" this gives "ab  cd", inner spacing kept. ParseAction passes the first word, so
    // the first match is that word.
    const auto at = line.find(word);
    auto rest = line.substr(at + word.size());
    const auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    rest = rest.substr(start);
    return rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
}

// The monitors' sizes a player's settings offer, and the share of the steps a change of the
// monitors comes before.
constexpr std::array<MonitorSize, 4> kMonitorSizes{
    {{800, 600}, {1024, 768}, {1366, 768}, {1600, 900}}};
// A change comes before about 3 steps in 100.
constexpr int kMonitorChangePercent = 3;

// The monitors' changes a player meets, each from the monitors before it: a monitor resized or
// back to the whole screen, a second one docked beside or undocked, the primary one switched.
class MonitorChanger {
  public:
    // A stream of its own, apart from the other actions'.
    explicit MonitorChanger(std::uint32_t seed) {
        // Mixing a fixed constant into the seed gives a stream apart from Generator's, which is
        // seeded with `seed` directly. Actions drawn there are the same whether monitor changes
        // are on or off.
        std::seed_seq seeds{seed, 0x6d6f6eu};
        random_.seed(seeds);
    }

    std::optional<Monitors> next() {
        // The draw happens on every step, changed or not, so the stream advances once per step.
        if (below(100) >= kMonitorChangePercent) return std::nullopt;
        // `layout_` keeps the last layout, so each change starts from the monitors before it.
        layout_ = changed();
        return Monitors{layout_};
    }

  private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    MonitorSize size() { return kMonitorSizes[std::size_t(below(int(kMonitorSizes.size())))]; }
    // Draws among the first three sizes and swaps a match with 1600 x 900, so the result always
    // differs from `now`: 1366 x 768 may come back as 800 x 600, 1024 x 768 or 1600 x 900.
    MonitorSize otherSize(const MonitorSize& now) {
        MonitorSize other = kMonitorSizes[std::size_t(below(int(kMonitorSizes.size()) - 1))];
        return other == now ? kMonitorSizes.back() : other;
    }
    CornerAndRest::Primary primary() {
        return below(2) == 0 ? CornerAndRest::Primary::Corner : CornerAndRest::Primary::Rest;
    }

    // `r` is drawn before the branch is known. From one monitor: 25 in 100 each for whole screen,
    // another size, docked with the corner primary, docked with the rest primary. From two: 40
    // switch the primary, 30 undock, 30 go whole. From the whole screen: a random size, half alone
    // and half docked. Whether the result fits a screen is not checked here.
    MonitorLayout changed() {
        const int r = below(100);
        if (const auto* corner = std::get_if<CornerMonitor>(&layout_)) {
            if (r < 25) return WholeScreen{};
            if (r < 50) return CornerMonitor{otherSize(corner->size)};
            return CornerAndRest{corner->size, r < 75 ? CornerAndRest::Primary::Corner
                                                      : CornerAndRest::Primary::Rest};
        }
        if (const auto* two = std::get_if<CornerAndRest>(&layout_)) {
            if (r < 40) {
                return CornerAndRest{two->size, two->primary == CornerAndRest::Primary::Corner
                                                    ? CornerAndRest::Primary::Rest
                                                    : CornerAndRest::Primary::Corner};
            }
            if (r < 70) return CornerMonitor{two->size};
            return WholeScreen{};
        }
        const MonitorSize corner = size();
        if (r < 50) return CornerMonitor{corner};
        return CornerAndRest{corner, primary()};
    }

    std::mt19937 random_;
    MonitorLayout layout_ = WholeScreen{};
};

class Generator {
  public:
    Generator(std::uint32_t seed, MonitorChanges monitors) : random_(seed) {
        // The changer shares the seed but draws from its own stream.
        if (monitors == MonitorChanges::Among) monitors_.emplace(seed);
    }

    // One step may append up to three actions: a monitor change, then a click on the chat line and
    // the typing. The kinds run click 52, key 14, type 3, say 4, drag 4, window manager 12, hall
    // message 3 and wait 8 in 100.
    void next(std::vector<Action>& actions) {
        if (monitors_) {
            if (auto change = monitors_->next()) actions.push_back(std::move(*change));
        }
        const int kind = below(100);
        if (kind < 52) {
            actions.push_back(click());
        } else if (kind < 66) {
            actions.push_back(Key{std::string(pick(kKeys))});
        } else if (kind < 69) {
            // Typing goes where the player put the focus: into the chat line first.
            actions.push_back(Click{Button::Left, std::string(kTableWindow), NamedSpot{"聊天行"}});
            actions.push_back(Type{words()});
        } else if (kind < 73) {
            actions.push_back(Say{words()});
        } else if (kind < 77) {
            // Drag targets lie in 0..899 by 0..699.
            actions.push_back(Drag{std::string(kTableWindow), below(900), below(700)});
        } else if (kind < 89) {
            actions.push_back(manage());
        } else if (kind < 92) {
            actions.push_back(Hall{std::string(pick(kHallMessages))});
        } else {
            // Waits last 500 to 4000 ms.
            actions.push_back(Wait{500 + below(3501)});
        }
    }

  private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    template <typename List>
    const typename List::value_type& pick(const List& list) {
        return list[std::size_t(below(int(std::size(list))))];
    }

    // Half of the aims go at the table, a fifth at whatever is on top, the rest at one of the
    // other windows by its caption.
    std::string window(int tablePercent, int topPercent) {
        // `r` below tablePercent aims at the table, the next topPercent at the top window, the
        // rest uniformly at kCaptions[1..]. For clicks (50, 22) that leaves 28 in 100 spread over
        // the eight other captions.
        const int r = below(100);
        if (r < tablePercent) return std::string(kTableWindow);
        if (r < tablePercent + topPercent) return std::string(kTopWindow);
        return std::string(kCaptions[1 + std::size_t(below(int(kCaptions.size()) - 1))]);
    }

    Spot spot(const std::string& caption) {
        // 70 in 100 aims are at something known. The top window gets one of its first eight spots
        // by number. A caption with known spots gets one of them by name.
        const bool aimed = below(100) < 70;
        if (caption == kTopWindow && aimed) return NthSpot{below(8)};
        const auto spots = KnownSpotsOf(caption);
        if (aimed && !spots.empty()) return NamedSpot{std::string(pick(spots).name)};
        // Unaimed, or with no spots known, a point in 0..1000 on each axis, the range ParseSpot
        // accepts.
        return PointSpot{below(1001), below(1001)};
    }

    Click click() {
        const int r = below(100);
        // 65 in 100 left, 20 right, 15 double.
        const Button button = r < 65 ? Button::Left : r < 85 ? Button::Right : Button::Double;
        std::string caption = window(50, 22);
        Spot aim = spot(caption);
        return Click{button, std::move(caption), std::move(aim)};
    }

    WindowManager manage() {
        const int r = below(100);
        // 25 in 100 minimise, 35 activate, 20 move, 20 close.
        const Manage request = r < 25   ? Manage::Minimise
                               : r < 60 ? Manage::Activate
                               : r < 80 ? Manage::Move
                                        : Manage::Close;
        // Only a move gets a target. Other requests keep 0,0, which ToText leaves out.
        WindowManager asked{request, window(40, 30), 0, 0};
        if (request == Manage::Move) {
            asked.x = below(900);
            asked.y = below(700);
        }
        return asked;
    }

    // One to three words of 2 to 6 lowercase letters or digits, joined by single spaces. With no
    // space at either end, RestAfter reads the text back unchanged.
    std::string words() {
        std::string text;
        const int count = 1 + below(3);
        for (int w = 0; w < count; ++w) {
            if (w > 0) text += ' ';
            const int length = 2 + below(5);
            for (int i = 0; i < length; ++i) {
                const int c = below(36);
                text += char(c < 26 ? 'a' + c : '0' + (c - 26));
            }
        }
        return text;
    }

    std::mt19937 random_;
    std::optional<MonitorChanger> monitors_;
};

}  // namespace

std::string ToText(const Action& action) {
    struct Printer {
        std::string operator()(const Click& a) const {
            return "click " + std::string(NameOf(kButtonNames, a.button)) + " " + a.window + " " +
                   SpotText(a.spot);
        }
        std::string operator()(const Key& a) const { return "key " + a.keys; }
        std::string operator()(const Type& a) const { return "type " + a.text; }
        std::string operator()(const WindowManager& a) const {
            std::string text =
                "wm " + std::string(NameOf(kManageNames, a.request)) + " " + a.window;
            // Only a move writes its target, matching ParseAction, which wants four words for a
            // move and three otherwise.
            if (a.request == Manage::Move)
                text += " " + std::to_string(a.x) + "," + std::to_string(a.y);
            return text;
        }
        std::string operator()(const Hall& a) const { return "hall " + a.message; }
        std::string operator()(const Wait& a) const { return "wait " + std::to_string(a.ms); }
        std::string operator()(const Drag& a) const {
            return "drag " + a.window + " " + std::to_string(a.x) + "," + std::to_string(a.y);
        }
        std::string operator()(const Say& a) const { return "say " + a.text; }
        std::string operator()(const Monitors& a) const {
            return "monitors " + LayoutText(a.layout);
        }
    };
    return std::visit(Printer{}, action);
}

// Each verb needs an exact word count, except type and say, which keep the rest of the line. An
// unknown verb, a wrong count or a bad field gives nullopt.
std::optional<Action> ParseAction(std::string_view line) {
    const auto words = Words(line);
    if (words.empty()) return std::nullopt;
    const std::string_view verb = words[0];
    if (verb == "click" && words.size() == 4) {
        const auto button = ValueOf(kButtonNames, words[1]);
        const auto spot = ParseSpot(words[3]);
        if (!button || !spot) return std::nullopt;
        return Click{*button, std::string(words[2]), *spot};
    }
    if (verb == "key" && words.size() == 2) return Key{std::string(words[1])};
    if (verb == "type" && words.size() >= 2) return Type{std::string(RestAfter(line, verb))};
    if (verb == "say" && words.size() >= 2) return Say{std::string(RestAfter(line, verb))};
    if (verb == "drag" && words.size() == 3) {
        const auto to = Pair(words[2]);
        if (!to) return std::nullopt;
        return Drag{std::string(words[1]), to->first, to->second};
    }
    if (verb == "wm" && words.size() >= 3) {
        const auto request = ValueOf(kManageNames, words[1]);
        if (!request) return std::nullopt;
        WindowManager asked{*request, std::string(words[2]), 0, 0};
        if (*request == Manage::Move) {
            const auto to = words.size() == 4 ? Pair(words[3]) : std::nullopt;
            if (!to) return std::nullopt;
            asked.x = to->first;
            asked.y = to->second;
        } else if (words.size() != 3) {
            return std::nullopt;
        }
        return asked;
    }
    // Only hall messages HallMessageNumber knows are accepted, since it gives 0 for any other
    // name.
    if (verb == "hall" && words.size() == 2 && HallMessageNumber(words[1]) != 0)
        return Hall{std::string(words[1])};
    if (verb == "monitors") {
        // The words after the verb go to ParseLayout, so "monitors" alone fails there.
        const auto layout = ParseLayout(std::span(words).subspan(1));
        if (layout) return Monitors{*layout};
        return std::nullopt;
    }
    if (verb == "wait" && words.size() == 2) {
        const auto ms = Number(words[1]);
        // A negative or non-numeric wait falls through to nullopt.
        if (ms && *ms >= 0) return Wait{*ms};
    }
    return std::nullopt;
}

std::string RecipeText(const Recipe& recipe) {
    // The seed line comes first, since ParseRecipe refuses a table line after any action.
    std::string text = "table " + std::to_string(recipe.tableSeed) + "\n";
    for (const Action& action : recipe.actions) text += ToText(action) + "\n";
    return text;
}

// Blank lines and lines whose first word starts with '#' are skipped. On the first bad line,
// `badLine`, where given, gets its 1-based number and the whole recipe is nullopt. Several table
// lines before the actions leave the last seed.
std::optional<Recipe> ParseRecipe(std::string_view text, int* badLine) {
    Recipe recipe;
    std::istringstream lines{std::string(text)};
    int number = 0;
    const auto bad = [&] {
        if (badLine) *badLine = number;
        return std::nullopt;
    };
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const auto words = Words(line);
        // words[0] is never empty, so front() is defined.
        if (words.empty() || words[0].front() == '#') continue;
        if (words[0] == "table") {
            const auto seed = words.size() == 2 ? Number(words[1]) : std::nullopt;
            if (!seed || !recipe.actions.empty()) return bad();
            recipe.tableSeed = *seed;
            continue;
        }
        auto action = ParseAction(line);
        if (!action) return bad();
        recipe.actions.push_back(std::move(*action));
    }
    return recipe;
}

// A click counts where it hits the exit dialog, except with the right button. With the exit dialog
// shown, any key combination containing Return counts, as does typed text containing a space.
// Closing the table window through the window manager also counts.
bool AsksToLeave(const Action& action, std::string_view hitWindow, bool exitDialogShown) {
    if (const auto* click = std::get_if<Click>(&action)) {
        return hitWindow == kExitDialog && click->button != Button::Right;
    }
    if (const auto* key = std::get_if<Key>(&action)) {
        return exitDialogShown && key->keys.find("Return") != std::string::npos;
    }
    if (const auto* type = std::get_if<Type>(&action)) {
        return exitDialogShown && type->text.find(' ') != std::string::npos;
    }
    if (const auto* manage = std::get_if<WindowManager>(&action)) {
        return manage->request == Manage::Close && hitWindow == kTableWindow;
    }
    return false;
}

std::string OwnEndReason(const std::vector<std::string>& serverLog, bool hallWindowThere) {
    // The table server's words: type 28 is the reconnect frame, and a login without an account
    // is the one login it answers with a refusal.
    const auto said = [&](std::string_view words) {
        // Any log line containing the phrase counts. The checks run in order and the first that
        // matches gives the reason.
        return std::any_of(serverLog.begin(), serverLog.end(), [&](const std::string& line) {
            return line.find(words) != std::string::npos;
        });
    };
    // The trailing space keeps "type 280" and the like from matching.
    if (said("refused type 28 ")) return "the server refused its reconnection";
    if (said("a login without an account")) return "the server refused its login";
    if (!hallWindowThere) return "the hall's window went";
    // An empty string means the client ended for no reason of its own found here.
    return {};
}

std::vector<Action> GenerateActions(std::uint32_t seed, int count, MonitorChanges monitors) {
    std::vector<Action> actions;
    Generator generator(seed, monitors);
    while (int(actions.size()) < count) generator.next(actions);
    actions.resize(std::size_t(count));
    return actions;
}

std::span<const KnownSpot> KnownSpotsOf(std::string_view caption) {
    for (const auto& window : kWindows)
        if (window.caption == caption) return window.spots;
    // An unknown caption gets an empty span, which makes spot() fall back to a point.
    return {};
}

std::span<const std::string_view> KnownCaptions() {
    return kCaptions;
}

std::uint32_t HallMessageNumber(std::string_view name) {
    constexpr std::array numbers{hall::kHallMsgRelink, hall::kHallMsgClose, hall::kHallMsgIdle,
                                 hall::kHallMsgInGame};
    for (std::size_t i = 0; i < kHallMessages.size(); ++i)
        if (kHallMessages[i] == name) return numbers[i];
    // 0 marks a name not in kHallMessages.
    return 0;
}

}  // namespace monkey
