/*
 * Tests the quick-phrase window: how chat.txt in the program folder becomes its two lists, how the
 * table's two buttons open, switch and close it, where it opens, and what a double click on an
 * entry queues. The ChatTable fixtures read queued chat frames from the send ring through
 * sentChats, while QuickPhraseOnTheWire runs a TableSession and reads the frames its server side
 * received. Each test writes the file before it first touches c.huifu, because the lists are read
 * when the window loads; a later write is only seen after UnloadQuickPhrasesIfShowing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "chat/huifu.h"
#include "chat/quick_phrase_file.h"
#include "chat/table_hooks.h"
#include "chat_table.h"
#include "connection/table_session.h"
#include "platform/files/file_system.h"
#include "platform/forms/render.h"
#include "support/application.h"

namespace chat_test {
namespace {

using support::gbk;
using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ASSERT_TRUE in a void helper returns only from this helper, so a failed write is reported but
// the calling test goes on.
void WriteChatFile(const std::filesystem::path& programFolder, const std::string& content) {
    ASSERT_TRUE(platform::writeFileAtomically(programFolder / "chat.txt", content));
}

// The file's counts and keys.
struct FileCase {
    // gtest shows this as the parameter's name, through both PrintTo and the name generator of the
    // instantiation.
    const char* name;
    // The raw bytes of chat.txt; an empty string stands for no written phrases at all.
    std::string content;
    // The expected items of List1, filled from the [chat] section; list2 is filled from [chat1].
    QStringList list1;
    QStringList list2;
};

// Makes gtest print only the case name instead of a byte dump of the struct.
inline void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class QuickPhraseFile : public ChatTable, public ::testing::WithParamInterface<FileCase> {};

// The lists hold the entries as soon as the window loads, and reading them must not show the
// window.
TEST_P(QuickPhraseFile, FillsBothListsWhenTheWindowLoads) {
    WriteChatFile(harness.env.programFolder, GetParam().content);
    EXPECT_EQ(c.huifu->List1.items(), GetParam().list1);
    EXPECT_EQ(c.huifu->List2.items(), GetParam().list2);
    EXPECT_FALSE(c.huifu->visible());
}

// Numbered(3) gives {"1", "2", "3"}, the items NumberedKeys(3) ("1=1\n2=2\n3=3\n") should produce.
QStringList Numbered(int n) {
    QStringList items;
    for (int i = 1; i <= n; ++i) items << QString::number(i);
    return items;
}

std::string NumberedKeys(int n) {
    std::string keys;
    for (int i = 1; i <= n; ++i) keys += std::to_string(i) + "=" + std::to_string(i) + "\n";
    return keys;
}

// The cases trace how num is read: 2.5 gives two entries and 3.5 four, the fourth empty because
// key 4 is missing; "2 phrases" counts as 2; "many" and -4 give none; a missing key gives an empty
// entry and " c " is trimmed to "c". The NUL case uses a std::string literal (the s suffix) so its
// embedded NULs stay in the content. num=40000 with 256 keys still fills only 255 entries.
INSTANTIATE_TEST_SUITE_P(
    Files, QuickPhraseFile,
    ::testing::Values(
        FileCase{"NoFile", "", {}, {}},
        FileCase{"ListOneOnly", "[chat]\nnum=3\n1=a\n2=b\n3=c\n", {"a", "b", "c"}, {}},
        FileCase{"BothListsInGbk",
                 "[chat]\nnum=1\n1=" + gbk(u"快点吧"_qs) +
                     "\n[chat1]\nnum=2\n1=x\n2=" + gbk(u"好牌"_qs) + "\n",
                 {u"快点吧"_qs},
                 {"x", u"好牌"_qs}},
        FileCase{"HalvesGoDown", "[chat]\nnum=2.5\n1=a\n2=b\n3=c\n", {"a", "b"}, {}},
        FileCase{"HalvesGoUp", "[chat]\nnum=3.5\n1=a\n2=b\n3=c\n", {"a", "b", "c", ""}, {}},
        FileCase{"TheLeadingNumberCounts", "[chat]\nnum=2 phrases\n1=a\n2=b\n", {"a", "b"}, {}},
        FileCase{"NoNumberCountsNone", "[chat]\nnum=many\n1=a\n", {}, {}},
        FileCase{"ANegativeCountIsNone", "[chat]\nnum=-4\n1=a\n", {}, {}},
        FileCase{"AMissingKeyIsAnEmptyEntry", "[chat]\nnum=3\n1=a\n3= c \n", {"a", "", "c"}, {}},
        // A NUL written into a phrase by another program is dropped, wherever it stands.
        FileCase{"NulCharactersAreDropped",
                 "[chat]\nnum=2\n1=ab\0cd\n2=\0x\0\n[chat1]\nnum=1\n1=\0\n"s,
                 {"abcd", "x"},
                 {""}},
        FileCase{"AListIsCutAt255", "[chat1]\nnum=40000\n" + NumberedKeys(256), {}, Numbered(255)}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// Every test here starts with three entries in list 1 and two in list 2, the second of them empty.
class QuickPhraseWindow : public ChatTable {
  protected:
    void SetUp() override {
        WriteChatFile(harness.env.programFolder,
                      "[chat]\nnum=3\n1=one\n2=two\n3=three\n[chat1]\nnum=2\n1=" +
                          gbk(u"再来一局"_qs) + "\n2=\n");
    }
    chat::huifu& window() { return *c.huifu; }
    // A person's double click on entry k of a list.
    void doubleClickEntry(forms::ListBox& list, int k) {
        // Example: with rows 15 high, entry 2 is hit at y = 37.5, the middle of its row, in the
        // list's own coordinates before pointOf maps them onto the form.
        const float row = list.itemHeight();
        forms::testing::doubleClick(list.form(),
                                    forms::testing::pointOf(list, QPointF(10, row * k + row / 2)));
    }
    // Both lists live in the one window and only one shows at a time, so 1 or 2 tells which, and 0
    // means the window is hidden.
    int shownList() {
        if (!window().visible()) return 0;
        return window().List1.visible() ? 1 : 2;
    }
};

TEST_F(QuickPhraseWindow, TheButtonsOpenSwitchAndClose) {
    struct Click {
        int button;
        int shownAfter;
    };
    // Button 1 opens list 1 and a second press closes it; button 2 while list 1 shows switches to
    // list 2 rather than closing, and button 1 switches back the same way.
    const std::vector<Click> clicks = {{1, 1}, {1, 0}, {1, 1}, {2, 2}, {1, 1}, {1, 0}, {2, 2}};
    for (const Click& click : clicks) {
        forms::testing::click(click.button == 1 ? table().imgword1 : table().imgword2);
        EXPECT_EQ(shownList(), click.shownAfter) << "after button " << click.button;
    }
    // Whichever list shows, the window stays topmost with alpha 200.
    EXPECT_TRUE(window().topmost());
    EXPECT_EQ(window().alpha(), 200);
}

// The history is opened first so that opening the quick phrases has something to hide; the history
// label then works the other way round.
TEST_F(QuickPhraseWindow, OpeningHidesTheHistoryAndTheHistoryLabelHidesIt) {
    chat::ToggleChatHistory(c);
    table().imgword1_Click();
    EXPECT_FALSE(c.Talk->visible());
    table().Lbchat_Click();
    EXPECT_FALSE(window().visible());
    EXPECT_TRUE(c.Talk->visible());
}

TEST_F(QuickPhraseWindow, IsPlacedOverTheTablePictureAtBothScales) {
    auto& T = table();
    T.move(1500, 900, 15600, 11940);
    T.Pic1.move(30, 300, 15360, 11520);
    table().imgword1_Click();
    // At scale 1 the window opens at 0.66 of the picture's height and 0.3 of its width: top 900 +
    // 300 + 7603.2 = 8803.2, left 1500 + 30 + 4608 = 6138.
    EXPECT_FLOAT_EQ(window().top(), 900 + 300 + 0.66f * 11520);
    EXPECT_FLOAT_EQ(window().left(), 1500 + 30 + 0.3f * 15360);
    // Without hiding it, the next click on the button would close the window instead of placing it
    // again.
    window().hide();
    s.g_fScaleX = s.g_fScaleY = 0.78125f;
    table().imgword1_Click();
    // The reduced shares are of the framed table around the picture at the scale.
    const float k = 0.78125f;
    // Worked at k = 0.78125: 11520 + 420k = 11848.125 and 0.6 of that is 7108.875, so top =
    // 8308.875; 15360 + 240k = 15547.5 and 0.27 of that is 4197.825, so left = 5727.825.
    EXPECT_FLOAT_EQ(window().top(), 900 + 300 + 0.6f * (11520 + 420 * k));
    EXPECT_FLOAT_EQ(window().left(), 1500 + 30 + 0.27f * (15360 + 240 * k));
}

TEST_F(QuickPhraseWindow, ADoubleClickSendsTheEntryAndHidesTheWindow) {
    table().imgword1_Click();
    // Entry 1 is the second row, so the frame carries phrase number 2: numbers on the wire are
    // counted from 1.
    doubleClickEntry(window().List1, 1);
    const auto sent = sentChats();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].phraseList, 1);
    EXPECT_EQ(sent[0].phraseNo, 2);
    EXPECT_EQ(sent[0].listMarker, 0);
    EXPECT_EQ(sent[0].target, 0);
    EXPECT_EQ(sent[0].text, "P" + kSaid + "two");
    EXPECT_TRUE(sent[0].otherBytesZero);
    EXPECT_FALSE(window().visible());
}

TEST_F(QuickPhraseWindow, EachDoubleClickSendsTheEntryUnderThePointerWhicheverListWasLast) {
    // The window hides inside the double click, before the button's release reaches it.
    forms::testing::click(table().imgword1);
    doubleClickEntry(window().List1, 0);
    forms::testing::click(table().imgword2);
    if (const char* keep = std::getenv("KORVASH_KEEP_PNG")) {
        support::ensureApplication();
        forms::saveWindowPng(window(), QString::fromUtf8(keep) + "/huifu-list2.png");
    }
    doubleClickEntry(window().List2, 0);
    forms::testing::click(table().imgword1);
    doubleClickEntry(window().List1, 2);
    const auto sent = sentChats();
    ASSERT_EQ(sent.size(), 3u);
    const std::pair<int, int> sentPhrases[] = {{sent[0].phraseList, sent[0].phraseNo},
                                               {sent[1].phraseList, sent[1].phraseNo},
                                               {sent[2].phraseList, sent[2].phraseNo}};
    EXPECT_THAT(sentPhrases, ElementsAre(std::pair(1, 1), std::pair(2, 1), std::pair(1, 3)));
    EXPECT_EQ(sent[1].text, "P" + kSaid + u"再来一局"_qs);
    // Each list keeps the entry it was double-clicked on after the window hides.
    EXPECT_EQ(window().List2.listIndex(), 0);
    EXPECT_EQ(window().List1.listIndex(), 2);
    EXPECT_FALSE(window().visible());
}

// Clicking avatar 1 (Q, flag 2) starts a whisper to Q. The phrase then goes alone, without the
// speaker's name and kSaid, replaces the typed text, and ends the whisper, clearing both the chat
// line and the whisper prefix.
TEST_F(QuickPhraseWindow, AWhisperSendsThePhraseAloneAndEndsTheWhisper) {
    clickAvatar(1);
    type("typed");
    table().imgword2_Click();
    doubleClickEntry(window().List2, 0);
    const auto sent = sentChats();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, u"再来一局"_qs);
    EXPECT_EQ(sent[0].target, 2);
    EXPECT_EQ(sent[0].listMarker, 97);
    EXPECT_EQ(sent[0].phraseNo, 1);
    EXPECT_EQ(chatLine().text(), "");
    EXPECT_EQ(s.g_sWhisperPrefix, "");
}

// Seat 3 is S. An empty entry in a whisper queues no frame, yet the whisper still ends and the
// window hides; sent again once no whisper is on, the same entry goes as the name and kSaid with
// nothing after them.
TEST_F(QuickPhraseWindow, AnEmptyEntryAsAWhisperSendsNothingButStillEndsIt) {
    clickAvatar(3);
    table().imgword2_Click();
    doubleClickEntry(window().List2, 1);
    EXPECT_THAT(sentChats(), IsEmpty());
    EXPECT_EQ(chatLine().text(), "");
    EXPECT_EQ(s.g_sWhisperPrefix, "");
    EXPECT_FALSE(window().visible());

    table().imgword2_Click();
    doubleClickEntry(window().List2, 1);
    const auto sent = sentChats();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "P" + kSaid);
}

TEST_F(QuickPhraseWindow, ADoubleClickOnAnEmptyListOrBelowTheEntriesSendsNothing) {
    // Rewritten before the window first loads, so list 2 is empty and list 1 has a single entry.
    WriteChatFile(harness.env.programFolder, "[chat]\nnum=1\n1=one\n");
    table().imgword2_Click();
    doubleClickEntry(window().List2, 0);
    EXPECT_THAT(sentChats(), IsEmpty());
    EXPECT_TRUE(window().visible()) << "an empty list leaves the window open";
    table().imgword1_Click();
    // Row 5 lies below list 1's only entry, so the click selects nothing to send.
    doubleClickEntry(window().List1, 5);
    EXPECT_THAT(sentChats(), IsEmpty());
}

// The window is loaded with the old file before the rewrite; after the unload, the next touch of
// c.huifu reads the file again and sees only "new".
TEST_F(QuickPhraseWindow, TheExitDialogsUnloadRereadsTheFileAtTheNextTouch) {
    table().imgword1_Click();
    WriteChatFile(harness.env.programFolder, "[chat]\nnum=1\n1=new\n");
    chat::UnloadQuickPhrasesIfShowing(c);
    EXPECT_THAT(c.huifu->List1.items(), ElementsAre("new"));
}

// The frame on the wire, as the game server receives it.
class QuickPhraseOnTheWire : public ::testing::Test {
  protected:
    // Connects a client to a test server, so what is checked is the frames that server recorded
    // rather than the send ring.
    testing_session::TableSession session;
};

// The file is written before startDirect so the session's client reads it. The own seat flag 4 is
// set after the login, and clearFrames drops the login traffic so only the two chat frames and any
// keep-alives remain.
TEST_F(QuickPhraseOnTheWire, CarriesTheListTheMarkerAndTheNumber) {
    WriteChatFile(session.harness.env.programFolder,
                  "[chat]\nnum=2\n1=a\n2=b\n[chat1]\nnum=3\n1=x\n2=y\n3=z\n");
    session.startDirect();
    session.acceptLogin();
    auto& c = *session.c;
    c.s.custom[0].seat = 4;
    c.s.g_aPlayerInfo[0].nickname = "P";
    session.server.clearFrames();
    auto& window = *c.huifu;
    for (auto [list, entry] : {std::pair{1, 1}, std::pair{2, 2}}) {
        auto& box = list == 1 ? window.List1 : window.List2;
        list == 1 ? session.table().imgword1_Click() : session.table().imgword2_Click();
        // The entry is selected and onDblClick raised directly, with no pointer: index 1 of list 1
        // goes as number 2 ("b"), index 2 of list 2 as number 3 ("z").
        box.setListIndex(entry);
        box.onDblClick.raise();
    }
    ASSERT_TRUE(session.waitForFrames(2));
    const auto frames = session.server.frames();
    std::vector<std::tuple<int, int, int, int, QString>> seen;
    for (const auto& frame : frames) {
        if (frame[3] != 19) continue;  // keep-alives
        state::Frame f;
        // The received bytes are copied into a state::Frame so that ReadSentChat can read them as
        // it reads frames from the send ring.
        std::copy(frame.begin(), frame.end(), f.begin());
        const auto chat = support::ReadSentChat(f);
        EXPECT_EQ(frame[3], 19);
        seen.emplace_back(chat.seat, chat.phraseList, chat.listMarker, chat.phraseNo, chat.text);
    }
    // The seat field carries the sender's own flag, 4, and the marker is 0 for list 1 and 97 for
    // list 2.
    EXPECT_THAT(seen, ElementsAre(std::tuple{4, 1, 0, 2, "P" + kSaid + "b"},
                                  std::tuple{4, 2, 97, 3, "P" + kSaid + "z"}));
}

}  // namespace
}  // namespace chat_test
