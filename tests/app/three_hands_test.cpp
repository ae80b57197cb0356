// The real program plays three whole hands at the local table server's program, started by the
// stand-in hall, with a person's moves made by clicks on the screen: the cards, the play, hint
// and declaration buttons and the ready button. The driver learns from the server's log what the
// table waits for from the person and finds the controls where the client's layout puts them
// (the full table on a 1280 x 1024 screen), looking at the screen before it clicks. At the end
// the hall sends the client away from the table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "local_table.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "resources/picture_ids.h"
#include "resources/resource_store.h"
#include "stand_in_hall.h"
#include "support/scoped_environment.h"
#include "table_look.h"
#include "x_screen.h"

namespace app_test {
namespace {

constexpr std::uint32_t kHallMsgClose = 0x303;

constexpr int kCardRestTop = 565;
constexpr int kCardHeight = 120;
constexpr int kCardRaise = kCardHeight / 5;  // a selected card stands a fifth of its height higher
constexpr int kHandRowLeft = 150;
constexpr int kHandRowRight = 1000;

// A sanitizer build of the client on a loaded machine is slow: every wait is generous, and the
// turn clock long enough that the person's clock never plays for the driver.
constexpr int kTurnSeconds = 90;
constexpr auto kStepLimit = std::chrono::seconds(60);
constexpr auto kRunLimit = std::chrono::minutes(20);

class ThreeHands : public PersonAtScreenTest {
  protected:
    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const auto ids = resources::InitImageIds(1.0f);
        playLooks = {ResourcePicture(ids.g_aIdOperation[0]),
                     ResourcePicture(ids.g_aIdOperation[1])};
        // Kinds 4 ("play on") and 9 ("pass"), each a normal and a hover picture.
        declarationLooks = {
            ResourcePicture(ids.g_aIdJiaofen[6]), ResourcePicture(ids.g_aIdJiaofen[7]),
            ResourcePicture(ids.g_aIdJiaofen[16]), ResourcePicture(ids.g_aIdJiaofen[17])};
        ASSERT_FALSE(playLooks[0].isNull());
        ASSERT_FALSE(declarationLooks[2].isNull());
        prepareProgramFolder();
    }

    void TearDown() override {
        local.stop();
        if (HasFailure()) {
            std::cerr << "server log:\n"
                      << log.text() << "\nhall output:\n"
                      << hallOutput.toStdString() << '\n';
        }
        PersonAtScreenTest::TearDown();
    }

    void prepareProgramFolder() { app_test::PrepareProgramFolder(folder()); }
    std::filesystem::path program() const { return app_test::ProgramIn(folder()); }
    QProcessEnvironment environment() const {
        return app_test::ProgramEnvironment(xvfb->display(), folder());
    }

    void startServer() {
        std::string problem;
        ASSERT_TRUE(local.startServer({.turnSeconds = kTurnSeconds}, problem)) << problem;
    }
    bool serverRuns() const { return local.serverRuns(); }
    void startClientFromStandInHall() {
        ASSERT_TRUE(local.startClient(program(), environment()))
            << "the stand-in hall did not start the client: " << local.hall.problem();
    }
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = kStepLimit) {
        return local.waitUntil(done, limit);
    }

    // The table window and its table picture's corner on the screen.
    std::optional<QPoint> tableCorner() const {
        const auto origin = screen->origin(screen->findWindow(kTableCaption));
        if (!origin) return std::nullopt;
        return *origin + kTableInWindow;
    }
    // The table picture as it shows now.
    QImage table() const {
        const auto corner = tableCorner();
        return corner ? screen->grab(QRect(*corner, QSize(1024, 768))) : QImage();
    }
    // Whether the table shows one of `looks` at `where` (only that part is looked at).
    bool tableShows(const QRect& where, const std::vector<QImage>& looks) const {
        const auto corner = tableCorner();
        if (!corner) return false;
        const QImage part = screen->grab(where.translated(*corner));
        return Shows(part, QRect(QPoint(0, 0), where.size()), looks);
    }
    void clickOnTable(QPoint at) {
        if (const auto corner = tableCorner()) screen->click(*corner + at);
    }
    // Waits until the table shows `looks` at `where`, or the table waits no longer for `awaited`.
    bool showsWhileAwaited(const QRect& where, const std::vector<QImage>& looks,
                           std::size_t awaited) {
        waitUntil([&] {
            const auto still = LastAwaited(log.lines());
            if (!still || still->line != awaited) return true;
            screen->park();
            return tableShows(where, looks);
        });
        const auto still = LastAwaited(log.lines());
        const bool shows = still && still->line == awaited && tableShows(where, looks);
        // What the screen showed instead, for the reader of a failure.
        if (still && still->line == awaited && !shows) saveScreenshot("three_hands_unexpected.png");
        return shows;
    }

    // The leftmost card of the hand row: a column of its visible strip.
    std::optional<int> leftmostCard(const QImage& shot) const {
        const int y = kCardRestTop + 75;
        for (int x = kHandRowLeft; x < kHandRowRight; ++x) {
            if (IsCardFace(shot.pixel(x, y)) && IsCardFace(shot.pixel(x + 4, y)) &&
                IsCardFace(shot.pixel(x + 8, y - 20)))
                return x + 8;
        }
        return std::nullopt;
    }
    static bool IsCardFace(QRgb pixel) {
        return qRed(pixel) >= 225 && qGreen(pixel) >= 225 && qBlue(pixel) >= 215;
    }
    // A raised card shows face above the rest line (its index may be dark there, so across
    // its strip) and leaves the bottom of the row.
    bool raised(const QImage& shot, int column) const {
        bool faceAbove = false;
        for (int x = column - 4; x <= column + 6; ++x)
            faceAbove = faceAbove || IsCardFace(shot.pixel(x, kCardRestTop - kCardRaise / 2));
        return faceAbove && !IsCardFace(shot.pixel(column, kCardRestTop + kCardHeight - 8));
    }

    // One answer to what the table waits for, by clicks.
    void answer(const Awaited& awaited) {
        const std::string& what = awaited.what;
        std::cerr << "the driver answers: " << what << std::endl;
        if (what == "ready") {
            clickOnTable(kReadyButton.center());
            ++clicks.ready;
        } else if (what.find("declaration") != std::string::npos || what == "the prompt") {
            // Pass in the batches (an offer without aces or groups is passed by the client
            // itself), play on at the prompt.
            if (!showsWhileAwaited(kDeclarationRight, declarationLooks, awaited.line)) return;
            if (what == "the prompt" && !dealShot) {
                dealShot = true;
                saveScreenshot("three_hands_deal.png");
            }
            clickOnTable(kDeclarationRight.center());
            ++clicks.declarations;
        } else if (what == "a lead") {
            if (!showsWhileAwaited(kPlayButton, playLooks, awaited.line)) return;
            lead();
        } else {
            if (!showsWhileAwaited(kPlayButton, playLooks, awaited.line)) return;
            clickOnTable(kHintButton.center());
            ++clicks.hints;
            clickOnTable(kPlayButton.center());
            ++clicks.plays;
        }
    }

    // A single card is always a lead: the leftmost one, raised by a click, then played.
    void lead() {
        screen->park();
        const auto column = leftmostCard(table());
        ASSERT_TRUE(column.has_value()) << "no card in the hand row";
        if (!raised(table(), *column)) {
            clickOnTable(QPoint(*column, kCardRestTop + 60));
            ++clicks.cards;
            screen->park();
        }
        EXPECT_TRUE(waitUntil([&] { return raised(table(), *column); }, std::chrono::seconds(20)))
            << "the clicked card did not rise";
        clickOnTable(kPlayButton.center());
        ++clicks.plays;
    }

    std::optional<QRect> scoreBoard() const { return ScoreBoardShown(*screen); }
    // The person reads the settlement and closes the board with its close button, top right,
    // as it lies over the declaration and action buttons.
    void closeScoreBoard() {
        const auto board = scoreBoard();
        if (!board) return;
        screen->click(ScoreBoardCloseButton(*board));
        EXPECT_TRUE(waitUntil([&] { return screen->findWindow(kScoreCaption) == 0; }))
            << "the score board stayed";
    }

    void saveScreenshot(const std::string& name) {
        screen->park();
        const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(screen->grabScreen().save(QString::fromStdString((folder / name).string())));
    }

    support::ScopedEnvironment scopedEnvironment;
    std::vector<QImage> playLooks;
    std::vector<QImage> declarationLooks;
    LocalTable local;
    ServerLog& log = local.log;
    QString& hallOutput = local.hall.output;
    bool dealShot = false;
    struct {
        int ready = 0;
        int declarations = 0;
        int cards = 0;
        int hints = 0;
        int plays = 0;
    } clicks;
};

TEST_F(ThreeHands, ThePersonPlaysThreeHandsByClicksAndLeaves) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(startClientFromStandInHall());
    ASSERT_TRUE(waitUntil([&] { return log.has("seated "); })) << "the client did not log in";
    ASSERT_TRUE(waitUntil([&] { return screen->findWindow(kTableCaption) != 0; }));
    MoveHallAside(*screen);

    const QDeadlineTimer deadline(kRunLimit);
    std::optional<std::size_t> answered;
    QDeadlineTimer retry;
    int movesInHand = 0;
    int settlementShots = 0;
    while (log.count(" is over") < 3 && !deadline.hasExpired() && serverRuns()) {
        const auto awaited = LastAwaited(log.lines());
        // A click that did not take (the client was still busy) is made again.
        if (awaited && (awaited->line != answered || retry.hasExpired())) {
            const bool move = awaited->what.rfind("a ", 0) == 0;
            ASSERT_NO_FATAL_FAILURE(answer(*awaited));
            if (move && awaited->line != answered && ++movesInHand == 3 &&
                log.count(" is over") == 0)
                saveScreenshot("three_hands_mid_hand.png");
            answered = awaited->line;
            retry = QDeadlineTimer(std::chrono::seconds(15));
        }
        if (log.count(" is over") > settlementShots) {
            // The settlement: the score board comes up over the table.
            ++settlementShots;
            movesInHand = 0;
            EXPECT_TRUE(waitUntil([&] { return scoreBoard().has_value(); }))
                << "no score board after hand " << settlementShots;
            if (settlementShots == 1) saveScreenshot("three_hands_settlement.png");
            if (settlementShots < 3) closeScoreBoard();
        }
        waitUntil([&] {
            const auto now = LastAwaited(log.lines());
            return (now && now->line != answered) || retry.hasExpired() ||
                   log.count(" is over") > settlementShots;
        });
    }
    ASSERT_EQ(log.count(" is over"), 3) << "three hands were not played";
    ASSERT_TRUE(waitUntil([&] { return scoreBoard().has_value(); }));
    saveScreenshot("three_hands_last_settlement.png");

    // Every move was the person's, by the driver's clicks, and the table refused none.
    EXPECT_FALSE(log.has("refused")) << log.text();
    EXPECT_FALSE(log.has("the server moves for the person")) << log.text();
    EXPECT_GE(clicks.cards, 1);
    EXPECT_GE(clicks.declarations, 3);
    EXPECT_GE(log.count("the person answers: a play"), 3);
    EXPECT_GE(log.count("the person answers: play on"), 3);

    // The hall asks the client to leave: it tells the server and stays loaded.
    screen->postMessage(screen->findWindow(kTableCaption), kHallMsgClose);
    EXPECT_TRUE(waitUntil([&] { return log.has("the client left"); })) << log.text();
}

}  // namespace
}  // namespace app_test
