// The chat windows of the real program, started by the stand-in hall against the fake game
// server, used as a person uses them: by clicks on the screen through XTest. What they show is
// read off the screen, and what they send off the server's frames. The chat line also keeps the
// keys while windows the person did not ask for come up: a speech bubble, the information
// card, the score sheet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hall_run.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "program_problem.h"
#include "stand_in_hall.h"
#include "support/desktop_input_method.h"
#include "support/fake_game_server.h"
#include "support/scoped_environment.h"
#include "support/server_frames.h"
#include "x_screen.h"

// Xlib's key names, last: its macros clash with other names.
#include <X11/keysym.h>

namespace app_test {
namespace {

using Frame = support::FakeGameServer::Frame;

const QString kHistoryCaption = QStringLiteral("聊天");
const QString kPhrasesCaption = QStringLiteral("快捷短语");
const QString kBubbleCaption = QStringLiteral("speakbox");
const QString kScoreCaption = QStringLiteral("战绩板");

constexpr std::uint8_t kMsgLogin = 18;
constexpr std::uint8_t kMsgChat = 19;
constexpr std::uint8_t kMsgKeepAlive = 24;
constexpr std::uint8_t kOwnSeat = 1;
constexpr std::uint8_t kLeftSeat = 2;
constexpr std::uint8_t kOppositeSeat = 4;
constexpr std::uint8_t kRightSeat = 8;
constexpr std::uint8_t kList2Marker = 97;

// The client's full layout (a 1280 x 1024 screen): the table picture lies 8 pixels in and 20
// down in the framed window; the buttons below are in the table picture's pixels.
const QPoint kTableInWindow(8, 20);
const QRect kChatHistoryLabel(594, 695, 25, 33);
const QRect kPhrasesList1Button(640, 659, 57, 13);
const QRect kPhrasesList2Button(640, 675, 57, 13);
const QRect kChatLine(312, 732, 250, 33);
const QPoint kLeftAvatar(42, 46);
// The player information card's size on the screen.
const QSize kCardSize(220, 331);
// Both chat windows: a title strip with the close label, and below it the list, which fills the
// rest within a small margin. Its text is looked at inside its one-pixel border.
constexpr int kListTop = 21;
constexpr int kListMargin = 6;

// A sanitizer build of the client on a loaded machine is slow: every wait is generous.
constexpr auto kStepLimit = std::chrono::seconds(30);

const std::vector<QString> kList1 = {QStringLiteral("大家好"), QStringLiteral("快点出牌吧"),
                                     QStringLiteral("再来一局")};
const std::vector<QString> kList2 = {QStringLiteral("谢谢"), QStringLiteral("打得真好"),
                                     QStringLiteral("下次再见")};

// The quick-phrase file as a player's folder holds it: GBK, Windows line ends.
std::string QuickPhraseFile() {
    std::string file;
    const auto section = [&](const char* name, const std::vector<QString>& phrases) {
        file += std::string("[") + name + "]\r\nnum=" + std::to_string(phrases.size()) + "\r\n";
        for (std::size_t i = 0; i < phrases.size(); ++i) {
            file += std::to_string(i + 1) + "=" + support::gbk(phrases[i]) + "\r\n";
        }
    };
    section("chat", kList1);
    section("chat1", kList2);
    return file;
}

using Rows = std::vector<std::pair<int, int>>;

// The rows of text a list shows, top to bottom, as [first, last] pixel rows of `shot`: runs of
// rows that hold pixels unlike the list's background (its most common colour).
Rows TextRows(const QImage& shot) {
    std::map<QRgb, int> colours;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ++colours[shot.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : colours) {
        if (count > most) {
            most = count;
            background = colour;
        }
    }
    const auto ink = [&](QRgb pixel) {
        return std::max({std::abs(qRed(pixel) - qRed(background)),
                         std::abs(qGreen(pixel) - qGreen(background)),
                         std::abs(qBlue(pixel) - qBlue(background))}) > 60;
    };
    Rows rows;
    for (int y = 0; y < shot.height(); ++y) {
        int inked = 0;
        for (int x = 0; x < shot.width(); ++x) inked += ink(shot.pixel(x, y)) ? 1 : 0;
        if (inked < 2) continue;
        if (!rows.empty() && rows.back().second == y - 1) {
            rows.back().second = y;
        } else {
            rows.emplace_back(y, y);
        }
    }
    return rows;
}

// How many pixels of each column of `shot` are dark, in rows first..last: the chat line's text
// and caret on its white.
std::vector<int> DarkPixelsPerColumn(const QImage& shot, int first, int last) {
    std::vector<int> dark(std::size_t(shot.width()), 0);
    for (int y = std::max(0, first); y <= last && y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            dark[std::size_t(x)] += qGray(shot.pixel(x, y)) < 128;
    }
    return dark;
}

std::string Describe(const Rows& rows) {
    std::ostringstream out;
    out << rows.size() << " rows of text:";
    for (const auto& [first, last] : rows) out << " [" << first << ".." << last << "]";
    return out.str();
}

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

    // The window as it shows now, or the whole screen when it is not up.
    void saveWindow(const QString& caption, const std::string& name) {
        screen->park();
        const auto window = windowPlace(caption);
        const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        const QImage shot = window ? screen->grab(*window) : screen->grabScreen();
        EXPECT_TRUE(shot.save(QString::fromStdString((shots / name).string())));
        ASSERT_TRUE(window.has_value())
            << "no window " << caption.toStdString() << "; the screen is in " << name;
    }

    // A screen point of the chat line, `x` pixels in from its left edge, half way down.
    QPoint chatLinePoint(int x) const {
        const auto origin = screen->origin(screen->findWindow(kTableCaption));
        return origin.value_or(QPoint()) + kTableInWindow +
               QPoint(kChatLine.left() + x, kChatLine.center().y());
    }
    // A click into the chat line, once the table has the keyboard (or the pointer's window
    // gets it).
    void clickIntoChatLine() {
        screen->click(chatLinePoint(100));
        ASSERT_TRUE(waitUntil([&] {
            const unsigned long focus = screen->focusWindow();
            return focus == 0 || focus == screen->findWindow(kTableCaption);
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

// Three lines from the player on the left, then the person opens the history with its label:
// all three fit, so all three show, the oldest at the top.
TEST_F(ChatWindows, TheHistoryOpenedByItsLabelShowsEveryLineThatFits) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    for (const QString& line :
         {QStringLiteral("第一句"), QStringLiteral("第二句"), QStringLiteral("第三句")}) {
        server.send(support::BuildChat(
            {.seat = kLeftSeat, .text = support::gbk(QStringLiteral("小红说道： ") + line)}));
    }
    ASSERT_TRUE(server.waitUntilSent());

    Rows rows;
    ASSERT_NO_FATAL_FAILURE(
        openByClick(kChatHistoryLabel, kHistoryCaption, 3, "chat_history_three_lines.png", rows));
    // Line after line from the top, one row's height apart.
    const int pitch = rows[1].first - rows[0].first;
    EXPECT_LT(rows[0].first, pitch) << Describe(rows);
    EXPECT_NEAR(rows[2].first - rows[1].first, pitch, 1) << Describe(rows);
}

// The person sends a phrase of list 1, then opens list 2 and double-clicks its third entry:
// list 2's third phrase goes out and the window closes.
TEST_F(ChatWindows, APhraseOfTheSecondListAfterOneOfTheFirstSendsTheSecondListsEntry) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());

    Rows rows1;
    ASSERT_NO_FATAL_FAILURE(openByClick(kPhrasesList1Button, kPhrasesCaption, kList1.size(),
                                        "quick_phrases_list1.png", rows1));
    ASSERT_NO_FATAL_FAILURE(doubleClickRow(kPhrasesCaption, rows1, 1));
    const auto first =
        waitForFrame([](const Frame& frame) { return support::FrameType(frame) == kMsgChat; });
    ASSERT_TRUE(first.has_value()) << "the double click on list 1 sent nothing";
    const support::SentChat sent1 = support::ReadSentChat(*first);
    EXPECT_EQ(sent1.seat, kOwnSeat);
    EXPECT_EQ(sent1.phraseList, 1);
    EXPECT_EQ(sent1.phraseNo, 2);
    EXPECT_EQ(sent1.listMarker, 0);
    EXPECT_EQ(sent1.text, QStringLiteral("阿明说道： ") + kList1[1]);
    EXPECT_TRUE(waitUntil([&] { return !windowPlace(kPhrasesCaption).has_value(); }))
        << "the quick phrases stayed up after a phrase was sent";

    Rows rows2;
    ASSERT_NO_FATAL_FAILURE(openByClick(kPhrasesList2Button, kPhrasesCaption, kList2.size(),
                                        "quick_phrases_list2.png", rows2));
    ASSERT_NO_FATAL_FAILURE(doubleClickRow(kPhrasesCaption, rows2, 2));
    const auto second = waitForFrame(
        [](const Frame& frame) { return support::FrameType(frame) == kMsgChat && frame[9] != 1; });
    std::ostringstream sent;
    for (const auto& chat : sentChats()) {
        sent << " [list " << int(chat.phraseList) << ", number " << int(chat.phraseNo) << "]";
    }
    ASSERT_TRUE(second.has_value())
        << "the double click on list 2's third entry sent nothing; sent:" << sent.str();
    const support::SentChat sent2 = support::ReadSentChat(*second);
    EXPECT_EQ(sent2.seat, kOwnSeat);
    EXPECT_EQ(sent2.phraseList, 2);
    EXPECT_EQ(sent2.listMarker, kList2Marker);
    EXPECT_EQ(sent2.phraseNo, 3);
    EXPECT_EQ(sent2.text, QStringLiteral("阿明说道： ") + kList2[2]);
    EXPECT_EQ(sentChats().size(), 2u) << "sent:" << sent.str();
    EXPECT_TRUE(waitUntil([&] { return !windowPlace(kPhrasesCaption).has_value(); }))
        << "the quick phrases stayed up after list 2's phrase was sent";
}

// A line wider than the chat line: its end and the caret stay in view, as the edit control
// scrolls; Home brings the start back.
TEST_F(ChatWindows, ALineLongerThanTheChatLineShowsItsEndAndTheCaret) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    const std::string line = std::string(45, 'W') + std::string(15, '.');
    screen->typeText(line);  // the pointer stays over the chat line, which has the keyboard

    // Inside the frame: the upper half of the text rows (where a W has ink and a dot none), and
    // the caret, a column taller than any letter.
    const int top = 3;
    const int middle = kChatLine.height() / 2 - 1;
    const int bottom = kChatLine.height() - 4;
    const int right = kChatLine.width() - 3;
    const auto caretColumn = [&](const std::vector<int>& dark, int from, int to) {
        for (int x = from; x <= to; ++x) {
            if (dark[std::size_t(x)] >= 11) return x;
        }
        return -1;
    };
    // Letter ink above the middle in the last 36 pixels, the caret left out.
    const auto upperInkAtTheEnd = [&](const QImage& shot) {
        const auto whole = DarkPixelsPerColumn(shot, top, bottom);
        const auto upper = DarkPixelsPerColumn(shot, top, middle);
        int ink = 0;
        for (int x = right - 36; x <= right; ++x) {
            if (whole[std::size_t(x)] < 11) ink += upper[std::size_t(x)];
        }
        return ink;
    };
    QImage shot;
    const bool endShows = waitUntil(
        [&] {
            shot = chatLineShot();
            return caretColumn(DarkPixelsPerColumn(shot, top, bottom), right - 14, right) >= 0 &&
                   upperInkAtTheEnd(shot) < 6;
        },
        std::chrono::seconds(10));
    shot.save(QString::fromStdString(
        (std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots" / "chat_line_long.png")
            .string()));
    EXPECT_TRUE(endShows) << "the end of the line (dots) and the caret do not show at the right; "
                          << "letter ink there " << upperInkAtTheEnd(shot);

    screen->pressKeys({XK_Home});
    EXPECT_TRUE(waitUntil(
        [&] {
            shot = chatLineShot();
            return caretColumn(DarkPixelsPerColumn(shot, top, bottom), 1, 6) >= 0 &&
                   upperInkAtTheEnd(shot) > 20;
        },
        std::chrono::seconds(10)))
        << "Home did not bring the line's start (the W's) and the caret to the left";
    screen->pressKeys({XK_Return});
    EXPECT_EQ(sentLine(1), "阿明说道： " + line);
}

// The chat line edited as the edit control lets a player: a click puts the caret, Shift+Home
// selects what typing replaces, Ctrl+V pastes what another program put on the clipboard.
TEST_F(ChatWindows, TheChatLineTakesTheCaretFromAClickSelectionAndTheClipboard) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    screen->typeText("abc");
    screen->click(chatLinePoint(2));  // left of the a
    screen->typeText("x");
    screen->pressKeys({XK_Return});
    EXPECT_EQ(sentLine(1), "阿明说道： xabc");

    waitForTheFloodGate();
    screen->typeText("hello");
    screen->pressKeys({XK_Shift_L, XK_Home});
    screen->typeText("bye");
    screen->pressKeys({XK_Return});
    EXPECT_EQ(sentLine(2), "阿明说道： bye");

    waitForTheFloodGate();
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(xvfb->display()));
    xclip.setProcessEnvironment(environment);
    xclip.setProcessChannelMode(QProcess::MergedChannels);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard")});
    ASSERT_TRUE(xclip.waitForStarted(5000)) << ProgramProblem(xclip) << " (package xclip)";
    xclip.write(QStringLiteral("大家好 paste").toUtf8());
    xclip.closeWriteChannel();
    // It owns the clipboard once it has read its input.
    QString xclipSaid;
    ASSERT_TRUE(waitUntil([&] {
        xclip.waitForReadyRead(0);
        xclipSaid += QString::fromUtf8(xclip.readAll());
        return xclipSaid.contains(QStringLiteral("Waiting"));
    })) << "xclip did not take the clipboard: "
        << ProgramProblem(xclip, xclipSaid);
    screen->pressKeys({XK_Control_L, XK_v});
    screen->pressKeys({XK_Return});
    EXPECT_EQ(sentLine(3), "阿明说道： 大家好 paste");
    xclip.kill();
    xclip.waitForFinished(5000);
}

// The history opened from the table takes the keys once the person clicks its strip: Alt then
// C there closes it.
TEST_F(ChatWindows, AltThenCInTheOpenedHistoryClosesIt) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickOnTable(kChatHistoryLabel));
    // The window is shown, then placed: it is clicked once it stays where it is.
    std::optional<QRect> history;
    ASSERT_TRUE(waitUntil([&] {
        const auto before = windowPlace(kHistoryCaption);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        history = windowPlace(kHistoryCaption);
        return history.has_value() && history == before;
    })) << "the label did not open the history";
    screen->click(history->topLeft() + QPoint(40, 8));  // its strip, away from its close label
    ASSERT_TRUE(waitUntil([&] {
        const unsigned long focus = screen->focusWindow();
        return focus == 0 || focus == screen->findWindow(kHistoryCaption);
    })) << "the click did not give the history the keyboard";
    screen->pressKeys({XK_Alt_L, XK_c});
    EXPECT_TRUE(waitUntil([&] { return !windowPlace(kHistoryCaption).has_value(); },
                          std::chrono::seconds(10)))
        << "Alt then C left the history open";
}

// A window that comes up by itself while the person types into the chat line: what brings it
// up, how the test finds it on the screen, and whether it passes like a tooltip (no place of its
// own in a taskbar or pager).
class WindowWhileTyping;
struct AppearingWindow {
    const char* name;
    std::function<void(WindowWhileTyping&)> bringUp;
    std::function<unsigned long(WindowWhileTyping&)> find;  // 0 while it is not on the screen
    bool passes;
};
void PrintTo(const AppearingWindow& window, std::ostream* out) {
    *out << window.name;
}

class WindowWhileTyping : public ChatWindows,
                          public ::testing::WithParamInterface<AppearingWindow> {
  public:
    void send(const Frame& frame) { server.send(frame); }
    unsigned long window(const QString& caption) const { return screen->findWindow(caption); }
    void hover(QPoint onTablePicture) { screen->hover(onTable(onTablePicture)); }
    // Whether the window lies above the table window, as the window manager stacks them.
    bool aboveTheTable(unsigned long shown) const {
        return screen->stackedAbove(hall.clientPid, shown, screen->findWindow(kTableCaption));
    }
    // The client's shown window of this size.
    unsigned long windowSized(QSize size) const {
        return screen->windowSized(hall.clientPid, size);
    }
};

// Every key the person types reaches the chat line, before and after the window comes up, and
// Enter sends the whole line: the window took none of them.
TEST_P(WindowWhileTyping, LeavesEveryKeyToTheChatLine) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    screen->typeText("keys ");
    GetParam().bringUp(*this);
    unsigned long shown = 0;
    ASSERT_TRUE(waitUntil([&] { return (shown = GetParam().find(*this)) != 0; }))
        << "no " << GetParam().name << " came up";
    // A window manager hands a window the keys as it maps it: the rest is typed after that.
    waitUntil([] { return false; }, std::chrono::seconds(1));
    // It shows over the table, as a window that comes up does.
    EXPECT_TRUE(aboveTheTable(shown));
    const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    screen->grabScreen().save(QString::fromStdString(
        (shots / ("while-typing-" + std::string(GetParam().name) + ".png")).string()));
    screen->typeText("stay here");
    screen->pressKeys({XK_Return});
    EXPECT_EQ(sentLine(1), "阿明说道： keys stay here");

    const auto states = screen->statesOf(shown);
    for (const char* skip : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        EXPECT_EQ(std::count(states.begin(), states.end(), skip) == 1, GetParam().passes) << skip;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ChatLine, WindowWhileTyping,
    ::testing::Values(
        // The right seat's bubble lies on the screen from its making on, the others' off it.
        AppearingWindow{"SpeechBubble",
                        [](WindowWhileTyping& t) {
                            t.send(support::BuildChat(
                                {.seat = kRightSeat,
                                 .phraseList = 1,
                                 .phraseNo = 1,
                                 .text = support::gbk(QStringLiteral("阿丙说道： ") + kList1[0])}));
                        },
                        [](WindowWhileTyping& t) { return t.window(kBubbleCaption); }, true},
        AppearingWindow{"InformationCard", [](WindowWhileTyping& t) { t.hover(kLeftAvatar); },
                        [](WindowWhileTyping& t) { return t.windowSized(kCardSize); }, true},
        AppearingWindow{"ScoreSheet",
                        [](WindowWhileTyping& t) {
                            t.send(support::PlainHandResult(kOwnSeat, true, 300));
                            t.send(support::PlainHandResult(kLeftSeat, false, 200));
                            t.send(support::PlainHandResult(kOppositeSeat, true, 100));
                            t.send(support::PlainHandResult(kRightSeat, false, 200));
                        },
                        [](WindowWhileTyping& t) { return t.window(kScoreCaption); }, false}),
    [](const ::testing::TestParamInfo<AppearingWindow>& info) {
        return std::string(info.param.name);
    });

// The longest run of dark pixels along one row of `shot`: a composition's underline.
int LongestDarkRow(const QImage& shot) {
    int longest = 0;
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = qGray(shot.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// Pinyin typed through the desktop's input method (fcitx5, with its Qt 6 front end): `nihao`
// composes in the chat line; the keys leave the line and come back, and `,` then Enter send
// the composition the line kept, once, with the comma: the "，" fcitx5 commits, or, where it
// leaves punctuation after a letter half width (its default), the key itself or the "，".
struct KeysAway {
    const char* name;
    bool byTheEditMenu;  // else by a click on the bare table and one back into the line
    bool halfWidthPunctuationAfterLetters;
};
void PrintTo(const KeysAway& away, std::ostream* out) {
    *out << away.name;
}

class ChatLineWithPinyin : public ChatWindows, public ::testing::WithParamInterface<KeysAway> {
  protected:
    void SetUp() override {
        ChatWindows::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (const auto missing = support::DesktopInputMethod::missing()) GTEST_SKIP() << *missing;
        inputMethod = std::make_unique<support::DesktopInputMethod>(
            xvfb->display(), folder(), GetParam().halfWidthPunctuationAfterLetters);
        ASSERT_TRUE(inputMethod->running()) << inputMethod->problem();
        for (const auto& [name, value] : inputMethod->environment()) {
            names.push_back(name);
            scopedEnvironment.set(names.back().c_str(), QByteArray::fromStdString(value));
        }
    }
    void TearDown() override {
        ChatWindows::TearDown();
        inputMethod.reset();
    }

    // Waits until the chat line shows a composition (underlined) that stays as it is from one
    // look to the next: the input method has taken every key typed.
    bool waitForComposition() {
        QImage last;
        int unchanged = 0;
        return waitUntil([&] {
            const QImage shot = chatLineShot();
            unchanged = shot == last && LongestDarkRow(shot) > 20 ? unchanged + 1 : 0;
            last = shot;
            return unchanged >= 4;
        });
    }

    std::list<std::string> names;  // the environment keeps pointers to them
    std::unique_ptr<support::DesktopInputMethod> inputMethod;
};

TEST_P(ChatLineWithPinyin, SendsTheKeptCompositionOnceAndThePunctuationTypedNext) {
    ASSERT_NO_FATAL_FAILURE(seatAtTable());
    ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    screen->typeText("nihao");
    const bool composed = waitForComposition();
    const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    chatLineShot().save(QString::fromStdString((shots / "chat_line_pinyin.png").string()));
    ASSERT_TRUE(composed) << "no composition showed in the chat line";
    if (GetParam().byTheEditMenu) {
        ASSERT_NO_FATAL_FAILURE(openAndCloseTheEditMenu());
    } else {
        clickOnBareTable();
        ASSERT_NO_FATAL_FAILURE(clickIntoChatLine());
    }
    // fcitx5 takes the chat line's keys again before the comma comes.
    ASSERT_TRUE(waitUntil([&] { return inputMethod->currentInputMethod() == "pinyin"; }))
        << "fcitx5 did not take the chat line's keys again: " << inputMethod->currentInputMethod();
    screen->typeText(",");
    screen->pressKeys({XK_Return});
    // Where fcitx5 decides the width after a letter, it may not count the line's last letter
    // once its state was reset (the edit menu resets it): either comma is the player's, once.
    if (GetParam().halfWidthPunctuationAfterLetters) {
        EXPECT_THAT(sentLine(1), ::testing::AnyOf("阿明说道： ni hao,", "阿明说道： ni hao，"));
    } else {
        EXPECT_EQ(sentLine(1), "阿明说道： ni hao，");
    }
}

INSTANTIATE_TEST_SUITE_P(
    ChatWindows, ChatLineWithPinyin,
    ::testing::Values(KeysAway{"AClickOnTheBareTableAndBack", false, true},
                      KeysAway{"AClickOnTheBareTableAndBackFullWidthPunctuation", false, false},
                      KeysAway{"TheEditMenuClosedWithEsc", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
