// Two players on one machine start the client from one program folder at the same time (two
// desktop sessions, each with a runtime folder of its own, so both run), each at a table of its
// own of the local server, and both tables deal the same cards at the same moments: every
// picture of a deal is shown by both clients at once. Every hand gets through the deal to the
// offer or the play, and every click on 开始 starts a hand.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hall_run.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "resources/picture_ids.h"
#include "server/socket_server.h"
#include "server/table.h"
#include "stand_in_hall.h"
#include "support/desktop_window_manager.h"
#include "support/xvfb_server.h"
#include "table_look.h"
#include "x_screen.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;

constexpr int kHands = 20;
constexpr int kSeed = 11;
// Beyond the client's 10-second declaration countdown, on a loaded machine: an answer that has
// not come by then never comes.
constexpr auto kStepLimit = std::chrono::seconds(40);
// The client's next-hand clock says "ready" by itself 15 s after a hand: a click says it at once.
constexpr auto kClickLimit = std::chrono::seconds(8);
constexpr auto kRunLimit = std::chrono::minutes(20);

// A table of the local server in this process, with quick robots: only the deal matters here,
// so the person gives each hand up at the prompt and the robots play it out at once.
class QuickTable {
  public:
    QuickTable()
        : table_(Options(), [this](const std::string& line) { add(line); }),
          server_(table_, {}, [this](const std::string& line) { add(line); }) {
        if (server_.listening()) server_.start();
    }

    bool listening() const { return server_.listening(); }
    int port() const { return server_.port(); }
    std::vector<std::string> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    static tableserver::TableOptions Options() {
        tableserver::TableOptions options;
        options.seed = kSeed;
        options.robotThink = 30;
        options.phrasePercent = 0;
        // Should the person's give-up come too late, the client's own clock plays for it.
        options.turnSeconds = 3;
        return options;
    }
    void add(const std::string& line) {
        const std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    tableserver::Table table_;
    tableserver::SocketServer server_;  // last: its thread ends before the rest goes
};

int Count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// One player at a screen of their own, at their own table, going by the screen and the table's
// log: 开始 when the table waits for it, "pass" on an offer of the deal, "give up" at the prompt.
class Player {
  public:
    struct Looks {
        std::vector<QImage> pass, giveUp;
    };

    Player(std::string name, XScreen& screen, const Looks& looks)
        : name(std::move(name)), screen_(screen), looks_(looks) {}

    bool start(const fs::path& program, const QProcessEnvironment& environment) {
        if (!table.listening()) return false;
        return hall.start(program, environment, table.port(), std::chrono::seconds(60));
    }
    bool seated() {
        hall.readOutput();
        return Count(table.lines(), "seated ") > 0 && screen_.findWindow(kTableCaption) != 0;
    }

    bool awaitsReady() const {
        const auto awaited = LastAwaited(table.lines());
        return awaited && awaited->what == "ready";
    }
    int handsOver() const { return Count(table.lines(), " is over"); }
    bool done() const { return handsOver() >= kHands || !failure.empty(); }

    // One look at the table and at most one click. `partnerReady`: the other player waits
    // for 开始 too (or has played all hands), so that both tables deal together.
    void step(bool partnerReady) {
        hall.readOutput();
        const auto lines = table.lines();
        const auto awaited = LastAwaited(lines);
        if (!awaited || done()) return;
        if (awaited->line != seen_) {
            seen_ = awaited->line;
            clicked_.reset();
            boardClosed_ = false;
            since_ = QDeadlineTimer(kStepLimit);
        }
        const int over = Count(lines, " is over");
        const std::string hand = "hand " + std::to_string(Count(lines, " starts"));
        if (awaited->what == "ready") {
            // Before the first hand the client may not have taken in its seat yet: a click
            // that comes too early is made again.
            if (clicked_ && clicked_->hasExpired()) {
                if (over > 0) return fail("the click on 开始 after " + hand + " did nothing");
                clicked_.reset();
            }
            if (clicked_ || !partnerReady) return;
            // After a hand, 开始 counts once the settlement is done: the score board is up.
            if (over > 0 && !boardClosed_) {
                if (const auto board = ScoreBoardShown(screen_)) {
                    screen_.click(ScoreBoardCloseButton(*board));
                    boardClosed_ = true;
                } else if (since_.hasExpired()) {
                    fail("no score board after " + hand);
                }
                return;
            }
            if (click(kReadyButton, {})) {
                ++readyClicks;
                clicked_ = QDeadlineTimer(kClickLimit);
            }
            return;
        }
        const bool offer = awaited->what.find("declaration") != std::string::npos;
        if (!offer && awaited->what != "the prompt") return;  // the play: the hand got there
        if (since_.hasExpired()) {
            fail(hand + " stalled: the table waits for " + awaited->what +
                 ", and the client shows no offer and does not answer");
            return;
        }
        // A click that does not take is no fault: the client's countdown answers all the same.
        if (!clicked_ && (offer ? click(kDeclarationRight, looks_.pass)
                                : click(kDeclarationLeft, looks_.giveUp))) {
            clicked_ = QDeadlineTimer(kStepLimit);
        }
    }

    std::string report() {
        std::string text = name + " player's table:\n";
        for (const auto& line : table.lines()) text += line + "\n";
        return text + name + " player's hall and client:\n" + hall.output.toStdString() + "\n";
    }

    const std::string name;
    QuickTable table;
    HallRun hall;
    int readyClicks = 0;
    std::string failure;

  private:
    // What the screen showed at the failure goes beside it, for its reader.
    void fail(const std::string& what) {
        failure = what;
        const auto shots = fs::path(KORVASH_BUILD_DIR) / "screenshots";
        fs::create_directories(shots);
        const std::string file = "two_clients_" + name.substr(name.find(' ') + 1) + ".png";
        screen_.grabScreen().save(QString::fromStdString((shots / file).string()));
    }

    // Clicks the button at `where` once it shows one of `looks` (any look when none is given).
    bool click(const QRect& where, const std::vector<QImage>& looks) {
        const auto origin = screen_.origin(screen_.findWindow(kTableCaption));
        if (!origin) return false;
        const QPoint corner = *origin + kTableInWindow;
        screen_.park();
        if (!looks.empty() &&
            !Shows(screen_.grab(where.translated(corner)), QRect(QPoint(), where.size()), looks))
            return false;
        screen_.click(corner + where.center());
        return true;
    }

    XScreen& screen_;
    const Looks& looks_;
    std::size_t seen_ = SIZE_MAX;
    // Since the click on what the table waits for, if there was one.
    std::optional<QDeadlineTimer> clicked_;
    bool boardClosed_ = false;
    QDeadlineTimer since_;
};

class TwoClientsFromOneFolder : public PersonAtScreenTest {
  protected:
    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The second desktop session: an X server, a window manager and a runtime folder of its
        // own.
        secondXvfb = std::make_unique<support::XvfbServer>();
        ASSERT_TRUE(secondXvfb->running()) << secondXvfb->problem();
        secondManager = std::make_unique<support::DesktopWindowManager>(secondXvfb->display());
        ASSERT_TRUE(secondManager->running()) << secondManager->problem();
        secondScreen = std::make_unique<XScreen>(secondXvfb->display());
        ASSERT_TRUE(secondScreen->ready());
        PrepareProgramFolder(folder());
        fs::create_directories(secondRuntime());
        ::chmod(secondRuntime().c_str(), 0700);

        const auto ids = resources::InitImageIds(1.0f);
        // Each a normal and a hover picture: "pass" (kind 9) and "give up" (kind 7).
        looks.pass = {ResourcePicture(ids.g_aIdJiaofen[16]), ResourcePicture(ids.g_aIdJiaofen[17])};
        looks.giveUp = {ResourcePicture(ids.g_aIdJiaofen[12]),
                        ResourcePicture(ids.g_aIdJiaofen[13])};
        ASSERT_FALSE(looks.pass[0].isNull());
        ASSERT_FALSE(looks.giveUp[0].isNull());
        first = std::make_unique<Player>("the first", *screen, looks);
        second = std::make_unique<Player>("the second", *secondScreen, looks);
    }

    void TearDown() override {
        if (HasFailure()) {
            for (Player* player : {first.get(), second.get()})
                if (player) std::cerr << player->report();
        }
        first.reset();
        second.reset();
        secondScreen.reset();
        secondManager.reset();
        secondXvfb.reset();
        PersonAtScreenTest::TearDown();
    }

    fs::path secondRuntime() const { return folder() / "runtime-second"; }
    QProcessEnvironment secondEnvironment() const {
        QProcessEnvironment environment = ProgramEnvironment(secondXvfb->display(), folder());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           QString::fromStdString(secondRuntime().string()));
        return environment;
    }
    std::unique_ptr<support::XvfbServer> secondXvfb;
    std::unique_ptr<support::DesktopWindowManager> secondManager;
    std::unique_ptr<XScreen> secondScreen;
    Player::Looks looks;
    std::unique_ptr<Player> first;
    std::unique_ptr<Player> second;
};

TEST_F(TwoClientsFromOneFolder, EveryHandDealtToBothAtOnceReachesTheOfferAndEveryClickStartsOne) {
    const fs::path program = ProgramIn(folder());
    ASSERT_TRUE(first->start(program, ProgramEnvironment(xvfb->display(), folder())))
        << first->hall.problem();
    ASSERT_TRUE(second->start(program, secondEnvironment())) << second->hall.problem();
    ASSERT_TRUE(second->hall.waitUntil([&] { return first->seated() && second->seated(); },
                                       std::chrono::seconds(60)))
        << "the clients did not both come to their tables";
    MoveHallAside(*screen);
    MoveHallAside(*secondScreen);

    const QDeadlineTimer deadline(kRunLimit);
    const auto logLength = [&] {
        return first->table.lines().size() + second->table.lines().size();
    };
    while (!(first->done() && second->done()) && !deadline.hasExpired()) {
        const bool firstReady = first->awaitsReady() || first->done();
        const bool secondReady = second->awaitsReady() || second->done();
        first->step(secondReady);
        second->step(firstReady);
        for (Player* player : {first.get(), second.get()}) {
            ASSERT_TRUE(player->done() || player->hall.clientRuns())
                << player->name << " player's client ended";
        }
        // Until either table says more, or a moment for the screens to change.
        const std::size_t before = logLength();
        second->hall.waitUntil([&] { return logLength() != before; },
                               std::chrono::milliseconds(250));
    }

    for (Player* player : {first.get(), second.get()}) {
        SCOPED_TRACE(player->name + " player");
        const auto lines = player->table.lines();
        EXPECT_EQ(player->failure, "");
        EXPECT_EQ(player->handsOver(), kHands);
        // Every hand got through its deal to the prompt.
        EXPECT_GE(Count(lines, "awaits the person: the prompt"), kHands);
        EXPECT_GE(player->readyClicks, kHands / 2) << "the clicks on 开始 were not tried";
        EXPECT_EQ(Count(lines, "refused"), 0);
    }

    // No picture file went to the program folder.
    std::vector<std::string> pictures;
    for (const auto& entry : fs::directory_iterator(folder() / "bin")) {
        if (entry.path().extension() == ".GIF") pictures.push_back(entry.path().filename());
    }
    EXPECT_EQ(pictures, std::vector<std::string>{});
}

}  // namespace
}  // namespace app_test
