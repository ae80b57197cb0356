#pragma once

// The chat windows of the real program, started by the stand-in hall against the fake game
// server, used as a person uses them: by clicks and keys on the screen through XTest. What they
// show is read off the screen, and what they send off the server's frames.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client_windows.h"
#include "hall_run.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "stand_in_hall.h"
#include "support/fake_game_server.h"
#include "support/scoped_environment.h"
#include "support/server_frames.h"
#include "x_screen.h"

// Xlib's key names, last: its macros clash with other names.
#include <X11/keysym.h>

namespace app_test {

using Frame = support::FakeGameServer::Frame;

inline constexpr std::uint8_t kMsgLogin = 18;
inline constexpr std::uint8_t kMsgChat = 19;
inline constexpr std::uint8_t kMsgKeepAlive = 24;
inline constexpr std::uint8_t kOwnSeat = 1;
inline constexpr std::uint8_t kLeftSeat = 2;
inline constexpr std::uint8_t kOppositeSeat = 4;
inline constexpr std::uint8_t kRightSeat = 8;
inline constexpr std::uint8_t kList2Marker = 97;

// The client's full layout (a 1280 x 1024 screen): the table picture lies 8 pixels in and 20
// down in the framed window; the buttons below are in the table picture's pixels.
inline const QPoint kTableInWindow(8, 20);
inline const QRect kChatHistoryLabel(594, 695, 25, 33);
inline const QRect kPhrasesList1Button(640, 659, 57, 13);
inline const QRect kPhrasesList2Button(640, 675, 57, 13);
inline const QRect kChatLine(312, 732, 250, 33);
// Both chat windows: a title strip with the close label, and below it the list, which fills the
// rest within a small margin. Its text is looked at inside its one-pixel border.
inline constexpr int kListTop = 21;
inline constexpr int kListMargin = 6;

// A sanitizer build of the client on a loaded machine is slow: every wait is generous.
inline constexpr auto kStepLimit = std::chrono::seconds(30);

inline const std::vector<QString> kList1 = {QStringLiteral("大家好"), QStringLiteral("快点出牌吧"),
                                            QStringLiteral("再来一局")};
inline const std::vector<QString> kList2 = {QStringLiteral("谢谢"), QStringLiteral("打得真好"),
                                            QStringLiteral("下次再见")};

// The quick-phrase file as a player's folder holds it: GBK, Windows line ends.
std::string QuickPhraseFile();

using Rows = std::vector<std::pair<int, int>>;

// The rows of text a list shows, top to bottom, as [first, last] pixel rows of `shot`: runs of
// rows that hold pixels unlike the list's background (its most common colour).
Rows TextRows(const QImage& shot);

// How many pixels of each column of `shot` are dark, in rows first..last: the chat line's text
// and caret on its white.
std::vector<int> DarkPixelsPerColumn(const QImage& shot, int first, int last);

std::string Describe(const Rows& rows);

class ChatWindows : public PersonAtScreenTest {
  protected:
    void SetUp() override {
        PersonAtScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(server.port(), 0);
        PrepareProgramFolder(folder());
        // The player's quick phrases, beside the program.
        writeFile(ProgramIn({}).parent_path() / "chat.txt", QuickPhraseFile());
    }

    void TearDown() override {
        hall.stop();
        if (HasFailure()) std::cerr << "hall output:\n" << hallOutput.toStdString() << '\n';
        PersonAtScreenTest::TearDown();
    }

    // The stand-in hall starts the client, which logs in at the fake server; the server seats
    // the person and a player on the left. The hall's window goes beside the table.
    void seatAtTable() {
        ASSERT_TRUE(hall.start(ProgramIn(folder()), ProgramEnvironment(xvfb->display(), folder()),
                               server.port(), kStepLimit))
            << "the stand-in hall did not start the client: " << hall.problem();
        ASSERT_TRUE(waitForFrame([](const Frame& frame) {
                        return support::FrameType(frame) == kMsgLogin;
                    }).has_value())
            << "the client did not log in";
        server.send(support::BuildLoginReply({.loginResult = 1}));
        // The client tells the hall once it has taken the login answer (after the hall's
        // connection wait); the table's reset that comes with it would put away a chat window
        // opened before.
        ASSERT_TRUE(waitUntil([&] {
            return hallOutput.count(QStringLiteral("HallMsgClose")) >= 2;
        })) << "the client did not take the login answer";
        for (const auto& [seat, nickname] : {std::pair{kOwnSeat, QStringLiteral("阿明")},
                                             std::pair{kLeftSeat, QStringLiteral("小红")}}) {
            server.send(support::BuildPlayerInfo({.seat = kOwnSeat,
                                                  .nickname = support::gbk(nickname),
                                                  .account = "player" + std::to_string(seat),
                                                  .playerSeat = seat}));
        }
        // The client takes one frame every second tick of 50 ms; its first keep-alive, five
        // seconds after the login answer, comes once both records are in, so a phrase sent
        // from here on carries the own nickname.
        ASSERT_TRUE(waitForFrame([](const Frame& frame) {
                        return support::FrameType(frame) == kMsgKeepAlive;
                    }).has_value())
            << "no keep-alive after the login";
        ASSERT_TRUE(waitUntil([&] { return screen->findWindow(kTableCaption) != 0; }))
            << "no table window";
        MoveHallAside(*screen);
    }

    // Polls `done` (the hall's output drained meanwhile) for up to `limit`.
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = kStepLimit) {
        return hall.waitUntil(done, limit);
    }

    std::optional<Frame> waitForFrame(const std::function<bool(const Frame&)>& matches,
                                      std::chrono::milliseconds limit = kStepLimit) {
        std::optional<Frame> found;
        waitUntil(
            [&] {
                for (const Frame& frame : server.frames()) {
                    if (matches(frame)) found = frame;
                }
                return found.has_value();
            },
            limit);
        return found;
    }

    std::vector<support::SentChat> sentChats() const {
        std::vector<support::SentChat> chats;
        for (const Frame& frame : server.frames()) {
            if (support::FrameType(frame) == kMsgChat)
                chats.push_back(support::ReadSentChat(frame));
        }
        return chats;
    }

    void clickOnTable(const QRect& control) {
        const auto origin = screen->origin(screen->findWindow(kTableCaption));
        ASSERT_TRUE(origin.has_value()) << "no table window";
        screen->click(*origin + kTableInWindow + control.center());
    }
    // A screen point of the table picture, given in its pixels.
    QPoint onTable(QPoint at) const {
        const auto origin = screen->origin(screen->findWindow(kTableCaption));
        return origin.value_or(QPoint()) + kTableInWindow + at;
    }

    // A chat window once it is up, and the part of it its list's text shows in.
    std::optional<QRect> windowPlace(const QString& caption) const {
        return screen->placeOf(screen->findWindow(caption));
    }
    static QRect listArea(const QRect& window) {
        return QRect(window.left() + kListMargin, window.top() + kListTop,
                     window.width() - 2 * kListMargin, window.height() - kListTop - kListMargin);
    }
    // The rows of text the window's list shows now, the pointer out of the way.
    Rows listRows(const QString& caption) {
        screen->park();
        const auto window = windowPlace(caption);
        if (!window) return {};
        return TextRows(screen->grab(listArea(*window)));
    }
    // Waits until the window's list shows `count` rows of text; the rows it showed last.
    Rows waitForRows(const QString& caption, std::size_t count) {
        Rows rows;
        waitUntil([&] {
            rows = listRows(caption);
            return rows.size() == count;
        });
        return rows;
    }
    // A double click on the text of row `row` (counted from 0) of what the window's list shows.
    void doubleClickRow(const QString& caption, const Rows& rows, std::size_t row) {
        const auto window = windowPlace(caption);
        ASSERT_TRUE(window.has_value()) << "no window " << caption.toStdString();
        ASSERT_LT(row, rows.size()) << Describe(rows);
        const QRect area = listArea(*window);
        screen->doubleClick(
            QPoint(area.left() + 20, area.top() + (rows[row].first + rows[row].second) / 2));
    }

    // A click on a control of the table that opens the window captioned `caption`; once its list
    // shows `count` rows of text, the window is saved under `screenshot` and `rows` are those.
    void openByClick(const QRect& control, const QString& caption, std::size_t count,
                     const std::string& screenshot, Rows& rows) {
        ASSERT_NO_FATAL_FAILURE(clickOnTable(control));
        ASSERT_TRUE(waitUntil([&] { return windowPlace(caption).has_value(); }))
            << "the click did not open " << caption.toStdString();
        rows = waitForRows(caption, count);
        ASSERT_NO_FATAL_FAILURE(saveWindow(caption, screenshot));
        ASSERT_EQ(rows.size(), count) << caption.toStdString() << " shows " << Describe(rows);
    }

    // The window as it shows now, or the whole screen when it is not up, saved for a person to
    // see; what its list shows is the caller's to assert.
    void saveWindow(const QString& caption, const std::string& name) {
        screen->park();
        const auto window = windowPlace(caption);
        const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        const QImage shot = window ? screen->grab(*window) : screen->grabScreen();
        shot.save(QString::fromStdString((shots / name).string()));
        ASSERT_TRUE(window.has_value())
            << "no window " << caption.toStdString() << "; the screen is in " << name;
    }

    // A screen point of the chat line, `x` pixels in from its left edge, half way down.
    QPoint chatLinePoint(int x) const {
        const auto origin = screen->origin(screen->findWindow(kTableCaption));
        return origin.value_or(QPoint()) + kTableInWindow +
               QPoint(kChatLine.left() + x, kChatLine.center().y());
    }
    // A click into the chat line, once the table has the keyboard.
    void clickIntoChatLine() {
        screen->click(chatLinePoint(100));
        ASSERT_TRUE(waitUntil([&] {
            const unsigned long table = screen->findWindow(kTableCaption);
            return table != 0 && screen->keyboardWindow() == table;
        })) << "the click did not give the table the keyboard";
    }
    // A click on the table's felt, where no control lies.
    void clickOnBareTable() { screen->click(onTable(QPoint(480, 330))); }
    // The chat line's edit menu by a right click, closed again with Esc once it shows.
    void openAndCloseTheEditMenu() {
        const auto shownWindows = [&] {
            const auto windows = screen->windowsOf(hall.clientPid);
            return std::count_if(windows.begin(), windows.end(),
                                 [](const XScreen::ProgramWindow& window) { return window.shown; });
        };
        const auto before = shownWindows();
        screen->rightClick(chatLinePoint(100));
        ASSERT_TRUE(waitUntil([&] { return shownWindows() > before; })) << "no edit menu";
        screen->pressKeys({XK_Escape});
        ASSERT_TRUE(waitUntil([&] { return shownWindows() == before; }))
            << "the edit menu stayed up";
    }
    QImage chatLineShot() const {
        return screen->grab(
            QRect(chatLinePoint(0) - QPoint(0, kChatLine.height() / 2), kChatLine.size()));
    }
    // The text of the `n`th chat line the client sent (from 1), once it came (UTF-8, so that a
    // failure reads it).
    std::string sentLine(std::size_t n) {
        std::string text = "(nothing sent)";
        waitUntil([&] {
            const auto chats = sentChats();
            if (chats.size() >= n) text = chats[n - 1].text.toStdString();
            return chats.size() >= n;
        });
        return text;
    }
    // Enter closes the chat line's flood gate for 800 ms.
    static void waitForTheFloodGate() { std::this_thread::sleep_for(std::chrono::seconds(1)); }

    support::ScopedEnvironment scopedEnvironment;
    support::FakeGameServer server;
    HallRun hall;
    QString& hallOutput = hall.output;
};

}  // namespace app_test
