#pragma once

// The person at the table on a private screen under a window manager, played by the fake game
// server: what the tests of the windows over the table share to bring them up and to look at
// them on the screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client_windows.h"
#include "four_seat_table.h"
#include "hall_run.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "stand_in_hall.h"
#include "support/fake_game_server.h"
#include "support/scoped_environment.h"
#include "support/server_frames.h"
#include "x_round_trips.h"
#include "x_screen.h"

namespace app_test {

using Frame = support::FakeGameServer::Frame;

inline constexpr const auto& kSeats = kFourSeats;

// Places on the table picture at the full scale, in its pixels: the reduced table (below
// 1024 x 768) shows the same at 800 / 1024; the framed window holds the picture 8 pixels in and
// 20 down.
inline const QPoint kToolbarExit(887, 746);
inline const QPoint kToolbarQuickPhrases(668, 665);
inline const QPoint kToolbarChat(677, 712);
inline const QPoint kToolbarScores(677, 745);
inline const QPoint kToolbarHide(888, 714);
inline const QPoint kEmptyTable(492, 280);
inline const QPoint kChatLine(412, 748);
inline const QPoint kFramedInset(8, 20);

// A sanitizer build of the client on a loaded machine is slow: every wait is generous.
inline constexpr auto kStepLimit = std::chrono::seconds(40);

// The share of `area` whose pixels differ between two looks at the screen.
inline double ShareChanged(const QImage& before, const QImage& after, const QRect& area) {
    const QRect clipped = area.intersected(before.rect()).intersected(after.rect());
    if (clipped.isEmpty()) return 0;
    int changed = 0;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QRgb was = before.pixel(x, y);
            const QRgb now = after.pixel(x, y);
            changed +=
                std::max({std::abs(qRed(was) - qRed(now)), std::abs(qGreen(was) - qGreen(now)),
                          std::abs(qBlue(was) - qBlue(now))}) > 24
                    ? 1
                    : 0;
        }
    }
    return double(changed) / (clipped.width() * clipped.height());
}

class TableDesktop : public PersonAtScreenTest {
  public:
    void send(const Frame& frame) { server.send(frame); }
    unsigned long window(const QString& caption) const { return screen->findWindow(caption); }
    unsigned long table() const { return window(kTableCaption); }

    // A screen point of the table picture, given in its pixels at the full scale. A table
    // full-screen on a screen wider than the table but lower than the framed window (a bar
    // leaves less than its height) lies in the middle of it.
    QPoint onTable(QPoint at) const {
        const auto place = screen->placeOf(table());
        if (!place) return {};
        const bool framed = place->width() > 1024;
        const bool centred = framed && place->height() < 768 + kFramedInset.y();
        const QPoint pane = centred
                                ? QPoint((place->width() - 1024) / 2, (place->height() - 768) / 2)
                            : framed ? kFramedInset
                                     : QPoint();
        const double scale = place->width() < 1024 ? 800.0 / 1024.0 : 1.0;
        return place->topLeft() + pane + QPoint(int(at.x() * scale), int(at.y() * scale));
    }

    // The pointer over, or a click on, a place of the table picture.
    void screenHover(QPoint at) { screen->hover(onTable(at)); }
    void screenClick(QPoint at) { screen->click(onTable(at)); }
    // The person's next press of a place pressed just before: once the double-click time has
    // passed (Qt's 400 ms), as a quicker one is a double click, which a button takes as one press.
    void screenClickAgain(QPoint at) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        screenClick(at);
    }
    // A click at a point of `shown`, in its own pixels.
    void clickIn(unsigned long shown, QPoint at) {
        if (const auto origin = screen->origin(shown)) screen->click(*origin + at);
    }

    // The client's shown window of this size.
    unsigned long windowSized(QSize size) const {
        return screen->windowSized(hall.clientPid, size);
    }

    // The hand's four results: the score sheet comes.
    void endHand() {
        send(support::PlainHandResult(kSeats[0], true, 300));
        send(support::PlainHandResult(kSeats[1], false, 200));
        send(support::PlainHandResult(kSeats[2], true, 100));
        send(support::PlainHandResult(kSeats[3], false, 200));
    }
    // The right seat's robot says a quick phrase: its bubble comes.
    void robotSpeaks() {
        send(support::BuildChat({.seat = kSeats[3], .phraseList = 1, .phraseNo = 1, .text = "hi"}));
    }

    // A see-through or shaped window changes less than all of its place.
    static constexpr double kShownShare = 0.25;

    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = kStepLimit) {
        return hall.waitUntil(done, limit);
    }
    // Whether the client has read what the X server sent it so far (its table window's answer
    // to a ping comes from its event loop).
    bool clientCaughtUp() const { return ProgramAnswersPing(xvfb->display(), table(), kStepLimit); }
    // A click into the score sheet's first result list (it selects a line there, nothing more).
    void clickIntoTheSheet() {
        if (const auto origin = screen->origin(window(kScoreCaption))) {
            screen->click(*origin + QPoint(80, 300));
        }
    }
    // Whether the keyboard is with `shown`: the X server's focus, or the window manager's word
    // for it (_NET_WM_STATE_FOCUSED).
    bool keysWith(unsigned long shown) const {
        const auto states = screen->statesOf(shown);
        return screen->focusWindow() == shown ||
               std::count(states.begin(), states.end(), "_NET_WM_STATE_FOCUSED") > 0;
    }
    // Whether the table window holds the keys, or the window manager names it the active one.
    bool tableActive() const {
        const unsigned long tableWindow = table();
        return tableWindow != 0 &&
               (screen->focusWindow() == tableWindow || screen->activeWindow() == tableWindow);
    }
    // Whether `shown` lies above the table window in the window manager's stacking.
    bool aboveTheTable(unsigned long shown) const {
        return screen->stackedAbove(hall.clientPid, shown, table());
    }

  protected:
    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(server.port(), 0);
        PrepareProgramFolder(folder());
        writeFile(ProgramIn({}).parent_path() / "chat.txt", "[chat]\r\nnum=1\r\n1=hi\r\n");
    }

    void TearDown() override {
        hall.stop();
        if (HasFailure()) std::cerr << "hall output:\n" << hall.output.toStdString() << '\n';
        PersonAtScreenTest::TearDown();
    }

    void seatAtTable() {
        ASSERT_NO_FATAL_FAILURE(SeatFourPlayers(hall, server, *screen, ProgramIn(folder()),
                                                ProgramEnvironment(xvfb->display(), folder()),
                                                kStepLimit));
        screen->park();
    }

    // The person drags the table by its caption bar (between the caption and the minimise
    // button) `by` pixels: it stands there, and the client has heard of its move.
    void dragTable(QPoint by) {
        const auto from = screen->placeOf(table());
        ASSERT_TRUE(from.has_value()) << "the table does not show";
        const QPoint grip = from->topLeft() + QPoint(400, 8);
        screen->drag(grip, grip + by);
        const QPoint dropped = from->topLeft() + by;
        std::optional<QRect> place;
        ASSERT_TRUE(waitUntil([&] {
            place = screen->placeOf(table());
            return place && place->topLeft() == dropped;
        })) << "the drag by the caption took the table to "
            << (place ? std::to_string(place->x()) + "," + std::to_string(place->y()) : "nowhere")
            << ", not to " << dropped.x() << "," << dropped.y();
        ASSERT_TRUE(clientCaughtUp()) << "the client does not answer";
    }

    // A click into the chat line, once the table has the keyboard.
    void clickIntoChatLine() {
        screen->click(onTable(kChatLine));
        ASSERT_TRUE(waitUntil([&] {
            const unsigned long tableWindow = table();
            return tableWindow != 0 && screen->keyboardWindow() == tableWindow;
        })) << "the click did not give the table the keyboard";
    }

    // The text of the first chat line the client sent, once it came.
    std::string firstSentLine() { return FirstSentChatLine(hall, server, kStepLimit); }

    // The screen less the work area: where the panels lie.
    std::vector<QRect> panelStrips() const {
        const QRect whole(QPoint(0, 0), screen->size());
        const QRect area = screen->workArea().value_or(whole);
        std::vector<QRect> strips;
        if (area.top() > 0) strips.emplace_back(0, 0, whole.width(), area.top());
        if (area.bottom() < whole.bottom()) {
            strips.emplace_back(0, area.bottom() + 1, whole.width(),
                                whole.bottom() - area.bottom());
        }
        return strips;
    }
    // The least share of a strip that shows something else than the desktop `before`.
    double stripsChanged(const QImage& before, const std::vector<QRect>& strips) const {
        double least = 1;
        for (const QRect& strip : strips) least = std::min(least, shareChanged(before, strip));
        return least;
    }

    // How much of the window's place on the screen changed from `before` (the table alone): a
    // window beneath the table changes nothing there.
    double shareChanged(const QImage& before, unsigned long shown) const {
        const auto place = screen->placeOf(shown);
        return place ? shareChanged(before, *place) : 0;
    }
    // The same for a place on the screen (where a window stood, say).
    double shareChanged(const QImage& before, const QRect& place) const {
        const QRect area = place.intersected(before.rect());
        const QImage after = screen->grab(area);
        if (after.size() != area.size() || area.isEmpty()) return 0;
        return ShareChanged(before.copy(area), after, after.rect());
    }

    void saveScreen(const std::string& name) { saveScreen(name, screen->grabScreen()); }
    void saveScreen(const std::string& name, const QImage& shot) {
        const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(shot.save(QString::fromStdString((shots / name).string())));
    }

    // What a look at `shown` found: its place in the stacking and on the screen, and the share
    // of its place that changed from `before`.
    struct Sight {
        bool above = false;
        QRect place;
        double changed = 0;
        bool showsAbove() const { return above && changed > kShownShare; }
    };

    Sight lookAt(const QImage& before, unsigned long shown) const {
        return {aboveTheTable(shown), screen->placeOf(shown).value_or(QRect()),
                shareChanged(before, shown)};
    }

    static void expectAboveTheTable(const Sight& sight, const std::string& what) {
        EXPECT_TRUE(sight.above) << what << " lies beneath the table in the stacking";
        EXPECT_GT(sight.changed, kShownShare)
            << what << " does not show on the screen where it lies, at " << sight.place.x() << ","
            << sight.place.y() << " " << sight.place.width() << "x" << sight.place.height();
    }

    // A window manager marks a window that comes up without the keys as demanding attention as
    // it maps it (with WM_STATE), and the client has the mark dropped. For a window seen on
    // the screen, so mapped by the manager: the mark goes, the client's removal maybe still
    // on its way (or the window goes, a withdrawn window keeping no states).
    bool leftUnmarked(unsigned long shown) {
        return waitUntil([&] {
            const auto states = screen->statesOf(shown);
            return std::count(states.begin(), states.end(), "_NET_WM_STATE_DEMANDS_ATTENTION") == 0;
        });
    }

    support::ScopedEnvironment scopedEnvironment;
    support::FakeGameServer server;
    HallRun hall;
};

}  // namespace app_test
