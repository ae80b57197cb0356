#pragma once

// One session of the monkey: the local table server's program with its three robots, the
// stand-in hall, and the sanitizer build of the client that the hall starts at the table, on a
// test's private X server under its window manager. A list of actions is carried out on the
// client's windows, with a liveness probe every few seconds; after each, once the client has had
// its moment to settle, the screen is held to what a player must see (monkey/screen_invariants.h).
#include <QProcess>
#include <QSize>
#include <QString>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "local_table.h"
#include "monkey/monkey_actions.h"
#include "monkey/screen_invariants.h"
#include "support/desktop_window_manager.h"
#include "x_screen.h"

namespace app_test {

struct MonkeyOutcome {
    // Set when the client failed: the index of the last action carried out before it was seen.
    std::optional<std::size_t> failedAfter;
    std::string what;    // how it failed
    std::string report;  // the sanitizer's report, or the end of the programs' output
    std::string signature;
    // What each action carried out hit ("退出 取消 at 612,480", "skipped: no window 聊天").
    std::vector<std::string> resolved;
    // Clean ends of the client that an action asked for (a leave, a close) or that the client
    // chose itself where the table's rules say so, after which a new one came; any other clean
    // end is a failure.
    int restarts = 0;
    // Why the client ended by itself, once for each such end (OwnEndReason).
    std::vector<std::string> ownEnds;
    // Set when the session could not be set up: no failure of the client's, and no result.
    std::string setupProblem;

    bool failed() const { return failedAfter.has_value(); }
};

class MonkeySession {
  public:
    // `display` is the private X server under the window manager of `desktop`, `folder` a
    // folder the session may fill; the session's server plays with `tableSeed`.
    MonkeySession(XScreen& screen, std::string display, support::DesktopWindowManager::Kind desktop,
                  std::filesystem::path folder, int tableSeed);
    ~MonkeySession();
    MonkeySession(const MonkeySession&) = delete;
    MonkeySession& operator=(const MonkeySession&) = delete;

    MonkeyOutcome run(const std::vector<monkey::Action>& actions);

  private:
    enum class ClientState { Running, EndedCleanly, Failed };

    bool start(std::string& problem);
    void stop();
    // Whether the client still runs; when it ended, how (and, on a failure, the outcome).
    ClientState checkClient(MonkeyOutcome& outcome);
    std::string carryOut(const monkey::Action& action);
    // Carries the action out; `hitWindow` is the caption of the window it aimed at, if any.
    std::string carryOut(const monkey::Action& action, std::string& hitWindow);
    std::optional<XScreen::ProgramWindow> target(const std::string& window, bool shownOnly) const;
    // The client's shown windows besides the table that belong to no window for good and stay
    // above none: those the table goes over when the player brings it forward, as on Windows.
    std::vector<unsigned long> plainWindowsUp();
    // The table has the keys back from another window of the game: it went over the plain
    // windows up before the action.
    void followTheKeysBack(const monkey::Look& seen);
    // The game's topmost shown window at `point` on the screen (id 0 for none).
    struct Landing {
        unsigned long id = 0;
        std::string caption{};
        QSize size{};
    };
    Landing windowAt(QPoint point) const;
    // The player's line said at the table; empty, or what kept it from going out.
    std::string say(const std::string& text);
    // Whether the server has the player seated: a line said goes out only from there.
    bool seatedByTheServer();
    // Moves or drags a window of the client whole onto the screen; what it hit.
    std::string place(const monkey::Action& action, const XScreen::ProgramWindow& window,
                      QPoint to);
    // The monitors changed as the player's settings or a docking station change them, and
    // what the player then expects; what it did.
    std::string changeMonitors(const monkey::Monitors& change);
    // The monitors back to the X screen's own one, as each session starts on them.
    void resetMonitors();
    // The primary monitor as xrandr now defines it.
    QRect primaryMonitor();
    // What the player sees now, and where the table rests once it holds still.
    monkey::Look look();
    // `steady`: how long it holds still to be taken as resting.
    std::optional<QRect> restingTablePlace(std::chrono::milliseconds steady);
    // What the client's start leads the player to expect.
    void expectFromStart();
    // What the player saw just before an action.
    struct BeforeAction {
        bool tableHadTheKeys = false;
        int hallMinimised = 0;
    };
    // What an action carried out on `hitWindow` (resolved as `resolved`) leads the player to
    // expect of the boss key, the leave and the illegal-play notice.
    void expectFrom(const monkey::Action& action, const std::string& hitWindow,
                    const std::string& resolved, const BeforeAction& before);
    // How often the client has minimised the hall, as the hall has said so far.
    int hallMinimised();
    // Waits for the screen to keep the rules for a moment; false (with the outcome's failure,
    // after action `index`) where it did not within the limit.
    bool settle(std::size_t index, MonkeyOutcome& outcome);
    // The player watches the table while waiting: a rule broken for a moment meanwhile (a bubble
    // shows for a second or two) is the wait's failure.
    void lookWhileWaiting(std::chrono::milliseconds wait);
    // The screen saved in <build>/monkey; its file.
    std::string saveScreen();
    // Whether the client has ended (not yet reaped: checkClient reads how).
    bool clientEnded() const;
    bool answersProbe();
    // A sanitizer's report the client began is written to its end (symbolising it takes
    // seconds on a loaded machine) and the failure taken in: stopped half-way, the client's
    // failure would pass. After action `index`.
    void awaitReportUnderWay(std::size_t index, MonkeyOutcome& outcome);
    unsigned long tableWindow();
    std::filesystem::path sanitizerLog() const;

    XScreen& screen_;
    std::string display_;
    support::DesktopWindowManager::Kind desktop_;
    std::filesystem::path folder_;
    int tableSeed_;
    int starts_ = 0;
    // Whether an action since the client started was a player's way out: only then is its
    // clean end a player's leave rather than a fault.
    bool askedToLeave_ = false;
    std::filesystem::path programFolder_;
    LocalTable table_;
    unsigned long tableWindow_ = 0;
    monkey::Expected expected_;
    // The primary monitor: the X screen's own one until the player's monitors change.
    QRect monitor_;
    // Set by an action whose own rule broke (a line said that did not go out).
    std::optional<monkey::Breach> actionBreach_;
    // The screen as it was when that rule broke.
    std::optional<std::string> breachShot_;
    // When the player last pressed Enter: the chat line drops a line sent too soon after one.
    std::chrono::steady_clock::time_point lastEnter_{};
    // The game's window on top where the last click landed: another window of the game may
    // cover the spot aimed at.
    Landing clickLandedOn_{};
    // The plain windows up as the last action began while another window of the game held the
    // keys: the table goes over them once it has the keys back.
    std::vector<unsigned long> coveredWhenTheKeysComeBack_{};
};

}  // namespace app_test
