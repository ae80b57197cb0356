// A program's window is found by its caption at every moment of a window manager's taking it in
// and giving it back. The test's own connection plays both the program and the manager, and
// holds the window still at each moment: the manager's frame, its decorations and its marks.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>
#include <string>
#include <vector>

#include "x11_session.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const QString kCaption = QStringLiteral("Brenmoor山庄");

// What the manager's client list holds: no list (weston's XWayland manager), the other
// programs' windows only (the window not yet taken in), or every window.
enum class Listed { NoList, OthersOnly, All };

// Where the program's window is at one moment.
struct Moment {
    const char* name;
    int frames;      // windows around it: 0 unframed, 1 a frame, 2 a frame and a wrapper (KWin)
    bool decorated;  // the frame holds decorations beside it (openbox: some seventy)
    bool marked;     // the manager has given it WM_STATE
    Listed listed;   // _NET_CLIENT_LIST
    bool mapped;     // mutter and KWin map it only once they have marked it
};

void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}

class TopLevelWindowAtAMoment : public x11_test::X11Session,
                                public ::testing::WithParamInterface<Moment> {
  protected:
    ::Window window(::Window parent, int x = 0) {
        return XCreateSimpleWindow(raw, parent, x, 0, 40, 30, 0, 0, 0);
    }

    // The program's window as the program made it: its captions and class set before mapping.
    ::Window program(const char* name, const QString& caption) {
        const ::Window made = window(DefaultRootWindow(raw));
        XStoreName(raw, made, name);
        const QByteArray utf8 = caption.toUtf8();
        XChangeProperty(raw, made, XInternAtom(raw, "_NET_WM_NAME", False),
                        XInternAtom(raw, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.constData()),
                        static_cast<int>(utf8.size()));
        XClassHint hint{const_cast<char*>("program"), const_cast<char*>("Program")};
        XSetClassHint(raw, made, &hint);
        // A window of its own inside, with a caption of its own: no top-level window.
        XStoreName(raw, window(made), "inner");
        return made;
    }

    // The manager's frame around `client` at the moment; the frame, or `client` unframed.
    ::Window frame(::Window client, const Moment& moment) {
        ::Window parent = DefaultRootWindow(raw);
        ::Window outer = client;
        for (int level = 0; level < moment.frames; ++level) {
            const ::Window made = window(parent);
            if (level == 0) outer = made;
            if (level == 0 && moment.decorated) {
                for (int i = 0; i < 70; ++i) {
                    const ::Window decoration = window(made, i);
                    if (i % 7 == 0) window(decoration);  // a title bar's buttons
                }
            }
            XMapSubwindows(raw, made);
            parent = made;
        }
        if (parent != DefaultRootWindow(raw)) XReparentWindow(raw, client, parent, 0, 0);
        const Atom wmState = XInternAtom(raw, "WM_STATE", False);
        if (moment.marked) {
            const long normal[2] = {1, 0};  // NormalState, no icon window
            XChangeProperty(raw, client, wmState, wmState, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(normal), 2);
        }
        if (moment.mapped) XMapWindow(raw, client);
        XMapWindow(raw, outer);
        return outer;
    }

    void list(const std::vector<::Window>& windows) {
        XChangeProperty(raw, DefaultRootWindow(raw), XInternAtom(raw, "_NET_CLIENT_LIST", False),
                        XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(windows.data()),
                        static_cast<int>(windows.size()));
    }
};

TEST_P(TopLevelWindowAtAMoment, IsFoundByItsCaptionAndNothingInsideIt) {
    const Moment& moment = GetParam();
    // Another program's window, framed and marked, beneath it.
    const ::Window other = program("music box", QStringLiteral("music box"));
    frame(other, {"", 1, true, true, Listed::All, true});
    const ::Window hall = program("hall", kCaption);
    frame(hall, moment);
    if (moment.listed == Listed::OthersOnly) list({other});
    if (moment.listed == Listed::All) list({other, hall});
    XSync(raw, False);

    EXPECT_EQ(desktop->findWindow(kCaption).value, hall);
    EXPECT_EQ(desktop->findWindow(QStringLiteral("music box")).value, other);
    EXPECT_FALSE(desktop->findWindow(QStringLiteral("inner")));
    EXPECT_FALSE(desktop->findWindow(QStringLiteral("no such window")));
}

INSTANTIATE_TEST_SUITE_P(
    WhileAManagerTakesItIn, TopLevelWindowAtAMoment,
    ::testing::Values(
        Moment{"Unframed", 0, false, false, Listed::NoList, true},
        Moment{"InAFrameBeforeItsMark", 1, true, false, Listed::NoList, false},
        Moment{"InAFrameBeforeItsMarkBesideListedWindows", 1, true, false, Listed::OthersOnly,
               false},
        Moment{"WrappedInAFrameBeforeItsMark", 2, false, false, Listed::NoList, false},
        Moment{"InAFrameMarked", 1, true, true, Listed::NoList, true},
        Moment{"WrappedInAFrameMarked", 2, false, true, Listed::NoList, true},
        Moment{"InAFrameMarkedAndListed", 1, true, true, Listed::All, true},
        Moment{"GivenBackToTheRootStillMarked", 0, false, true, Listed::NoList, true}),
    [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

}  // namespace
