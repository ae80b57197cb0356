// What another program's window costs the client as the player drags it about the desktop,
// side by side with the least Qt program that shows a window of the table's size (bare_window),
// both on one private X server under a window manager (openbox) and no compositing manager, in
// the same run. The window is moved a thousand times beside the table (and beside the bare
// window), then over the table, and over the bare window; first with no see-through window up,
// then with the score sheet up over the table. The figures are each program's CPU per move, all
// of it and beyond what it spends at rest over the same time (the client's clocks tick on their
// own).
//
// KORVASH_BENCH_CLIENT names another build of the client to measure instead (an earlier one, to
// compare); KORVASH_BENCH_WRAPPER runs the client under a profiler, as in bench_startup.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "started_program.h"
#include "support/server_frames.h"
#include "table_on_desktop.h"

// Xlib last: its macros clash with other names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using bench::Child;
using bench::Clock;
using bench::Rect;
using bench::waitUntil;
using Desk = bench::TableDesktop;

constexpr int kMoves = 1000;
// A drag's pace leaves each move time to be handled before the next, as 60 moves a second do;
// faster, the programs would see moves merged.
constexpr auto kBetweenMoves = std::chrono::milliseconds(4);
constexpr auto kIdle = std::chrono::seconds(2);
// The next-hand clock beneath the score sheet runs for fifteen seconds.
constexpr auto kNextHandClock = std::chrono::seconds(17);
// Wide enough for the table, the bare window and a strip beside both.
constexpr support::ScreenSize kScreenSize{3400, 1024};
constexpr int kMoverWidth = 240;
constexpr int kMoverHeight = 180;
constexpr int kStep = 8;
const char* const kBareCaption = "bare window";

// Another program's window, managed by the window manager and moved as a drag moves it.
struct Mover {
    const Desk& desk;
    ::Window window = 0;
    ::Window frame = 0;

    explicit Mover(const Desk& d) : desk(d) {
        Display* display = desk.display;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kMoverWidth,
                                     kMoverHeight, 0, 0, 0x4080C0);
        desk.name(window, "another program");
        XSizeHints hints{};
        hints.flags = USPosition | PPosition;
        XSetWMNormalHints(display, window, &hints);
        XMapWindow(display, window);
        XSync(display, False);
    }

    bool ready() {
        if (!waitUntil([&] { return desk.viewable(window); })) return false;
        frame = desk.frameOf(window);
        return true;
    }

    void moveTo(int x, int y) const {
        XMoveWindow(desk.display, window, x, y);
        XFlush(desk.display);
        desk.waitConfigured(frame, std::chrono::milliseconds(100));
        std::this_thread::sleep_for(kBetweenMoves);
    }
};

// Back and forth along a row through `area`, a step at a time, kMoves places.
std::vector<std::pair<int, int>> pathThrough(const Rect& area) {
    std::vector<std::pair<int, int>> path;
    const int from = area.x;
    const int to = std::max(from + kStep, area.right() - kMoverWidth);
    const int y = area.y + std::max(0, (area.height - kMoverHeight) / 2);
    int x = from;
    int direction = 1;
    while (int(path.size()) < kMoves) {
        path.emplace_back(x, y);
        if (x + direction * kStep > to || x + direction * kStep < from) direction = -direction;
        x += direction * kStep;
    }
    return path;
}

struct Programs {
    std::unique_ptr<Child> client;
    std::unique_ptr<Child> bare;
};

// CPU per move of each program over one path: all of it, and with what the program spends at
// rest over the same time taken off.
struct PerMove {
    double client = 0;
    double bare = 0;
    double clientBeyondRest = 0;
    double bareBeyondRest = 0;
};

struct Resting {
    double clientPerMs = 0;
    double barePerMs = 0;
};

Resting measureRest(const Programs& programs) {
    const double client = programs.client->cpuMs();
    const double bare = programs.bare->cpuMs();
    const auto start = Clock::now();
    std::this_thread::sleep_for(kIdle);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {(programs.client->cpuMs() - client) / ms, (programs.bare->cpuMs() - bare) / ms};
}

PerMove measureMoves(const Programs& programs, const Mover& mover, const Resting& rest,
                     const std::vector<std::pair<int, int>>& path) {
    mover.moveTo(path.front().first, path.front().second);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    mover.desk.drain();
    const double client = programs.client->cpuMs();
    const double bare = programs.bare->cpuMs();
    const auto start = Clock::now();
    for (const auto& [x, y] : path) mover.moveTo(x, y);
    // What the last moves set going.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double moves = double(path.size());
    const double clientSpent = programs.client->cpuMs() - client;
    const double bareSpent = programs.bare->cpuMs() - bare;
    return {clientSpent / moves, bareSpent / moves,
            std::max(0.0, clientSpent - rest.clientPerMs * ms) / moves,
            std::max(0.0, bareSpent - rest.barePerMs * ms) / moves};
}

struct Row {
    const char* name;
    PerMove client;  // the client's figures
    PerMove bare;    // the bare window's: of the same run, or over the table of the window moved
                     // over the bare window
};
std::vector<Row> rows;

// The widest stretch of the screen's width that neither window covers.
Rect besideBoth(const Desk& d, const Rect& table, const Rect& bare) {
    const int width = DisplayWidth(d.display, DefaultScreen(d.display));
    const int height = DisplayHeight(d.display, DefaultScreen(d.display));
    std::vector<std::pair<int, int>> taken = {{table.x, table.right()}, {bare.x, bare.right()}};
    std::sort(taken.begin(), taken.end());
    Rect best;
    int from = 0;
    for (const auto& [left, right] : taken) {
        if (left - from > best.width) best = {from, 0, left - from, height};
        from = std::max(from, right);
    }
    if (width - from > best.width) best = {from, 0, width - from, height};
    return best;
}

void ClientAndBareWindowAsAnotherWindowMoves(benchmark::State& state) {
    Desk d(kScreenSize);
    if (!d.problem.empty()) {
        state.SkipWithError(d.problem.c_str());
        return;
    }
    Programs programs;
    programs.bare =
        std::make_unique<Child>(BARE_WINDOW_EXE, std::vector<std::string>{}, d.environment);
    programs.client = d.startClient();
    if (!d.seatClient()) {
        state.SkipWithError(("the client did not come to its table; " + d.shown()).c_str());
        return;
    }
    if (!waitUntil([&] { return d.findWindow(kBareCaption) != 0; })) {
        state.SkipWithError("the bare window did not show");
        return;
    }
    const ::Window tableFrame = d.frameOf(d.findWindow(bench::kTableCaption));
    const Rect table = d.placeOf(tableFrame);
    // The bare window goes beside the table, on the side with more room.
    const ::Window bareWindow = d.findWindow(kBareCaption);
    const int screenWidth = DisplayWidth(d.display, DefaultScreen(d.display));
    const int bareX = table.x > screenWidth - table.right() ? 0 : screenWidth - 1060;
    XMoveWindow(d.display, bareWindow, bareX, 0);
    XSync(d.display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Rect bare = d.placeOf(d.frameOf(bareWindow));
    Mover mover(d);
    if (!mover.ready()) {
        state.SkipWithError("the other program's window did not show");
        return;
    }
    const Rect beside = besideBoth(d, table, bare);
    std::printf("table at %d,%d %dx%d; bare window at %d,%d %dx%d; beside %d..%d\n", table.x,
                table.y, table.width, table.height, bare.x, bare.y, bare.width, bare.height,
                beside.x, beside.right());

    for (auto _ : state) {
        Resting rest = measureRest(programs);
        const PerMove besidePlain = measureMoves(programs, mover, rest, pathThrough(beside));
        const PerMove overPlain = measureMoves(programs, mover, rest, pathThrough(table));
        const PerMove overBare = measureMoves(programs, mover, rest, pathThrough(bare));
        mover.moveTo(beside.x, 0);

        // The hand's four results bring the score sheet up over the table; its next-hand clock
        // is left to run out first.
        d.server.send(support::PlainHandResult(2, false, 200));
        d.server.send(support::PlainHandResult(1, true, 300));
        d.server.send(support::PlainHandResult(8, false, 200));
        d.server.send(support::PlainHandResult(4, true, 100));
        if (!waitUntil([&] { return d.findWindow(bench::kSheetCaption) != 0; })) {
            state.SkipWithError("no score sheet");
            return;
        }
        std::this_thread::sleep_for(kNextHandClock);
        const Rect sheet = d.placeOf(d.frameOf(d.findWindow(bench::kSheetCaption)));
        std::printf("score sheet at %d,%d %dx%d\n", sheet.x, sheet.y, sheet.width, sheet.height);
        rest = measureRest(programs);
        const PerMove besideSheet = measureMoves(programs, mover, rest, pathThrough(beside));
        const PerMove overSheet = measureMoves(programs, mover, rest, pathThrough(table));
        if (d.findWindow(bench::kSheetCaption) == 0) {
            state.SkipWithError("the score sheet went while the window moved");
            return;
        }
        rows = {{"beside the table, no see-through window up", besidePlain, besidePlain},
                {"over the table, no see-through window up", overPlain, overBare},
                {"beside the table, score sheet up", besideSheet, besideSheet},
                {"over the table, score sheet up", overSheet, overBare}};
    }
}
BENCHMARK(ClientAndBareWindowAsAnotherWindowMoves)->Iterations(1)->Unit(benchmark::kSecond);

void printTable() {
    if (rows.empty()) return;
    std::printf("CPU per move of another program's window (%d moves each, %d ms apart)\n", kMoves,
                int(kBetweenMoves.count()));
    std::printf("  %-44s %9s %9s %6s   %s\n", "", "client", "bare", "ratio",
                "beyond each one's CPU at rest: client, bare");
    for (const Row& row : rows) {
        // The bare window may spend nothing measurable: no ratio then.
        char ratio[16] = "     -";
        if (row.bare.bare >= 0.001) {
            std::snprintf(ratio, sizeof ratio, "%6.2f", row.client.client / row.bare.bare);
        }
        std::printf("  %-44s %6.3f ms %6.3f ms %s   %6.3f ms %6.3f ms\n", row.name,
                    row.client.client, row.bare.bare, ratio, row.client.clientBeyondRest,
                    row.bare.bareBeyondRest);
    }
    std::printf("  (over the table, the bare window's figures are for the window moved over it)\n");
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
