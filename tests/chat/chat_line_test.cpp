/*
 * Drives the chat line with typing, keys, caret moves, waits, avatar clicks and the send button,
 * then checks the line, the chat frames sent, the history and the whisper prefix state. In the
 * KeyCase suite each run builds a fresh list of steps and applies it in order to the ChatTable
 * fixture. ChatLineWire checks the GBK bytes that one composed line puts in its frame. The plain
 * fixture tests cover empty seats, logged-out clients, spectators, the history limit, the too-fast
 * notice and frames queued around a chat line.
 */
#include "chat/chat_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "chat/table_hooks.h"
#include "chat_table.h"
#include "platform/forms/key_codes.h"
#include "platform/text/gbk.h"
#include "state/message_types.h"

namespace chat_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Added to the history when a line is dropped inside the send gate.
const QString kTooFast = QStringLiteral("（发送消息太快！）");
// The whisper prefix the line gets for a nickname; Q below is the one seat 1 produces.
QString PrefixFor(const QString& nickname) {
    return QStringLiteral("你对") + nickname + QStringLiteral("说 ：");
}

// One step of a key sequence on the chat line.
using Step = std::function<void(ChatTable&)>;

// steps is a factory, so each run builds its own closures; lineAfter, sent, historyAfter and
// prefixAfter are all checked after the last step.
struct KeyCase {
    const char* name;
    std::function<std::vector<Step>()> steps;
    QString lineAfter;
    // (text, byte 11) of each frame sent, in order.
    std::vector<std::pair<QString, int>> sent;
    QStringList historyAfter;
    QString prefixAfter;
};

class ChatLineKeys : public ChatTable, public ::testing::WithParamInterface<KeyCase> {
  public:
    // Steps of the sequences.
    static Step Type(const QString& text) {
        return [text](ChatTable& t) { t.type(text); };
    }
    static Step Enter() {
        return [](ChatTable& t) { t.pressEnter(); };
    }
    static Step Backspace() {
        return [](ChatTable& t) { t.pressBackspace(); };
    }
    static Step Delete() {
        return [](ChatTable& t) { forms::testing::pressKey(t.table(), forms::key::Delete); };
    }
    static Step Caret(int position) {
        // Moves the caret to a character position; Q.size() lies just past the prefix.
        return [position](ChatTable& t) { t.chatLine().setSelStart(position); };
    }
    // Advances the fixture's clock, which is what opens the send gate again.
    static Step Wait(int ms) {
        return [ms](ChatTable& t) { t.advance(ms); };
    }
    static Step ClickSeat(int seat) {
        return [seat](ChatTable& t) { t.clickAvatar(seat); };
    }
    static Step SendButton() {
        // The send button path, which the cases below show is held back neither by the gate nor by
        // a spectator seat.
        return [](ChatTable& t) { chat::SendChatLine(t.c); };
    }
};

TEST_P(ChatLineKeys, Sequence) {
    const KeyCase& k = GetParam();
    for (const Step& step : k.steps()) step(*this);
    EXPECT_EQ(chatLine().text(), k.lineAfter);
    std::vector<std::pair<QString, int>> sent;
    // Whatever the case, every chat frame must come from seat 1 with phrase list 0 and nothing
    // else set.
    for (const auto& chat : sentChats()) {
        EXPECT_EQ(chat.seat, 1);
        EXPECT_EQ(chat.phraseList, 0);
        EXPECT_TRUE(chat.otherBytesZero);
        sent.emplace_back(chat.text, chat.target);
    }
    EXPECT_EQ(sent, k.sent);
    EXPECT_EQ(historyLines(), k.historyAfter);
    EXPECT_EQ(s.g_sWhisperPrefix, k.prefixAfter);
}

using K = ChatLineKeys;
const QString Q = PrefixFor("Q");

INSTANTIATE_TEST_SUITE_P(
    Sequences, ChatLineKeys,
    ::testing::Values(
        KeyCase{"EnterSendsAnOrdinaryLine",
                [] {
                    // A public line goes out as the local nickname, kSaid and the text, with byte
                    // 11 zero.
                    return std::vector<Step>{K::Type("abc"), K::Enter()};
                },
                "",
                {{"P" + kSaid + "abc", 0}},
                {},
                ""},
        KeyCase{"EnterInsideTheGateDiscardsTheLine",
                [] {
                    // 700 ms after a send the gate is still shut: the second line is dropped, the
                    // notice is added, and the line is cleared.
                    return std::vector<Step>{K::Type("a"), K::Enter(), K::Wait(700), K::Type("b"),
                                             K::Enter()};
                },
                "",
                {{"P" + kSaid + "a", 0}},
                {kTooFast},
                ""},
        KeyCase{"EnterAfterTheGateReopenedSends",
                [] {
                    // By 800 ms the gate has reopened, so the gate closes somewhere between 700
                    // and 800 ms.
                    return std::vector<Step>{K::Type("a"), K::Enter(), K::Wait(800), K::Type("b"),
                                             K::Enter()};
                },
                "",
                {{"P" + kSaid + "a", 0}, {"P" + kSaid + "b", 0}},
                {},
                ""},
        KeyCase{"AnEmptyEnterInsideTheGateDoesNothing",
                [] {
                    // Enter on an empty line inside the gate drops nothing and adds no notice.
                    return std::vector<Step>{K::Type("a"), K::Enter(), K::Enter()};
                },
                "",
                {{"P" + kSaid + "a", 0}},
                {},
                ""},
        KeyCase{
            "TheSendButtonRightAfterEnterSendsAtOnce",
            [] {
                return std::vector<Step>{K::Type("a"), K::Enter(), K::Type("b"), K::SendButton()};
            },
            "",
            {{"P" + kSaid + "a", 0}, {"P" + kSaid + "b", 0}},
            {},
            ""},
        KeyCase{"BlanksAloneAreNotSent",
                [] {
                    // Blanks alone are neither sent nor cleared from the line.
                    return std::vector<Step>{K::Type("   "), K::Enter()};
                },
                "   ",
                {},
                {},
                ""},
        KeyCase{"TheBarePrefixIsNotSentButClosesTheGate",
                [] {
                    // Seat 1's prefix plus blanks sends nothing, yet the next line inside the gate
                    // is dropped, and the prefix state stays Q.
                    return std::vector<Step>{K::ClickSeat(1), K::Type("  "), K::Enter(),
                                             K::Type("x"), K::Enter()};
                },
                "",
                {},
                {kTooFast},
                Q},
        KeyCase{"AWhisperSendsTheBodyAloneToTheAddressee",
                [] {
                    // A whisper sends only the text after the prefix and clears the prefix state;
                    // byte 11 is 2 for seat 1, 4 for seat 2 and 8 for seat 3 in these cases.
                    return std::vector<Step>{K::ClickSeat(1), K::Type("hi"), K::Enter()};
                },
                "",
                {{"hi", 2}},
                {},
                ""},
        KeyCase{"BackspaceRightAfterThePrefixRemovesItWhole",
                [] {
                    // With the caret just past the prefix, one Backspace takes out the whole
                    // prefix.
                    return std::vector<Step>{K::ClickSeat(1), K::Type("hi"), K::Caret(Q.size()),
                                             K::Backspace()};
                },
                "hi",
                {},
                {},
                ""},
        KeyCase{"BackspaceAtTheStartLosesTheNextCharacter",
                [] {
                    // With the caret at 0, Backspace and the x typed after it leave only hi: both
                    // the prefix and the x are gone.
                    return std::vector<Step>{K::ClickSeat(1), K::Type("hi"), K::Caret(0),
                                             K::Backspace(), K::Type("x")};
                },
                "hi",
                {},
                {},
                ""},
        KeyCase{"ASecondAvatarReplacesThePrefixAndKeepsTheText",
                [] {
                    return std::vector<Step>{K::ClickSeat(1), K::Type("hi"), K::ClickSeat(3),
                                             K::Enter()};
                },
                "",
                {{"hi", 8}},
                {},
                ""},
        // The prefix is taken out where it stands; the original dropped the line's first
        // characters instead and sent part of the prefix.
        KeyCase{"APrefixNotAtTheHeadIsTakenOutWhereItStands",
                [] {
                    // Trace: ab typed at the head gives ab+Q, and the caret placed after Q puts cd
                    // at the end, giving ab+Q+cd; the prefix is cut from the middle and abcd goes
                    // to seat 1.
                    return std::vector<Step>{K::ClickSeat(1),        K::Caret(0),   K::Type("ab"),
                                             K::Caret(2 + Q.size()), K::Type("cd"), K::Enter()};
                },
                "",
                {{"abcd", 2}},
                {},
                ""},
        KeyCase{"AnotherAvatarAfterTypingBeforeThePrefixKeepsTheTyping",
                [] {
                    return std::vector<Step>{K::ClickSeat(1), K::Caret(0), K::Type("ab"),
                                             K::ClickSeat(2), K::Enter()};
                },
                "",
                {{"ab", 4}},
                {},
                ""},
        KeyCase{"ALineEditedOutOfThePrefixGoesToEverybody",
                [] {
                    // Delete at 0 removes the prefix's first character, so the line no longer
                    // holds the prefix and goes out publicly as written.
                    return std::vector<Step>{K::ClickSeat(1), K::Type("hi"), K::Caret(0),
                                             K::Delete(), K::Enter()};
                },
                "",
                {{"P" + kSaid + Q.mid(1) + "hi", 0}},
                {},
                ""},
        KeyCase{"TheOwnAvatarChangesNothing",
                [] { return std::vector<Step>{K::ClickSeat(0)}; },
                "",
                {},
                {},
                ""}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(ChatTable, AnEmptySeatOrALoggedOutClientStartsNoWhisper) {
    // An empty nickname on the clicked seat, then a logged-out client: neither click starts a
    // whisper.
    s.g_aPlayerInfo[2].nickname.clear();
    clickAvatar(2);
    EXPECT_EQ(chatLine().text(), "");
    s.g_bLoggedIn = false;
    clickAvatar(1);
    EXPECT_EQ(chatLine().text(), "");
    EXPECT_EQ(s.g_sWhisperPrefix, "");
}

TEST_F(ChatTable, AWhisperToASeatWithoutFlagGoesToEverybodyNamingTheAddressee) {
    // Seat record 2 with seat 0: the whisper goes out publicly, the local nickname taking the
    // place of the prefix's first character, with no kSaid added.
    s.custom[2].seat = 0;
    clickAvatar(2);
    type("hi");
    pressEnter();
    const auto sent = sentChats();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "P" + PrefixFor("R").mid(1) + "hi");
    EXPECT_EQ(sent[0].target, 0);
}

TEST_F(ChatTable, ASpectatorsEnterSendsNothingButTheSendButtonDoes) {
    // A spectator's Enter sends nothing and leaves the line as typed.
    s.g_bSpectator = true;
    type("a");
    pressEnter();
    EXPECT_THAT(sentChats(), IsEmpty());
    EXPECT_EQ(chatLine().text(), "a");
    chat::SendChatLine(c);
    EXPECT_EQ(sentChats().size(), 1u);
}

TEST_F(ChatTable, TheHistoryIsEmptiedWhenACharacterIsTypedOverAHundredLines) {
    // With 100 lines a typed character keeps the history; with 101 the next character empties it.
    for (int i = 0; i < 100; ++i) history().addItem(QString::number(i));
    type("a");
    EXPECT_EQ(history().listCount(), 100) << "100 lines are kept";
    history().addItem("one more");
    type("b");
    EXPECT_EQ(history().listCount(), 0);
}

TEST_F(ChatTable, TheTooFastNoticeScrollsTheHistoryToItsLastLine) {
    // Thirty lines fill more than a page, so the scroll position after the notice can be checked.
    for (int i = 0; i < 30; ++i) history().addItem(QString::number(i));
    type("a");
    pressEnter();
    type("b");
    pressEnter();
    EXPECT_EQ(history().list(history().listCount() - 1), kTooFast);
    // The last page: the notice on the bottom row.
    EXPECT_EQ(history().topIndex(), history().listCount() - history().visibleRows());
}

// What goes on the wire for the composed line (the queue encodes it).
struct WireCase {
    const char* name;
    QString nickname;
    QString typed;
    // The GBK bytes expected in the text field, which starts at byte 16.
    std::string textBytes;
};

class ChatLineWire : public ChatTable, public ::testing::WithParamInterface<WireCase> {};

TEST_P(ChatLineWire, TheComposedLineIsCutAtAHundredCharactersAndSentInGbk) {
    const WireCase& w = GetParam();
    s.g_aPlayerInfo[0].nickname = w.nickname;
    type(w.typed);
    pressEnter();
    const auto frames = sentFrames();
    ASSERT_EQ(frames.size(), 1u);
    const auto chat = support::ReadSentChat(frames[0]);
    EXPECT_EQ(chat.textBytes, w.textBytes);
    EXPECT_TRUE(chat.otherBytesZero);
    EXPECT_EQ(frames[0][3], state::MsgChat);
    // Every byte after the text, up to byte 272, must be zero.
    for (std::size_t i = 16 + w.textBytes.size(); i < 272; ++i) ASSERT_EQ(frames[0][i], 0);
}

// Six characters, each of them a double-byte character in GBK.
const QString kSixChars = QStringLiteral("六个字的昵称");

// The cut counts characters, not GBK bytes: P, kSaid and 95 double-byte characters have the same
// length as six characters, kSaid and 90 letters, both making a composed line of 100 characters.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChatLineWire,
    ::testing::Values(
        WireCase{"AsciiAfterAGbkNickname", "P", "abc", support::gbk("P" + kSaid + "abc")},
        WireCase{"LeadBytesComeFirst", "P", u"你好ab"_qs, support::gbk("P" + kSaid + u"你好ab"_qs)},
        WireCase{"TheLastTenOfAHundredTypedAreLost", kSixChars, QString(100, u'x'),
                 support::gbk(kSixChars + kSaid + QString(90, u'x'))},
        WireCase{"AHundredDoubleByteCharactersAreCutToo", "P", QString(100, u'牌'),
                 support::gbk("P" + kSaid + QString(95, u'牌'))}),
    [](const ::testing::TestParamInfo<WireCase>& info) { return info.param.name; });

TEST_F(ChatTable, APropsFrameBetweenChatLinesGoesOutAsBuilt) {
    // Made like a chat frame, then changed in bytes 236..239 and 20; the copy taken below is what
    // must reach the wire.
    state::Frame plugin = chat::NewChatFrame(s);
    plugin[236] = 0;
    plugin[237] = 0;
    plugin[238] = 1;
    plugin[239] = 16;  // 272: the plug-in's own frame
    plugin[20] = 0xAB;
    const state::Frame built = plugin;
    s.g_sChatText = "pending";
    // Queued before the chat line, this frame must go out first, byte for byte.
    connection::QueueOutgoingMessage(s, plugin);
    type("x");
    chat::SendChatLine(c);
    const auto frames = sentFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], built);
    EXPECT_EQ(support::ReadSentChat(frames[1]).text, "P" + kSaid + "x");
}

TEST_F(ChatTable, AnEmptyComposedTextQueuesNothing) {
    state::Frame frame = chat::NewChatFrame(s);
    // An empty text is dropped before queuing, so the send channel is not armed at all.
    chat::QueueChat(c, frame, {QString(), 2});
    EXPECT_THAT(sentFrames(), IsEmpty());
    EXPECT_FALSE(s.channels.check[state::ChannelSend]);
}

}  // namespace
}  // namespace chat_test
