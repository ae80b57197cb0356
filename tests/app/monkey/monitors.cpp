/*
 * Turns a monitor layout into rectangles on the X screen, reads the monitors `xrandr
 * --listmonitors` prints, and builds the argument list of one xrandr run from the listed monitors
 * to the wanted ones. MonitorsOn gives the wanted places and ParseMonitorList the current ones.
 * XrandrArguments compares the two by place and primary flag and returns nothing where they
 * already match. No command is run here.
 */
#include "monkey/monitors.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace monkey {

namespace {

// The smallest primary monitor the table is moved to: the table picture at the full scale. The
// client keeps the scale it started with, so on a smaller monitor the table window would crop
// the full picture (its toolbar and chat line off the window) where the rules and the aims
// take the reduced one.
constexpr QSize kSmallestMonitor(1024, 768);
// Millimetres at 96 dots an inch, as a monitor of that many pixels has them.
int Millimetres(int pixels) {
    // Integer division truncates: 1920 pixels give 508 and 1080 give 285 (from 285.75).
    return pixels * 254 / 960;
}

// Writes xrandr's width/mm x height/mm +x +y form: an 800 x 600 rectangle at 0,0 becomes
// "800/211x600/158+0+0". The millimetres play no part in deciding whether the monitors changed.
std::string Geometry(const QRect& place) {
    return std::to_string(place.width()) + "/" + std::to_string(Millimetres(place.width())) + "x" +
           std::to_string(place.height()) + "/" + std::to_string(Millimetres(place.height())) +
           "+" + std::to_string(place.x()) + "+" + std::to_string(place.y());
}

}  // namespace

std::optional<std::vector<MonitorPlace>> MonitorsOn(const MonitorLayout& layout, QSize screen) {
    if (std::holds_alternative<WholeScreen>(layout)) return std::vector<MonitorPlace>{};
    const bool two = std::holds_alternative<CornerAndRest>(layout);
    const MonitorSize size =
        two ? std::get<CornerAndRest>(layout).size : std::get<CornerMonitor>(layout).size;
    // The corner monitor always sits at the origin at the layout's size, and starts as the primary
    // one.
    std::vector<MonitorPlace> monitors{{QRect(0, 0, size.width, size.height), true}};
    if (two) {
        // The rest takes the leftover width and the full height: a 1024 x 768 corner on 1920 x
        // 1080 leaves QRect(1024, 0, 896, 1080). A corner as wide as the screen or wider leaves a
        // width of zero or less, which the fit check rejects as empty.
        monitors.push_back(
            {QRect(size.width, 0, screen.width() - size.width, screen.height()),
             std::get<CornerAndRest>(layout).primary == CornerAndRest::Primary::Rest});
        monitors.front().primary = !monitors.back().primary;
    }
    const QRect whole(QPoint(0, 0), screen);
    // Each monitor must be non-empty and inside the screen, and the primary must be at least 1024
    // x 768. Rest as primary beside a 1024-wide corner on 1920 is only 896 wide, so that layout
    // gives nullopt.
    const bool fit = std::all_of(monitors.begin(), monitors.end(), [&](const MonitorPlace& m) {
        return !m.place.isEmpty() && whole.contains(m.place) &&
               (!m.primary || (m.place.width() >= kSmallestMonitor.width() &&
                               m.place.height() >= kSmallestMonitor.height()));
    });
    if (!fit) return std::nullopt;
    return monitors;
}

std::vector<ListedMonitor> ParseMonitorList(std::string_view text) {
    std::vector<ListedMonitor> listed;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        // " 0: +*screen 1920/508x1080/286+0+0  screen"
        std::istringstream words(line);
        std::string index;
        std::string name;
        std::string geometry;
        // Skips lines with fewer than three words or a first word not ending in ':'. The
        // "Monitors: 2" header ends in ':' but has no third word.
        if (!(words >> index >> name >> geometry) || index.empty() || index.back() != ':') continue;
        ListedMonitor monitor;
        // In the listing '+' comes before '*', as in "+*screen", so the marks are stripped in that
        // order.
        monitor.automatic = name.starts_with('+');
        if (monitor.automatic) name.erase(0, 1);
        monitor.primary = name.starts_with('*');
        if (monitor.primary) name.erase(0, 1);
        monitor.name = name;
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
        int mmWidth = 0;
        int mmHeight = 0;
        // The last two %d read the signed offsets: "1120/296x1080/285+800+0" gives width 1120,
        // height 1080, x 800 and y 0. A line yielding fewer than six numbers is dropped.
        if (std::sscanf(geometry.c_str(), "%d/%dx%d/%d%d%d", &width, &mmWidth, &height, &mmHeight,
                        &x, &y) != 6) {
            continue;
        }
        monitor.place = QRect(x, y, width, height);
        listed.push_back(std::move(monitor));
    }
    return listed;
}

std::optional<QRect> PrimaryMonitor(const std::vector<ListedMonitor>& listed) {
    if (listed.empty()) return std::nullopt;
    const auto primary = std::find_if(listed.begin(), listed.end(),
                                      [](const ListedMonitor& m) { return m.primary; });
    return (primary != listed.end() ? *primary : listed.front()).place;
}

std::vector<std::string> XrandrArguments(const std::vector<ListedMonitor>& listed,
                                         const std::vector<MonitorPlace>& wanted,
                                         std::string_view output) {
    std::vector<MonitorPlace> defined;
    std::vector<std::string> arguments;
    for (const ListedMonitor& monitor : listed) {
        if (monitor.automatic) continue;
        defined.push_back({monitor.place, monitor.primary});
        arguments.insert(arguments.end(), {"--delmonitor", monitor.name});
    }
    // Sorting both sides by top-left corner makes the comparison ignore the order xrandr lists
    // monitors in.
    const auto byPlace = [](const MonitorPlace& a, const MonitorPlace& b) {
        return std::pair(a.place.x(), a.place.y()) < std::pair(b.place.x(), b.place.y());
    };
    std::vector<MonitorPlace> sortedWanted = wanted;
    std::sort(defined.begin(), defined.end(), byPlace);
    std::sort(sortedWanted.begin(), sortedWanted.end(), byPlace);
    // Where the places and primary flags already match, the deletions are dropped too.
    if (defined == sortedWanted) return {};
    // The deletions come first in the same run. New monitors are named MONKEY0, MONKEY1, … in
    // `wanted` order with '*' on the primary, and only the first one takes `output`.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        arguments.insert(
            arguments.end(),
            {"--setmonitor", (wanted[i].primary ? "*MONKEY" : "MONKEY") + std::to_string(i),
             Geometry(wanted[i].place), i == 0 ? std::string(output) : "none"});
    }
    return arguments;
}

}  // namespace monkey
