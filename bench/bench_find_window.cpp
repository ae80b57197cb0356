// What finding a window by a caption no window has costs on a full desktop, as the client looks
// for a music box that is not running or the hall looks for a table that is not there yet: 200
// programs' windows framed by a window manager (openbox, whose frames hold some seventy
// decoration windows each, and mutter, whose frames hold the program's window alone) on a
// private X server. The lookup goes through the whole desktop before it can say no; the figure
// is the time of one such lookup, which the caller spends waiting on its own thread.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/desktop/x11_desktop.h"
#include "platform/runtime/scheduler.h"
#include "support/desktop_window_manager.h"
#include "support/xvfb_server.h"

// Xlib last: its macros clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Kind = support::DesktopWindowManager::Kind;

constexpr int kWindows = 200;
constexpr auto kSettleLimit = std::chrono::seconds(60);

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The number of windows the manager lists as its own.
unsigned long ManagedCount(Display* display) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display),
                       XInternAtom(display, "_NET_CLIENT_LIST", False), 0, 65536, False, XA_WINDOW,
                       &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return data ? count : 0;
}

// Every window below `window`, itself left out.
unsigned long WindowsBelow(Display* display, ::Window window) {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    unsigned long all = count;
    for (unsigned int i = 0; i < count; ++i) all += WindowsBelow(display, children[i]);
    if (children) XFree(children);
    return all;
}

void MissingCaptionOnAFullDesktop(benchmark::State& state, Kind kind) {
    support::XvfbServer xvfb;
    if (!xvfb.running()) return state.SkipWithError(("no Xvfb: " + xvfb.problem()).c_str());
    support::DesktopWindowManager manager(xvfb.display(), kind);
    if (!manager.running()) return state.SkipWithError(manager.problem().c_str());
    Display* programs = XOpenDisplay(xvfb.display().c_str());
    if (!programs) return state.SkipWithError("cannot open the display");
    XSetErrorHandler(ignoreErrors);
    // openbox names itself on the root a moment before it takes the windows mapped: one window
    // is mapped (again) until the manager has it, before the others come.
    const ::Window first =
        XCreateSimpleWindow(programs, DefaultRootWindow(programs), 0, 0, 200, 120, 0, 0, 0);
    XStoreName(programs, first, "program 0");
    const auto deadline = std::chrono::steady_clock::now() + kSettleLimit;
    for (int attempt = 0; ManagedCount(programs) < 1; ++attempt) {
        if (std::chrono::steady_clock::now() > deadline) {
            XCloseDisplay(programs);
            return state.SkipWithError("the manager took no window in");
        }
        if (attempt % 20 == 0) {
            XUnmapWindow(programs, first);
            XMapWindow(programs, first);
            XSync(programs, False);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int i = 1; i < kWindows; ++i) {
        const ::Window window = XCreateSimpleWindow(
            programs, DefaultRootWindow(programs), (i % 20) * 60, (i / 20) * 90, 200, 120, 0, 0, 0);
        XStoreName(programs, window, ("program " + std::to_string(i)).c_str());
        XMapWindow(programs, window);
    }
    XSync(programs, False);
    while (ManagedCount(programs) < kWindows) {
        if (std::chrono::steady_clock::now() > deadline) {
            const std::string taken = "the manager took " + std::to_string(ManagedCount(programs)) +
                                      " windows of " + std::to_string(kWindows) + " in";
            XCloseDisplay(programs);
            return state.SkipWithError(taken.c_str());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    int argc = 1;
    char name[] = "bench_find_window";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    platform::Scheduler scheduler(platform::Scheduler::Mode::Real);
    const auto desktop = platform::X11Desktop::open(scheduler, xvfb.display());
    if (!desktop) {
        XCloseDisplay(programs);
        return state.SkipWithError("the desktop did not open");
    }
    for (auto _ : state) {
        if (desktop->findWindow(QStringLiteral("no such window"))) {
            state.SkipWithError("found a window of a caption nobody has");
            break;
        }
    }
    state.counters["windows_on_the_desktop"] =
        static_cast<double>(WindowsBelow(programs, DefaultRootWindow(programs)));
    XCloseDisplay(programs);
}

BENCHMARK_CAPTURE(MissingCaptionOnAFullDesktop, openbox, Kind::Openbox)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MissingCaptionOnAFullDesktop, mutter, Kind::Mutter)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
