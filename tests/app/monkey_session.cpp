#include "monkey_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include "monkey/monitors.h"
#include "monkey/sanitizer_report.h"
#include "program_folder.h"
#include "xrandr.h"

namespace app_test {

namespace {

// A sanitizer build on a loaded two-core machine is slow: the client gets a minute to log in,
// and twenty seconds to answer the liveness probe.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kProbeLimit = std::chrono::seconds(20);
constexpr auto kProbeEvery = std::chrono::seconds(3);
// After each action the player looks at the screen for a moment; after the last one the client
// has time to fail (the crash the monkey was built for comes within two seconds).
constexpr auto kAfterAction = std::chrono::milliseconds(400);
constexpr auto kAfterLast = std::chrono::milliseconds(3000);
// The table moves on within the monkey's minute: short turns, and robots that say a quick
// phrase at every play (their bubbles come up by their seats).
constexpr int kTurnSeconds = 6;
constexpr int kRobotsSpeak = 100;
// The hall's window goes right of the full table, out of the way of its clicks.
const QPoint kHallPlace(1045, 0);
// The screen keeps the rules after an action once it has for a moment, within a limit that a
// loaded machine's client and window manager meet: a window that comes and goes again, or a table
// that a window manager moves twice, is seen in the moment's looks.
constexpr auto kSettleLimit = std::chrono::seconds(8);
constexpr auto kSteady = std::chrono::milliseconds(600);
constexpr auto kLookEvery = std::chrono::milliseconds(100);
// A said line reaches the server within this; the chat line drops a line sent within 800 ms of
// the one before.
constexpr auto kSayLimit = std::chrono::seconds(15);
constexpr auto kBetweenLines = std::chrono::milliseconds(1000);
// The table picture's chat line, in its pixels at the full scale.
const QPoint kChatLine(437, 748);
// The windows of the game that leave the chat line to the player's keys and clicks (the
// dialogs hold them till they are answered); the information card is known by its size.
constexpr std::string_view kWindowsBesideTheChatLine[] = {"speakbox", "战绩板", "英雄榜", "聊天",
                                                          "快捷短语"};
bool LeavesTheChatLine(std::string_view caption) {
    return std::find(std::begin(kWindowsBesideTheChatLine), std::end(kWindowsBesideTheChatLine),
                     caption) != std::end(kWindowsBesideTheChatLine);
}
// The history never takes the keys: it belongs to the table only until the table is next
// activated, and the table then goes over it, as on Windows.
constexpr std::string_view kHistory = "英雄榜";
// The boss key: F1 to the table window (its own handlers take it, the dialogs' do not), or
// 隐藏 on the toolbar.
constexpr std::string_view kBossKey = "F1";
constexpr std::string_view kBossKeyButton = "老板键";
// The hall's messages after which the client has left its table (the close only between
// hands, but then the table is away as well).
constexpr std::string_view kHallLeaves[] = {"HallMsgClose", "HallMsgIdle"};
constexpr const char* kFullScreenState = "_NET_WM_STATE_FULLSCREEN";
// The table holds still this long once it rests: after a drag, or after a change of the
// monitors, which the client follows once they have settled, and then once more as the panels
// move to the new primary monitor.
constexpr auto kRestAfterDrag = kSteady;
constexpr auto kRestAfterMonitorChange = std::chrono::milliseconds(2500);
// Xvfb's only output, which the first monitor of the player's takes.
constexpr std::string_view kXvfbOutput = "screen";

bool FullScreen(const XScreen& screen, unsigned long window) {
    const auto states = screen.statesOf(window);
    return std::find(states.begin(), states.end(), kFullScreenState) != states.end();
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QStringList Arguments(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    return list;
}

std::string ExitText(int status) {
    if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
    return "exited with code " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

MonkeySession::MonkeySession(XScreen& screen, std::string display,
                             support::DesktopWindowManager::Kind desktop,
                             std::filesystem::path folder, int tableSeed)
    : screen_(screen),
      display_(std::move(display)),
      desktop_(desktop),
      folder_(std::move(folder)),
      tableSeed_(tableSeed) {}

MonkeySession::~MonkeySession() {
    stop();
}

std::filesystem::path MonkeySession::sanitizerLog() const {
    return programFolder_ / ("sanitizer." + std::to_string(table_.hall.clientPid));
}

bool MonkeySession::start(std::string& problem) {
    ++starts_;
    askedToLeave_ = false;
    programFolder_ = folder_ / ("start-" + std::to_string(starts_));
    PrepareProgramFolder(programFolder_);
    // The player's quick phrases, which say a line and bring up the player's own bubble.
    std::ofstream(ProgramIn(programFolder_).parent_path() / "chat.txt")
        << "[chat]\r\nnum=3\r\n1=hi\r\n2=gg\r\n3=ok\r\n";
    if (!table_.startServer(
            {.seed = tableSeed_, .turnSeconds = kTurnSeconds, .phrasePercent = kRobotsSpeak},
            problem)) {
        return false;
    }

    // A report of the sanitizers ends the client with a code of its own, into a file of its own.
    QProcessEnvironment environment = ProgramEnvironment(display_, programFolder_);
    const QString log = QString::fromStdString((programFolder_ / "sanitizer").string());
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       QStringLiteral("detect_leaks=1:abort_on_error=0:halt_on_error=1:"
                                      "intercept_tls_get_addr=0:exitcode=66:log_path=") +
                           log);
    environment.insert(QStringLiteral("UBSAN_OPTIONS"),
                       QStringLiteral("print_stacktrace=1:halt_on_error=1:log_path=") + log);
    if (!table_.hall.start(ProgramIn(programFolder_), environment, table_.port, kStartLimit)) {
        problem = "the stand-in hall did not start the client: " + table_.hall.problem();
        return false;
    }
    tableWindow_ = 0;
    if (!table_.waitUntil([&] { return table_.log.has("seated ") && tableWindow() != 0; },
                          kStartLimit)) {
        problem = "the client did not sit down at the table";
        return false;
    }
    for (const auto& window : screen_.windowsOf(table_.hall.process.processId())) {
        screen_.moveTo(window.id, kHallPlace);
    }
    expectFromStart();
    return true;
}

std::optional<QRect> MonkeySession::restingTablePlace(std::chrono::milliseconds steady) {
    std::optional<QRect> last;
    auto since = std::chrono::steady_clock::now();
    const QDeadlineTimer deadline(std::chrono::seconds(10) + steady);
    while (!deadline.hasExpired()) {
        const auto table = target(std::string(monkey::kTableWindow), true);
        const std::optional<QRect> now = table ? std::optional(table->place) : std::nullopt;
        if (now != last) {
            last = now;
            since = std::chrono::steady_clock::now();
        } else if (now && std::chrono::steady_clock::now() - since >= steady) {
            break;
        }
        std::this_thread::sleep_for(kLookEvery);
    }
    return last;
}

void MonkeySession::expectFromStart() {
    expected_ = {};
    // i3 ends the table's full-screen state as it activates another window of the game.
    expected_.fullScreenOnlyWithTheKeys =
        desktop_ == support::DesktopWindowManager::Kind::I3 ||
        desktop_ == support::DesktopWindowManager::Kind::I3AsShipped;
    if (const auto place = restingTablePlace(kRestAfterDrag)) {
        expected_.tablePlace = place->topLeft();
        expected_.fullScreen = FullScreen(screen_, tableWindow());
    }
}

monkey::Look MonkeySession::look() {
    monkey::Look seen;
    seen.monitor = monitor_;
    const qint64 client = table_.hall.clientPid;
    const qint64 hall = table_.hall.process.processId();
    const unsigned long tableId = tableWindow();
    const unsigned long keys = screen_.keysHolder();
    seen.keys = keys == 0                                     ? monkey::Keys::Nowhere
                : keys == tableId                             ? monkey::Keys::Table
                : client > 0 && screen_.pidOf(keys) == client ? monkey::Keys::GameWindow
                                                              : monkey::Keys::Nowhere;
    for (const auto& shown : screen_.shownStack()) {
        monkey::SeenWindow window;
        window.id = shown.id;
        window.place = shown.place;
        const bool ours = client > 0 && shown.pid == client;
        window.owner = !ours                 ? monkey::SeenWindow::Owner::Other
                       : shown.id == tableId ? monkey::SeenWindow::Owner::Table
                                             : monkey::SeenWindow::Owner::Game;
        window.name = (ours ? shown.caption : shown.program).toStdString();
        if (ours && shown.place.size() == monkey::kInformationCardSize)
            window.name = monkey::kInformationCard;
        if (window.name.empty()) window.name = "a window without a name";
        if (!ours && shown.id == keys) {
            seen.keys =
                hall > 0 && shown.pid == hall ? monkey::Keys::Hall : monkey::Keys::OtherProgram;
            seen.keysWith = window.name;
        }
        seen.stack.push_back(std::move(window));
    }
    seen.tableFullScreen = FullScreen(screen_, tableId);
    seen.hallMinimised = hallMinimised();
    return seen;
}

bool MonkeySession::settle(std::size_t index, MonkeyOutcome& outcome) {
    std::vector<monkey::Breach> breaches;
    if (actionBreach_) {
        breaches.push_back(*std::exchange(actionBreach_, std::nullopt));
    } else {
        std::optional<std::chrono::steady_clock::time_point> keptSince;
        const QDeadlineTimer deadline(kSettleLimit);
        for (;;) {
            const monkey::Look seen = look();
            followTheKeysBack(seen);
            auto now = monkey::Breaches(seen, expected_);
            if (now.empty()) {
                if (!keptSince) keptSince = std::chrono::steady_clock::now();
                if (std::chrono::steady_clock::now() - *keptSince >= kSteady) {
                    monkey::Follow(expected_, seen);
                    expected_.tableRestored = false;
                    expected_.scoreSheetFromTheHistory = false;
                    expected_.bossKeyPressed = false;
                    expected_.backFromTheBossKey = false;
                    return true;
                }
            } else {
                keptSince.reset();
                breaches = std::move(now);
            }
            if (deadline.hasExpired()) break;
            std::this_thread::sleep_for(kLookEvery);
        }
        // A client that ended meanwhile took its windows: that is for the next look at it.
        if (clientEnded()) return true;
    }
    const std::string shot = breachShot_ ? *breachShot_ : saveScreen();
    breachShot_.reset();
    outcome.failedAfter = index;
    outcome.signature = "the player sees it broken: " + std::string(breaches.front().invariant);
    outcome.what = breaches.front().what;
    std::ostringstream report;
    for (const auto& breach : breaches)
        report << "  " << breach.invariant << ": " << breach.what << "\n";
    report << "  the screen then: " << shot << "\n";
    outcome.report = report.str();
    return false;
}

std::string MonkeySession::saveScreen() {
    const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "monkey";
    std::filesystem::create_directories(shots);
    // Numbered across the sessions of the program: a shrink's replays keep the first failure's.
    static int screenshots = 0;
    const auto shot = shots / ("seen-" + std::to_string(::getpid()) + "-" +
                               std::to_string(++screenshots) + ".png");
    screen_.grabScreen().save(QString::fromStdString(shot.string()));
    return shot.string();
}

void MonkeySession::lookWhileWaiting(std::chrono::milliseconds wait) {
    const QDeadlineTimer deadline(wait);
    std::map<std::string_view, std::chrono::steady_clock::time_point> brokenSince;
    while (!deadline.hasExpired() && !actionBreach_) {
        const monkey::Look seen = look();
        followTheKeysBack(seen);
        const auto breaches = monkey::Breaches(seen, expected_);
        const auto now = std::chrono::steady_clock::now();
        std::erase_if(brokenSince, [&](const auto& broken) {
            return std::none_of(breaches.begin(), breaches.end(), [&](const monkey::Breach& b) {
                return b.invariant == broken.first;
            });
        });
        for (const auto& breach : breaches) {
            const auto since = brokenSince.try_emplace(breach.invariant, now).first->second;
            if (now - since < kSteady || actionBreach_) continue;
            actionBreach_ = breach;
            breachShot_ = saveScreen();
        }
        monkey::Follow(expected_, seen);
        std::this_thread::sleep_for(kLookEvery);
    }
}

bool MonkeySession::clientEnded() const {
    const qint64 pid = table_.hall.clientPid;
    if (pid <= 0) return true;
    // Left to be reaped by checkClient, which reads how it ended.
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_t(pid);
}

void MonkeySession::stop() {
    // This program reaps the client (the hall started it detached): it leaves no zombie.
    if (const qint64 client = std::exchange(table_.hall.clientPid, 0); client > 0) {
        ::kill(pid_t(client), SIGKILL);
        ::waitpid(pid_t(client), nullptr, 0);
    }
    table_.stop();
}

// The client was started detached by the hall; the test program is its reaper (a subreaper,
// set by the test), so its end and how it ended can be read here.
MonkeySession::ClientState MonkeySession::checkClient(MonkeyOutcome& outcome) {
    const qint64 pid = table_.hall.clientPid;
    if (pid <= 0) return ClientState::EndedCleanly;
    int status = 0;
    if (::waitpid(pid_t(pid), &status, WNOHANG) != pid_t(pid)) {
        return ClientState::Running;
    }
    const std::string report = ReadAll(sanitizerLog());
    const bool clean =
        WIFEXITED(status) && WEXITSTATUS(status) == 0 && monkey::ReportSignature(report).empty();
    table_.hall.clientPid = 0;
    if (clean && askedToLeave_) return ClientState::EndedCleanly;
    table_.readOutput();
    if (clean) {
        const bool hallThere = !screen_.windowsOf(table_.hall.process.processId()).empty();
        if (auto reason = monkey::OwnEndReason(table_.log.lines(), hallThere); !reason.empty()) {
            outcome.ownEnds.push_back(std::move(reason));
            return ClientState::EndedCleanly;
        }
    }
    outcome.what = "the client (pid " + std::to_string(pid) + ") " + ExitText(status);
    if (clean) outcome.what += " though no action asked it to leave";
    outcome.report = report.empty() ? monkey::ReportExcerpt(table_.hall.output.toStdString(), 60)
                                    : monkey::ReportExcerpt(report, 80);
    outcome.signature = monkey::ReportSignature(report);
    if (outcome.signature.empty()) outcome.signature = clean ? "ended unasked" : ExitText(status);
    return ClientState::Failed;
}

// The liveness probe asks what the hall asks, whether a game runs (HallMsgInGame), and waits for
// the answer the client posts to the hall window, which the hall logs. The answer comes from the
// client's event loop, like a toolkit's answer to the window manager's _NET_WM_PING; that one
// cannot be seen here: it goes to the root window for the substructure-redirect client, and the
// X server gives such an event to that one client only, the manager.
bool MonkeySession::answersProbe() {
    const auto answers = [this] {
        const QString& said = table_.hall.output;
        return said.count(QStringLiteral("received HallMsgInGame")) +
               said.count(QStringLiteral("received HallMsgIdle")) +
               said.count(QStringLiteral("received HallMsgBusy"));
    };
    table_.readOutput();
    const auto before = answers();
    screen_.postMessage(tableWindow(), monkey::HallMessageNumber("HallMsgInGame"));
    return table_.waitUntil([&] { return answers() > before; }, kProbeLimit);
}

unsigned long MonkeySession::tableWindow() {
    // The table window keeps its X window from load to unload, also while it is hidden.
    for (const auto& window : screen_.windowsOf(table_.hall.clientPid)) {
        if (window.caption.toStdString() == monkey::kTableWindow) tableWindow_ = window.id;
    }
    return tableWindow_;
}

std::optional<XScreen::ProgramWindow> MonkeySession::target(const std::string& window,
                                                            bool shownOnly) const {
    const auto windows = screen_.windowsOf(table_.hall.clientPid);
    const bool anyOnTop = window == monkey::kTopWindow;
    std::optional<XScreen::ProgramWindow> found;
    std::optional<XScreen::ProgramWindow> table;
    for (const auto& candidate : windows) {  // bottom to top: the last match is on top
        const std::string caption = candidate.caption.toStdString();
        if (caption == monkey::kTableWindow) table = candidate;
        if (shownOnly && !candidate.shown) continue;
        if (anyOnTop ? caption != monkey::kTableWindow : caption == window) found = candidate;
    }
    if (!found && anyOnTop && table && (table->shown || !shownOnly)) found = table;
    return found;
}

std::string MonkeySession::carryOut(const monkey::Action& action) {
    const bool exitDialogShown = target(std::string(monkey::kExitDialog), true).has_value();
    // The windows up as the player may bring the table forward over them.
    const std::vector<unsigned long> plainWindows = plainWindowsUp();
    // Another window of the game held the keys: when they come back to the table (that window
    // answered or shut), the table is activated and goes over the plain windows up now.
    const unsigned long holder = screen_.keysHolder();
    const bool keysWithAnotherGameWindow =
        holder != 0 && holder != tableWindow() && screen_.pidOf(holder) == table_.hall.clientPid;
    const BeforeAction before{
        target(std::string(monkey::kTableWindow), true).has_value() && holder == tableWindow(),
        hallMinimised()};
    std::string hitWindow;
    clickLandedOn_ = {};
    std::string resolved = carryOut(action, hitWindow);
    expectFrom(action, hitWindow, resolved, before);
    const bool tableForward =
        hitWindow == monkey::kTableWindow &&
        (std::holds_alternative<monkey::Click>(action) ||
         std::holds_alternative<monkey::Drag>(action) ||
         (std::holds_alternative<monkey::WindowManager>(action) &&
          std::get<monkey::WindowManager>(action).request == monkey::Manage::Activate));
    // A window the table owns brings the table forward with it as it is clicked, as on Windows.
    const bool ownedWindowClicked =
        std::holds_alternative<monkey::Click>(action) && clickLandedOn_.id != 0 &&
        screen_.ownerOf(clickLandedOn_.id) == tableWindow() &&
        std::find(plainWindows.begin(), plainWindows.end(), clickLandedOn_.id) ==
            plainWindows.end();
    if (tableForward || ownedWindowClicked)
        expected_.coveredByTheTable.insert(plainWindows.begin(), plainWindows.end());
    // A dialog of the game the player clicked takes the keys, and gives them back to the table
    // as it is answered.
    const bool dialogClicked = std::holds_alternative<monkey::Click>(action) &&
                               clickLandedOn_.id != 0 && clickLandedOn_.id != tableWindow() &&
                               !LeavesTheChatLine(clickLandedOn_.caption) &&
                               clickLandedOn_.size != monkey::kInformationCardSize;
    coveredWhenTheKeysComeBack_ =
        keysWithAnotherGameWindow || dialogClicked ? plainWindows : std::vector<unsigned long>{};
    const bool leaves = monkey::AsksToLeave(action, hitWindow, exitDialogShown);
    askedToLeave_ = askedToLeave_ || leaves;
    if (leaves) expected_.leftTheTable = true;
    return resolved;
}

void MonkeySession::expectFrom(const monkey::Action& action, const std::string& hitWindow,
                               const std::string& resolved, const BeforeAction& before) {
    const bool onTheTable = hitWindow == monkey::kTableWindow;
    const auto* click = std::get_if<monkey::Click>(&action);
    const auto* key = std::get_if<monkey::Key>(&action);
    const bool bossKey =
        (key && before.tableHadTheKeys && key->keys == kBossKey) ||
        (click && onTheTable && click->button == monkey::Button::Left &&
         resolved.starts_with(hitWindow + " " + std::string(kBossKeyButton) + " at "));
    if (bossKey) {
        expected_.bossKeyPressed = true;
        expected_.awayByTheBossKey = true;
        expected_.playTried = false;
    } else if (click && onTheTable) {
        expected_.playTried = true;
    }
    if (click && click->button == monkey::Button::Double && clickLandedOn_.caption == kHistory)
        expected_.scoreSheetFromTheHistory = true;
    if (expected_.tableRestored && expected_.awayByTheBossKey) {
        expected_.backFromTheBossKey = true;
        expected_.hallMinimisedBeforeTheRestore = before.hallMinimised;
        expected_.awayByTheBossKey = false;
    }
    if (const auto* hall = std::get_if<monkey::Hall>(&action)) {
        if (std::find(std::begin(kHallLeaves), std::end(kHallLeaves), hall->message) !=
            std::end(kHallLeaves))
            expected_.leftTheTable = true;
    }
}

int MonkeySession::hallMinimised() {
    table_.readOutput();
    return int(table_.hall.output.count(QStringLiteral("received system command: minimise")));
}

void MonkeySession::followTheKeysBack(const monkey::Look& seen) {
    if (coveredWhenTheKeysComeBack_.empty() || seen.keys != monkey::Keys::Table) return;
    expected_.coveredByTheTable.insert(coveredWhenTheKeysComeBack_.begin(),
                                       coveredWhenTheKeysComeBack_.end());
    coveredWhenTheKeysComeBack_.clear();
}

// Where the click lands: the window the X server shows on top there, not the one the manager's
// stacking list puts there (under i3 a double click on the history over the table was taken for
// one on the table, and the score sheet it opened judged by the table's rule).
MonkeySession::Landing MonkeySession::windowAt(QPoint point) const {
    Landing landing;
    for (const auto& shown : screen_.shownStack()) {  // bottom to top
        if (!shown.place.contains(point)) continue;
        landing = shown.pid == table_.hall.clientPid
                      ? Landing{shown.id, shown.caption.toStdString(), shown.place.size()}
                      : Landing{};
    }
    return landing;
}

std::vector<unsigned long> MonkeySession::plainWindowsUp() {
    std::vector<unsigned long> plain;
    for (const auto& shown : screen_.windowsOf(table_.hall.clientPid)) {
        const std::string caption = shown.caption.toStdString();
        // Beside the framed table, a window that came up by itself or with the keys belongs to
        // the table only until the table is next activated (the history among them); the
        // information card and the windows staying above belong to it for good.
        const unsigned long owner = screen_.ownerOf(shown.id);
        const bool ownedWhileArriving = owner == tableWindow() && !expected_.fullScreen &&
                                        shown.place.size() != monkey::kInformationCardSize;
        if (!shown.shown || caption == monkey::kTableWindow ||
            (owner != 0 && caption != kHistory && !ownedWhileArriving)) {
            continue;
        }
        const auto states = screen_.statesOf(shown.id);
        if (std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE") == states.end())
            plain.push_back(shown.id);
    }
    return plain;
}

std::string MonkeySession::carryOut(const monkey::Action& action, std::string& hitWindow) {
    if (const auto* click = std::get_if<monkey::Click>(&action)) {
        const auto window = target(click->window, true);
        if (!window) return "skipped: no window " + click->window;
        const std::string caption = window->caption.toStdString();
        hitWindow = caption;
        const auto spots = monkey::KnownSpotsOf(caption);
        const QSize size = window->place.size();
        QPoint at(size.width() / 2, size.height() / 2);
        std::string aim = "middle";
        const auto atSpot = [&](const monkey::KnownSpot& spot) {
            at = spot.onTablePicture
                     ? monkey::TablePicture(window->place) - window->place.topLeft() +
                           QPoint(spot.x, spot.y) * monkey::TableScale(window->place)
                     : QPoint(spot.x < 0 ? size.width() + spot.x : spot.x, spot.y);
            aim = spot.name;
        };
        if (const auto* named = std::get_if<monkey::NamedSpot>(&click->spot)) {
            for (const auto& spot : spots)
                if (spot.name == named->name) atSpot(spot);
        } else if (const auto* nth = std::get_if<monkey::NthSpot>(&click->spot)) {
            if (!spots.empty()) atSpot(spots[std::size_t(nth->n) % spots.size()]);
        } else {
            const auto& point = std::get<monkey::PointSpot>(click->spot);
            at = QPoint(size.width() * point.x / 1000, size.height() * point.y / 1000);
            aim = "point";
        }
        at.setX(std::clamp(at.x(), 0, std::max(0, size.width() - 1)));
        at.setY(std::clamp(at.y(), 0, std::max(0, size.height() - 1)));
        const QPoint onScreen = window->place.topLeft() + at;
        clickLandedOn_ = windowAt(onScreen);
        switch (click->button) {
            case monkey::Button::Left:
                screen_.click(onScreen);
                break;
            case monkey::Button::Right:
                screen_.rightClick(onScreen);
                break;
            case monkey::Button::Double:
                screen_.doubleClick(onScreen);
                break;
        }
        return caption + " " + aim + " at " + std::to_string(onScreen.x()) + "," +
               std::to_string(onScreen.y());
    }
    if (const auto* key = std::get_if<monkey::Key>(&action)) {
        if (key->keys.find("Return") != std::string::npos)
            lastEnter_ = std::chrono::steady_clock::now();
        screen_.pressKeys(Split(key->keys, '+'));
        return "pressed";
    }
    if (const auto* type = std::get_if<monkey::Type>(&action)) {
        screen_.typeText(type->text);
        return "typed";
    }
    if (const auto* manage = std::get_if<monkey::WindowManager>(&action)) {
        // A minimised window is there to activate, not to minimise or move.
        const bool shownOnly = manage->request != monkey::Manage::Activate;
        const auto window = target(manage->window, shownOnly);
        if (!window) return "skipped: no window " + manage->window;
        hitWindow = window->caption.toStdString();
        switch (manage->request) {
            case monkey::Manage::Minimise:
                screen_.minimise(window->id);
                break;
            case monkey::Manage::Activate: {
                // A player brings a window forward from the taskbar (or a pager, or a window
                // switcher, which list the same): a window without an entry there, which only
                // a program could activate, is not theirs to.
                const auto entries = screen_.taskbarEntriesOf(table_.hall.clientPid);
                if (std::find(entries.begin(), entries.end(), window->id) == entries.end())
                    return "skipped: no taskbar entry for " + hitWindow;
                expected_.tableRestored = hitWindow == monkey::kTableWindow && !window->shown;
                screen_.activate(window->id);
                break;
            }
            case monkey::Manage::Move:
                return place(action, *window, QPoint(manage->x, manage->y));
            case monkey::Manage::Close:
                screen_.close(window->id);
                break;
        }
        return hitWindow;
    }
    if (const auto* drag = std::get_if<monkey::Drag>(&action)) {
        const auto window = target(drag->window, true);
        if (!window) return "skipped: no window " + drag->window;
        hitWindow = window->caption.toStdString();
        return place(action, *window, QPoint(drag->x, drag->y));
    }
    if (const auto* said = std::get_if<monkey::Say>(&action)) {
        if (std::string kept = say(said->text); !kept.empty()) return kept;
        return "said";
    }
    if (const auto* hall = std::get_if<monkey::Hall>(&action)) {
        screen_.postMessage(tableWindow(), monkey::HallMessageNumber(hall->message));
        return "posted";
    }
    if (const auto* monitors = std::get_if<monkey::Monitors>(&action))
        return changeMonitors(*monitors);
    lookWhileWaiting(std::chrono::milliseconds(std::get<monkey::Wait>(action).ms));
    return "waited";
}

std::string MonkeySession::place(const monkey::Action& action, const XScreen::ProgramWindow& window,
                                 QPoint to) {
    // A player keeps the window whole on the primary monitor, clear of the panels (the work
    // area).
    const QRect inWorkArea = screen_.workArea().value_or(monitor_).intersected(monitor_);
    const QRect area = inWorkArea.isEmpty() ? monitor_ : inWorkArea;
    const QSize room = area.size() - window.place.size();
    to = QPoint(std::clamp(to.x(), area.left(), area.left() + std::max(0, room.width())),
                std::clamp(to.y(), area.top(), area.top() + std::max(0, room.height())));
    const std::string caption = window.caption.toStdString();
    if (std::holds_alternative<monkey::Drag>(action)) {
        // By the caption: the skinned frame's top strip, in the middle of its width.
        const QPoint grip(window.place.width() / 2, 10);
        screen_.drag(window.place.topLeft() + grip, to + grip);
    } else {
        screen_.moveTo(window.id, to);
    }
    const std::string resolved =
        caption + " to " + std::to_string(to.x()) + "," + std::to_string(to.y());
    if (caption != monkey::kTableWindow) {
        expected_.placedElsewhere.insert(window.id);
        return resolved;
    }
    // Where the table came to rest is where the player put it (a window manager keeps a
    // full-screen table in its place), and the game's windows up now stand where the game put
    // them beside the table's old place.
    const auto rest = restingTablePlace(kRestAfterDrag);
    if (!rest) return resolved;
    expected_.tablePlace = rest->topLeft();
    for (const auto& shown : screen_.windowsOf(table_.hall.clientPid)) {
        if (shown.shown && shown.id != window.id) expected_.placedElsewhere.insert(shown.id);
    }
    return resolved + ", came to " + std::to_string(rest->x()) + "," + std::to_string(rest->y());
}

QRect MonkeySession::primaryMonitor() {
    const XrandrRun listed = RunXrandr(display_, folder_, {QStringLiteral("--listmonitors")});
    return monkey::PrimaryMonitor(monkey::ParseMonitorList(listed.output))
        .value_or(QRect(QPoint(0, 0), screen_.size()));
}

void MonkeySession::resetMonitors() {
    const XrandrRun listed = RunXrandr(display_, folder_, {QStringLiteral("--listmonitors")});
    const auto arguments =
        monkey::XrandrArguments(monkey::ParseMonitorList(listed.output), {}, kXvfbOutput);
    if (!arguments.empty()) {
        RunXrandr(display_, folder_, Arguments(arguments));
        // The window manager and the panels go back to the whole screen before a client comes.
        std::this_thread::sleep_for(kRestAfterMonitorChange);
    }
    monitor_ = primaryMonitor();
}

std::string MonkeySession::changeMonitors(const monkey::Monitors& change) {
    const QSize screen = screen_.size();
    const auto wanted = monkey::MonitorsOn(change.layout, screen);
    if (!wanted) {
        return "skipped: those monitors do not fit a " + std::to_string(screen.width()) + "x" +
               std::to_string(screen.height()) + " screen";
    }
    const XrandrRun listed = RunXrandr(display_, folder_, {QStringLiteral("--listmonitors")});
    if (!listed.installed) return "skipped: xrandr is not installed";
    const auto arguments =
        monkey::XrandrArguments(monkey::ParseMonitorList(listed.output), *wanted, kXvfbOutput);
    if (arguments.empty()) return "the monitors were so already";
    const bool tableShown = target(std::string(monkey::kTableWindow), true).has_value();
    if (const XrandrRun run = RunXrandr(display_, folder_, Arguments(arguments)); !run.succeeded)
        return "skipped: xrandr failed: " + run.problem;
    monitor_ = primaryMonitor();
    const std::string primary = "the primary monitor " + std::to_string(monitor_.width()) + "x" +
                                std::to_string(monitor_.height()) + " at " +
                                std::to_string(monitor_.x()) + "," + std::to_string(monitor_.y());
    // The client lays the table out anew for the primary monitor, and the game's windows come
    // along, each where it stood by the table picture (those the player moved stay his).
    const auto rest = tableShown ? restingTablePlace(kRestAfterMonitorChange) : std::nullopt;
    if (!rest) {
        // Laid out while away: where it comes back is the client's to choose.
        expected_.tablePlace.reset();
        expected_.fullScreen = false;
        return primary + ", the table away";
    }
    expected_.tablePlace = rest->topLeft();
    // A table exactly its monitor's size takes the full-screen state.
    expected_.fullScreen = rest->size() == monitor_.size() || FullScreen(screen_, tableWindow());
    return primary + ", the table came to " + std::to_string(rest->x()) + "," +
           std::to_string(rest->y()) + (expected_.fullScreen ? " full-screen" : "");
}

bool MonkeySession::seatedByTheServer() {
    const auto& lines = table_.log.lines();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // The leave names the seat it frees ("... replaces the seated person"): asked first.
        if (line->find("the person leaves the table") != std::string::npos ||
            line->find("connection is gone") != std::string::npos) {
            return false;
        }
        if (line->find("seated ") != std::string::npos) return true;
    }
    return false;
}

std::string MonkeySession::say(const std::string& text) {
    const auto table = target(std::string(monkey::kTableWindow), true);
    if (!table) return "skipped: the table does not show";
    // The hall took the client from its table: nobody hears a line until the client sits down
    // again.
    if (!seatedByTheServer()) return "skipped: the player sits at no table";
    const QPoint chatLine =
        monkey::TablePicture(table->place) + kChatLine * monkey::TableScale(table->place);
    for (const auto& shown : screen_.windowsOf(table_.hall.clientPid)) {
        if (!shown.shown || shown.id == table->id) continue;
        const std::string caption = shown.caption.toStdString();
        const bool beside =
            LeavesTheChatLine(caption) || shown.place.size() == monkey::kInformationCardSize;
        if (!beside) return "skipped: " + caption + " holds the player";
        if (shown.place.contains(chatLine))
            return "skipped: " + caption + " lies over the chat line";
    }
    screen_.click(chatLine);
    const auto breach = [&](const std::string& what) {
        actionBreach_ = monkey::Breach{"a line said at the table goes out", what};
        return what;
    };
    if (!table_.waitUntil([&] { return screen_.keysHolder() == table->id; },
                          std::chrono::seconds(5))) {
        return breach("a click into the chat line did not give the table the keys");
    }
    // What the chat line held goes as a player types over it, selected: the line is the player's
    // words alone. Not by BackSpace: with a whisper prefix kept (a send that sent nothing keeps
    // it) and the caret within it, BackSpace marks the prefix to go at the line's next change,
    // which then puts back the line as it stood before the key, less the prefix, and the first
    // letter typed is lost.
    screen_.pressKeys(std::vector<std::string>{"End"});
    screen_.pressKeys(std::vector<std::string>{"Shift_L", "Home"});
    screen_.typeText(text);
    std::this_thread::sleep_until(lastEnter_ + kBetweenLines);
    screen_.pressKeys(std::vector<std::string>{"Return"});
    lastEnter_ = std::chrono::steady_clock::now();
    const auto wentOut = [&] {
        const auto& lines = table_.log.lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("the person says: ") != std::string::npos &&
                   line.find(text) != std::string::npos;
        });
    };
    if (!table_.waitUntil(wentOut, kSayLimit)) {
        return breach("the line \"" + text + "\" typed into the chat line did not go out");
    }
    return {};
}

MonkeyOutcome MonkeySession::run(const std::vector<monkey::Action>& actions) {
    MonkeyOutcome outcome;
    resetMonitors();
    if (!start(outcome.setupProblem)) return outcome;
    auto lastProbe = std::chrono::steady_clock::now();
    // Looks at the client after action `index`: a failure ends the run; a clean end (a leave, a
    // close) is a player's way out, and a new client is started for the rest of the actions.
    const auto watch = [&](std::size_t index, std::chrono::milliseconds settle) {
        const QDeadlineTimer deadline(settle);
        do {
            table_.readOutput();
            switch (checkClient(outcome)) {
                case ClientState::Failed:
                    outcome.failedAfter = index;
                    return false;
                case ClientState::EndedCleanly:
                    ++outcome.restarts;
                    stop();
                    if (!start(outcome.setupProblem)) return false;
                    lastProbe = std::chrono::steady_clock::now();
                    return true;
                case ClientState::Running:
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (!deadline.hasExpired());
        if (std::chrono::steady_clock::now() - lastProbe < kProbeEvery) return true;
        const bool answered = answersProbe();
        lastProbe = std::chrono::steady_clock::now();
        const ClientState state = answered ? ClientState::Running : checkClient(outcome);
        outcome.failedAfter = index;
        if (state == ClientState::Failed) return false;
        outcome.failedAfter.reset();
        // A client that ended cleanly meanwhile is replaced on the next round.
        if (answered || state == ClientState::EndedCleanly) return true;
        outcome.failedAfter = index;
        outcome.what = "the client did not answer the hall's question within " +
                       std::to_string(kProbeLimit.count()) + " s";
        outcome.signature = "no answer to the liveness probe";
        outcome.report = monkey::ReportExcerpt(table_.hall.output.toStdString(), 40);
        return false;
    };
    // A client that ended and was started anew meanwhile has its own start to be looked at.
    const auto settled = [&](std::size_t index) {
        const int restarts = outcome.restarts;
        if (!watch(index, kAfterAction)) return false;
        return outcome.restarts != restarts || settle(index, outcome);
    };
    for (std::size_t i = 0; i < actions.size(); ++i) {
        outcome.resolved.push_back(carryOut(actions[i]));
        if (!settled(i)) break;
        if (i + 1 < actions.size()) continue;
        // After the last action the client has its time to fail counted from the moment it
        // had taken the action in (it answered a question asked after it), not from when the
        // action was carried out: a loaded machine's client takes it in seconds later. It then
        // answers once more, having run what its clocks brought meanwhile.
        lastProbe = {};
        if (!watch(i, std::chrono::milliseconds(0))) break;
        if (!watch(i, kAfterLast)) break;
        lastProbe = {};
        if (!watch(i, std::chrono::milliseconds(0))) break;
        awaitReportUnderWay(i, outcome);
    }
    stop();
    resetMonitors();
    return outcome;
}

void MonkeySession::awaitReportUnderWay(std::size_t index, MonkeyOutcome& outcome) {
    const qint64 pid = table_.hall.clientPid;
    if (pid <= 0 || !std::filesystem::exists(sanitizerLog())) return;
    const bool ended = table_.waitUntil([&] { return clientEnded(); }, kStartLimit);
    if (!ended) {
        outcome.failedAfter = index;
        outcome.what = "the client began a sanitizer's report and did not end within " +
                       std::to_string(kStartLimit.count()) + " s";
        outcome.report = monkey::ReportExcerpt(ReadAll(sanitizerLog()), 80);
        outcome.signature = monkey::ReportSignature(ReadAll(sanitizerLog()));
        return;
    }
    if (checkClient(outcome) == ClientState::Failed) outcome.failedAfter = index;
}

}  // namespace app_test
