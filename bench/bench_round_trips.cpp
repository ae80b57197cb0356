// The X requests whose answer the client waits for (round trips to the X server) while its table
// shows: at rest, and over a game's events played at a brisk pace (speech bubbles, the score
// sheet of a hand's end shown and closed, the table losing the keys to another window and
// getting them back, a drag of the table by its caption), scaled to an hour of play. The client
// runs seated at its table on a private X server under each window manager (openbox and i3; one
// that is not installed is skipped), played by the fake game server and by the person's pointer
// through XTest.
//
// The count comes from a counter preloaded into the client (round_trip_counter/): every call of
// libxcb's xcb_wait_for_reply and xcb_wait_for_reply64, which each xcb_*_reply of the client, of
// Qt and of libxcb itself calls, as does Xlib's _XReply. libxcb's xcb_request_check (a checked
// request's error) waits through neither, so it is counted apart, beside the figures.
//
// Each kind of event is played after one of its kind has warmed up (a window's first show) and is
// counted from its start until it has played out (a bubble faded, the sheet gone, the keys back,
// the table let go) and the client has stood still a moment, so that no event shares its work
// with the next, as in play, where they come seconds apart; the count at rest over the same time
// is taken off. The person reads the sheet, and stays in the other window, a second. A figure
// varies with the pace where the client's work follows the X server's events one by one (a
// drag's moves, each drawing of a window). An hour of play is 40 hands, each with its score sheet
// shown and put away and a drag of the table of 200 steps, 300 chat lines shown as bubbles and 60
// activations of the table, over an hour at rest.
//
// KORVASH_BENCH_CLIENT names another build of the client to measure instead (an earlier one, to
// compare).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "round_trip_counter/counts_file.h"
#include "started_program.h"
#include "support/desktop_window_manager.h"
#include "support/server_frames.h"
#include "table_on_desktop.h"

// Xlib last: its macros clash with other names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using bench::Clock;
using bench::Rect;
using bench::waitUntil;
using Manager = support::DesktopWindowManager::Kind;
using round_trips::Reading;

// Room beside the table for the other window and for the drag.
constexpr support::ScreenSize kScreenSize{1920, 1080};

// An hour of play.
constexpr double kHandsPerHour = 40;
constexpr double kBubblesPerHour = 300;
constexpr double kActivationsPerHour = 60;
constexpr double kDragStepsPerHand = 200;

// What the benchmark plays.
constexpr auto kRestSpan = std::chrono::seconds(8);
// A bubble lives five seconds or so. Chat lines in play come a dozen seconds apart: the bubbles
// are counted one after another, each robot's once (the warm-up opens all three at once).
constexpr int kBubbles = 3;
constexpr int kSheets = 3;
constexpr int kActivations = 4;
constexpr int kDrags = 2;
// A drag goes there and back, a mouse's report every 8 ms (125 a second).
constexpr int kDragSteps = 200;
constexpr int kDragStepPixels = 3;
constexpr auto kDragStepGap = std::chrono::milliseconds(8);
// The window manager takes a move over from the client once the client has asked.
constexpr auto kMoveHandOver = std::chrono::milliseconds(500);
// Long enough that what one event set going has ended before the next begins: the client reads
// the desktop again a moment (300 ms) after the window manager's list of windows changed, once
// for all the changes of that moment, so events run together would share what in play each
// pays alone.
constexpr auto kQuiet = std::chrono::milliseconds(700);
// How long the person reads the score sheet, and stays in the other window, before going on.
constexpr auto kPersonsPause = std::chrono::seconds(1);
constexpr auto kQuietLimit = std::chrono::seconds(20);
constexpr auto kStepLimit = std::chrono::seconds(10);

// The seats that speak, by their flags: left, opposite and right of the client's own (1).
constexpr std::uint8_t kSpeakingSeats[] = {2, 4, 8};
// The caption bar of the framed table, between its caption and its buttons, in its pixels.
constexpr int kCaptionBarX = 400;
constexpr int kCaptionBarY = 8;
// The score sheet's close button, from its top right corner.
constexpr int kCloseFromRight = 10;
constexpr int kCloseFromTop = 19;
const char* const kBubbleCaption = "speakbox";

Reading operator-(const Reading& after, const Reading& before) {
    return {after.replies - before.replies, after.checks - before.checks};
}

// Round trips per event, or per minute at rest.
struct Rate {
    double replies = 0;
    double checks = 0;
};

// The rate of one of `parts` that an event is made of.
Rate perPart(const Rate& event, double parts) {
    return {event.replies / parts, event.checks / parts};
}

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The desktop with the client seated at its table and counted, and the person at it: the pointer
// (XTest) and the window that takes the keys from the table.
class CountedTable {
  public:
    explicit CountedTable(Manager manager) : desk_(kScreenSize, manager) {
        if (!desk_.problem.empty()) {
            problem = desk_.problem;
            return;
        }
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(desk_.display, &event, &error, &major, &minor)) {
            problem = "the X server has no XTest";
            return;
        }
        if (!counts_.ready()) {
            problem = "cannot make the counts' file";
            return;
        }
        // The quick phrase the robots say, whose bubble shows.
        desk_.client.addProgramFile("chat.txt", "[chat]\r\nnum=1\r\n1=hi\r\n");
        client_ = desk_.startClient(counts_.environment(ROUND_TRIP_COUNTER));
        if (!desk_.seatClient()) {
            problem = "the client did not come to its table; " + desk_.shown();
            return;
        }
        table_ = desk_.findWindow(bench::kTableCaption);
        other_ = XCreateSimpleWindow(desk_.display, DefaultRootWindow(desk_.display), 0, 0, 320,
                                     240, 0, 0, 0x4080C0);
        desk_.name(other_, "another program");
        park();
    }

    std::string problem;

    Reading counted() const { return counts_.now(); }

    // Waits until the count has stood still for kQuiet.
    bool waitQuiet() const {
        Reading last = counted();
        auto stillSince = Clock::now();
        return waitUntil(
            [&] {
                const Reading now = counted();
                if (now.replies != last.replies || now.checks != last.checks) {
                    last = now;
                    stillSince = Clock::now();
                }
                return Clock::now() - stillSince >= kQuiet;
            },
            kQuietLimit);
    }

    // The robots of `seats` say their quick phrase at once; their bubbles show, fade and go.
    std::string bubbles(std::span<const std::uint8_t> seats) {
        for (const std::uint8_t seat : seats) {
            desk_.server.send(
                support::BuildChat({.seat = seat, .phraseList = 1, .phraseNo = 1, .text = "hi"}));
        }
        if (!waitUntil([&] { return bubblesShown() == seats.size(); }, kStepLimit)) {
            return std::to_string(bubblesShown()) + " bubbles showed of " +
                   std::to_string(seats.size());
        }
        if (!waitUntil([&] { return bubblesShown() == 0; }, kStepLimit)) {
            return "the bubbles stayed";
        }
        return {};
    }

    // A hand's four results bring the score sheet; the person closes it with its close button.
    std::string sheet() {
        desk_.server.send(support::PlainHandResult(1, true, 300));
        desk_.server.send(support::PlainHandResult(2, false, 200));
        desk_.server.send(support::PlainHandResult(4, true, 100));
        desk_.server.send(support::PlainHandResult(8, false, 200));
        ::Window sheet = 0;
        if (!waitUntil([&] { return (sheet = desk_.findWindow(bench::kSheetCaption)) != 0; },
                       kStepLimit)) {
            return "no score sheet";
        }
        std::this_thread::sleep_for(kPersonsPause);
        const Rect place = desk_.screenPlaceOf(sheet);
        click(place.right() - kCloseFromRight, place.y + kCloseFromTop);
        const bool closed =
            waitUntil([&] { return desk_.findWindow(bench::kSheetCaption) == 0; }, kStepLimit);
        park();
        return closed ? "" : "the score sheet stayed after a click on its close button";
    }

    // Another program's window comes up and takes the keys; the table is made the active window
    // again, as a taskbar does, and the other window goes.
    std::string activation() {
        XMapWindow(desk_.display, other_);
        XSync(desk_.display, False);
        if (!waitUntil([&] { return desk_.activeWindow() == other_; }, std::chrono::seconds(2))) {
            // A manager that leaves a new window without the keys is asked for them.
            desk_.activate(other_);
            if (!waitUntil([&] { return desk_.activeWindow() == other_; }, kStepLimit)) {
                return "the other window did not take the keys";
            }
        }
        std::this_thread::sleep_for(kPersonsPause);
        desk_.activate(table_);
        const bool back = waitUntil([&] { return desk_.activeWindow() == table_; }, kStepLimit);
        XWithdrawWindow(desk_.display, other_, DefaultScreen(desk_.display));
        XSync(desk_.display, False);
        if (!waitUntil([&] { return !desk_.viewable(other_); }, kStepLimit)) {
            return "the other window stayed";
        }
        desk_.drain();
        return back ? "" : "the table did not get the keys back";
    }

    // The person drags the table by its caption bar, there and back, kDragSteps steps. Where the
    // window manager did not carry the table along, `moved` stays false.
    std::string drag(bool& moved) {
        const Rect start = desk_.screenPlaceOf(table_);
        const int x = start.x + kCaptionBarX;
        const int y = start.y + kCaptionBarY;
        pointTo(x, y);
        XTestFakeButtonEvent(desk_.display, Button1, True, CurrentTime);
        XSync(desk_.display, False);
        std::this_thread::sleep_for(kMoveHandOver);
        const int half = kDragSteps / 2;
        for (int step = 1; step <= kDragSteps; ++step) {
            const int out = step <= half ? step : kDragSteps - step;
            pointTo(x + out * kDragStepPixels, y);
            if (step == half) moved = moved || desk_.screenPlaceOf(table_).x != start.x;
            std::this_thread::sleep_for(kDragStepGap);
        }
        XTestFakeButtonEvent(desk_.display, Button1, False, CurrentTime);
        XSync(desk_.display, False);
        park();
        desk_.drain();
        return {};
    }

  private:
    void pointTo(int x, int y) const {
        XTestFakeMotionEvent(desk_.display, -1, x, y, CurrentTime);
        XSync(desk_.display, False);
    }

    void click(int x, int y) const {
        pointTo(x, y);
        XTestFakeButtonEvent(desk_.display, Button1, True, CurrentTime);
        XTestFakeButtonEvent(desk_.display, Button1, False, CurrentTime);
        XSync(desk_.display, False);
    }

    // The pointer rests in the top corner farther from the table, where nothing shows.
    void park() const {
        const Rect table = desk_.screenPlaceOf(table_);
        const bool tableLeft = table.x + table.width / 2 < kScreenSize.width / 2;
        pointTo(tableLeft ? kScreenSize.width - 1 : 0, 0);
    }

    // The bubbles on the screen: viewable and not parked off it, as the client parks a faded
    // one.
    std::size_t bubblesShown() const {
        std::size_t shown = 0;
        for (const ::Window window : desk_.topLevelWindows()) {
            if (desk_.captionOf(window) != kBubbleCaption || !desk_.viewable(window)) continue;
            const Rect place = desk_.screenPlaceOf(window);
            if (place.right() > 0 && place.bottom() > 0 && place.x < kScreenSize.width &&
                place.y < kScreenSize.height) {
                ++shown;
            }
        }
        return shown;
    }

    bench::TableDesktop desk_;
    round_trips::CountsFile counts_;
    std::unique_ptr<bench::Child> client_;
    ::Window table_ = 0;
    ::Window other_ = 0;
};

// The count per minute at rest over kRestSpan.
Rate measureRest(const CountedTable& table) {
    const Reading before = table.counted();
    const auto start = Clock::now();
    std::this_thread::sleep_for(kRestSpan);
    const Reading spent = table.counted() - before;
    const double minutes = millisSince(start) / 60000;
    return {double(spent.replies) / minutes, double(spent.checks) / minutes};
}

// A kind of event: the first of its kind, which opens its windows, and one event; each gives
// what went wrong.
struct EventKind {
    std::function<std::string()> warmUp;
    std::function<std::string()> play;
};

// Plays `events` events of one kind after its warm-up and gives the count per event beyond what
// rest would have come to over the same time; `problem` set instead when an event failed.
Rate measureEvents(CountedTable& table, const Rate& rest, int events, const EventKind& kind,
                   std::string& problem) {
    problem = kind.warmUp();
    if (problem.empty() && !table.waitQuiet()) problem = "the client did not come to rest";
    if (!problem.empty()) return {};
    const Reading before = table.counted();
    const auto start = Clock::now();
    for (int i = 0; i < events && problem.empty(); ++i) {
        problem = kind.play();
        table.waitQuiet();
    }
    const Reading spent = table.counted() - before;
    const double minutes = millisSince(start) / 60000;
    return {(double(spent.replies) - rest.replies * minutes) / events,
            (double(spent.checks) - rest.checks * minutes) / events};
}

struct Figures {
    Rate restPerMinute;
    Rate bubble;
    Rate sheet;
    Rate activation;
    Rate dragStep;
    bool dragMoved = false;

    Rate hour() const {
        const auto hourOf = [&](double Rate::*which) {
            return restPerMinute.*which * 60 + bubble.*which * kBubblesPerHour +
                   sheet.*which * kHandsPerHour + activation.*which * kActivationsPerHour +
                   dragStep.*which * kDragStepsPerHand * kHandsPerHour;
        };
        return {hourOf(&Rate::replies), hourOf(&Rate::checks)};
    }
};

struct Row {
    std::string manager;
    Figures figures;
};
std::vector<Row> rows;

void RoundTripsOverAGame(benchmark::State& state, Manager manager, const char* name) {
    if (!support::DesktopWindowManager::findExecutable(manager)) {
        state.SkipWithError((std::string(name) + " is not installed (package " +
                             support::DesktopWindowManager::packageOf(manager) + ")")
                                .c_str());
        return;
    }
    CountedTable table(manager);
    if (!table.problem.empty()) {
        state.SkipWithError(table.problem.c_str());
        return;
    }
    if (!table.waitQuiet()) {
        state.SkipWithError("the client never came to rest at its table");
        return;
    }
    if (table.counted().replies == 0) {
        state.SkipWithError("the counter saw no round trip: it was not preloaded into the client");
        return;
    }
    for (auto _ : state) {
        Figures figures;
        figures.restPerMinute = measureRest(table);
        const auto same = [](std::function<std::string()> play) { return EventKind{play, play}; };
        // Each kind's figure, per event or (a drag) per part of one.
        struct Phase {
            const char* name;
            int events;
            int parts;
            EventKind kind;
            Rate Figures::*figure;
        };
        const Phase phases[] = {
            {"bubbles",
             kBubbles,
             1,
             {[&] { return table.bubbles(kSpeakingSeats); },
              [&, next = std::size_t(0)]() mutable {
                  return table.bubbles(
                      std::span(&kSpeakingSeats[next++ % std::size(kSpeakingSeats)], 1));
              }},
             &Figures::bubble},
            {"activations", kActivations, 1, same([&] { return table.activation(); }),
             &Figures::activation},
            {"drags", kDrags, kDragSteps, same([&] { return table.drag(figures.dragMoved); }),
             &Figures::dragStep},
            // Last: the next-hand clock that each sheet starts runs on after it.
            {"score sheets", kSheets, 1, same([&] { return table.sheet(); }), &Figures::sheet},
        };
        for (const Phase& phase : phases) {
            std::string problem;
            const Rate perEvent =
                measureEvents(table, figures.restPerMinute, phase.events, phase.kind, problem);
            if (!problem.empty()) {
                state.SkipWithError((std::string(phase.name) + ": " + problem).c_str());
                return;
            }
            figures.*phase.figure = perPart(perEvent, phase.parts);
        }

        state.counters["at_rest_per_min"] = figures.restPerMinute.replies;
        state.counters["per_bubble"] = figures.bubble.replies;
        state.counters["per_sheet"] = figures.sheet.replies;
        state.counters["per_activation"] = figures.activation.replies;
        state.counters["per_drag_step"] = figures.dragStep.replies;
        state.counters["per_hour"] = figures.hour().replies;
        state.counters["checks_per_hour"] = figures.hour().checks;
        rows.push_back({name, figures});
    }
}
BENCHMARK_CAPTURE(RoundTripsOverAGame, openbox, Manager::Openbox, "openbox")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(RoundTripsOverAGame, i3, Manager::I3, "i3")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void printTable() {
    if (rows.empty()) return;
    std::printf(
        "X round trips of the client at its table (waits for a reply; beside them, "
        "xcb_request_check calls)\n");
    std::printf("  %-10s %14s %14s %14s %16s %16s %18s\n", "", "at rest / min", "per bubble",
                "per sheet", "per activation", "per drag step", "per hour of play");
    for (const Row& row : rows) {
        const Figures& f = row.figures;
        const Rate hour = f.hour();
        const auto cell = [](const Rate& rate) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f (%.2f)", rate.replies, rate.checks);
            return std::string(text);
        };
        std::printf("  %-10s %14s %14s %14s %16s %16s %18s%s\n", row.manager.c_str(),
                    cell(f.restPerMinute).c_str(), cell(f.bubble).c_str(), cell(f.sheet).c_str(),
                    cell(f.activation).c_str(), cell(f.dragStep).c_str(), cell(hour).c_str(),
                    f.dragMoved ? "" : "  (the manager did not move the table in the drag)");
    }
    std::printf(
        "  an hour: %g hands (a score sheet and a drag of %g steps each), %g bubbles, %g "
        "activations\n",
        kHandsPerHour, kDragStepsPerHand, kBubblesPerHour, kActivationsPerHour);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}
