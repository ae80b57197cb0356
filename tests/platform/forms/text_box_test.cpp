// The text box as the system's edit control lets a player use it: the caret and the selection
// by keys and the mouse, the clipboard and the edit menu, undo, scrolling sideways; with
// KeyPress first for every character that reaches it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/forms/testing/driver.h"
#include "platform/runtime/scheduler.h"
#include "sample_windows.h"

namespace forms_test {
namespace {

using forms::kCtrlMask;
using forms::kShiftMask;
using ::testing::ElementsAre;
namespace drive = forms::testing;
namespace key = forms::key;

// The chat line's events alone.
EventLog chatEvents(const EventLog& log) {
    EventLog chat;
    std::copy_if(log.begin(), log.end(), std::back_inserter(chat),
                 [](const std::string& line) { return line.rfind("Chat_", 0) == 0; });
    return chat;
}

class TextBoxTest : public ::testing::Test {
  protected:
    TextBoxTest() {
        table.show();
        drive::click(table.Chat);
    }

    // The chat line holding `text`, the caret at `caret`, the log empty.
    void start(const QString& text, int caret) {
        box.setText(text);
        box.setSelStart(caret);
        log.clear();
    }

    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    TableWindow& table = forms.create<TableWindow>(log);
    forms::TextBox& box = table.Chat;
};

// Keys that move the caret and select, from a caret in "hello world".
struct KeyCase {
    const char* name;
    int caret;
    std::vector<std::pair<int, int>> keys;  // key code, shift
    int selStart;
    int selLength;
};
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class CaretKeys : public TextBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CaretKeys, MoveTheCaretAndSelect) {
    const KeyCase& c = GetParam();
    start("hello world", c.caret);
    for (const auto& [code, shift] : c.keys) drive::pressKey(table, code, shift);
    EXPECT_EQ(box.selStart(), c.selStart);
    EXPECT_EQ(box.selLength(), c.selLength);
    EXPECT_EQ(box.text(), "hello world");
}

INSTANTIATE_TEST_SUITE_P(
    TextBox, CaretKeys,
    ::testing::Values(
        KeyCase{"ShiftHomeSelectsToTheStart", 11, {{key::Home, kShiftMask}}, 0, 11},
        KeyCase{"ShiftEndSelectsToTheEnd", 6, {{key::End, kShiftMask}}, 6, 5},
        KeyCase{"ShiftLeftSelectsCharacters",
                11,
                {{key::Left, kShiftMask}, {key::Left, kShiftMask}},
                9,
                2},
        KeyCase{"ShiftRightThenBackShrinks",
                2,
                {{key::Right, kShiftMask}, {key::Right, kShiftMask}, {key::Left, kShiftMask}},
                2,
                1},
        KeyCase{"CtrlLeftGoesToTheWordsStart", 11, {{key::Left, kCtrlMask}}, 6, 0},
        KeyCase{"CtrlShiftRightSelectsAWordAndItsBlank",
                0,
                {{key::Right, kCtrlMask | kShiftMask}},
                0,
                6},
        KeyCase{"LeftEndsASelectionAtItsStart",
                11,
                {{key::Left, kShiftMask}, {key::Left, kShiftMask}, {key::Left, 0}},
                9,
                0},
        KeyCase{"HomeAndEndMoveWithoutSelecting", 4, {{key::End, 0}, {key::Home, 0}}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextBoxTest, TypingDeleteAndBackspaceReplaceTheSelection) {
    start("hello world", 11);
    drive::pressKey(table, key::Left, kCtrlMask | kShiftMask);  // "world" selected
    drive::typeText(box, "there");
    EXPECT_EQ(box.text(), "hello there");
    drive::pressKey(table, key::Home, kShiftMask);
    drive::pressKey(table, key::Delete);
    EXPECT_EQ(box.text(), "");
    start("abc", 3);
    drive::pressKey(table, key::Left, kShiftMask);
    drive::pressBackspace(table);
    EXPECT_EQ(box.text(), "ab");
    EXPECT_THAT(chatEvents(log),
                ElementsAre("Chat_KeyDown(37)", "Chat_KeyUp(37)", "Chat_KeyDown(8)",
                            "Chat_KeyPress(8)", "Chat_Change(ab)", "Chat_KeyUp(8)"));
}

TEST_F(TextBoxTest, AClickPutsTheCaretAtTheNearestCharacterBoundary) {
    start("abc", 3);
    // Left of the "a", then just past the middle of the "b".
    drive::click(table, drive::pointBefore(box, 0) - QPointF(1, 0));
    drive::typeText(box, "y");
    EXPECT_EQ(box.text(), "yabc");
    const QPointF b = drive::pointBefore(box, 2);
    const QPointF c = drive::pointBefore(box, 3);
    drive::click(table, b + (c - b) * 0.6);
    EXPECT_EQ(box.selStart(), 3);
    drive::click(table, drive::pointOf(box, QPointF(box.rectInForm().width() - 3, 5)));
    EXPECT_EQ(box.selStart(), 4);  // past the end: the end
}

TEST_F(TextBoxTest, DragAndShiftClickSelect) {
    start("hello world", 0);
    drive::drag(table, drive::pointBefore(box, 1), drive::pointBefore(box, 4));
    EXPECT_EQ(box.selStart(), 1);
    EXPECT_EQ(box.selLength(), 3);
    drive::drag(table, drive::pointBefore(box, 8), drive::pointBefore(box, 6));  // backwards
    EXPECT_EQ(box.selStart(), 6);
    EXPECT_EQ(box.selLength(), 2);
    drive::click(table, drive::pointBefore(box, 2));
    drive::click(table, drive::pointBefore(box, 9), forms::kLeftButton, kShiftMask);
    EXPECT_EQ(box.selStart(), 2);
    EXPECT_EQ(box.selLength(), 7);
}

TEST_F(TextBoxTest, ADoubleClickSelectsTheWord) {
    start("hello world", 0);
    drive::doubleClick(table, drive::pointBefore(box, 8));
    EXPECT_EQ(box.selStart(), 6);
    EXPECT_EQ(box.selLength(), 5);
    drive::doubleClick(table, drive::pointBefore(box, 2));
    EXPECT_EQ(box.selStart(), 0);
    EXPECT_EQ(box.selLength(), 6);  // the word and the blank after it
}

// Typed past its width the line scrolls: the caret stays in view, and Home shows the start.
TEST_F(TextBoxTest, ALineLongerThanTheBoxKeepsTheCaretInView) {
    start("", 0);
    const QRectF area = box.textArea();
    for (int i = 0; i < 60; ++i) drive::typeText(box, QString(QChar(u'a' + i % 23)));
    ASSERT_EQ(box.text().size(), 60);
    EXPECT_GT(box.advanceTo(60), area.width());
    EXPECT_GT(box.scrollOffset(), 0);
    EXPECT_TRUE(area.contains(box.caretRect())) << "caret at x " << box.caretRect().x();
    // The end of the text stands at the right edge.
    EXPECT_NEAR(box.advanceTo(60) - box.scrollOffset(), area.width() - 1, 1);
    drive::pressKey(table, key::Home);
    EXPECT_EQ(box.scrollOffset(), 0);
    EXPECT_TRUE(area.contains(box.caretRect()));
    drive::pressKey(table, key::End);
    EXPECT_TRUE(area.contains(box.caretRect()));
    // A click lands where the scrolled text shows.
    drive::click(table, drive::pointBefore(box, 55));
    EXPECT_EQ(box.selStart(), 55);
    // Emptied, it scrolls back.
    drive::pressKey(table, key::Home, kShiftMask);
    drive::pressKey(table, key::Delete);
    EXPECT_EQ(box.scrollOffset(), 0);
}

// KeyPress hears the Ctrl+V key alone: the pasted text (whose x the handler would swallow and
// whose Backspace would reach it) goes in at once without its control characters, with one
// Change, and Ctrl+Z takes back the paste alone, not the typing before it.
TEST_F(TextBoxTest, APasteRaisesKeyPressForCtrlVAloneAndIsUndoneOnItsOwn) {
    start("ab", 2);
    drive::typeText(box, "c");
    drive::setClipboardText(QStringLiteral("x\bq\td\r\nnext line"));
    log.clear();
    drive::pressCtrlLetter(table, 'V');
    EXPECT_EQ(box.text(), "abcxqd");
    EXPECT_THAT(chatEvents(log), ElementsAre("Chat_KeyDown(86)", "Chat_KeyPress(22)",
                                             "Chat_Change(abcxqd)", "Chat_KeyUp(86)"));
    drive::pressCtrlLetter(table, 'Z');
    EXPECT_EQ(box.text(), "abc");
}

TEST_F(TextBoxTest, APasteIsBoundedByMaxLengthAndEndsAtALineBreak) {
    box.setMaxLength(6);
    start("abc", 3);
    drive::setClipboardText("12345");
    drive::pressCtrlLetter(table, 'V');
    EXPECT_EQ(box.text(), "abc123");
    box.setMaxLength(0);
    start("", 0);
    drive::setClipboardText("one\r\ntwo");
    drive::pressKey(table, key::Insert, kShiftMask);
    EXPECT_EQ(box.text(), "one");
}

TEST_F(TextBoxTest, AKeyPressHandlerThatSwallowsCtrlVStopsThePaste) {
    box.onKeyPress = [](int& keyAscii) {
        if (keyAscii == 22) keyAscii = 0;
    };
    start("ab", 2);
    drive::setClipboardText("cd");
    drive::pressCtrlLetter(table, 'V');
    EXPECT_EQ(box.text(), "ab");
}

// The caret moves, deletes and lands by whole characters as the player sees them: an emoji
// (with a skin-tone modifier, or people joined into a family), a letter with a combining
// accent, Chinese characters.
enum class Act { Left, Right, Backspace, Delete, ClickAt };
struct CharacterCase {
    const char* name;
    QString text;
    int caret;
    Act act;
    QString textAfter;
    int caretAfter;  // ClickAt: clicks 60% of the way from `caret` to here
};
void PrintTo(const CharacterCase& c, std::ostream* out) {
    *out << c.name;
}

class WholeCharacters : public TextBoxTest, public ::testing::WithParamInterface<CharacterCase> {};

TEST_P(WholeCharacters, TheCaretStepsDeletesAndLandsByThem) {
    const CharacterCase& c = GetParam();
    start(c.text, c.act == Act::ClickAt ? 0 : c.caret);
    switch (c.act) {
        case Act::Left:
            drive::pressKey(table, key::Left);
            break;
        case Act::Right:
            drive::pressKey(table, key::Right);
            break;
        case Act::Backspace:
            drive::pressBackspace(table);
            break;
        case Act::Delete:
            drive::pressKey(table, key::Delete);
            break;
        case Act::ClickAt: {
            const QPointF from = drive::pointBefore(box, c.caret);
            drive::click(table, from + (drive::pointBefore(box, c.caretAfter) - from) * 0.6);
            break;
        }
    }
    EXPECT_EQ(box.text(), c.textAfter);
    EXPECT_EQ(box.selStart(), c.caretAfter);
}

const QString kMixed = QStringLiteral("a😀b中文");
const QString kAccented = QStringLiteral("e\u0301x");             // é as e and a combining acute
const QString kThumb = QStringLiteral("a\U0001F44D\U0001F3FDb");  // 👍 with a skin tone
const QString kFamily = QStringLiteral("a\U0001F468\u200D\U0001F469\u200D\U0001F467b");

INSTANTIATE_TEST_SUITE_P(
    TextBox, WholeCharacters,
    ::testing::Values(
        CharacterCase{"LeftOverAnEmoji", kMixed, 3, Act::Left, kMixed, 1},
        CharacterCase{"RightOverAChineseCharacter", kMixed, 4, Act::Right, kMixed, 5},
        CharacterCase{"BackspaceTakesAChineseCharacter", kMixed, 6, Act::Backspace,
                      QStringLiteral("a😀b中"), 5},
        CharacterCase{"ClickPastTheMiddleOfAnEmoji", kMixed, 1, Act::ClickAt, kMixed, 3},
        CharacterCase{"RightOverAnAccentedLetter", kAccented, 0, Act::Right, kAccented, 2},
        CharacterCase{"LeftOverAnAccentedLetter", kAccented, 2, Act::Left, kAccented, 0},
        CharacterCase{"BackspaceTakesTheAccentedLetter", kAccented, 2, Act::Backspace, "x", 0},
        CharacterCase{"DeleteTakesTheAccentedLetter", kAccented, 0, Act::Delete, "x", 0},
        CharacterCase{"AClickAfterTheAccentedLetter", kAccented, 2, Act::ClickAt, kAccented, 2},
        CharacterCase{"LeftOverAToneModifiedEmoji", kThumb, 5, Act::Left, kThumb, 1},
        CharacterCase{"BackspaceTakesAToneModifiedEmoji", kThumb, 5, Act::Backspace, "ab", 1},
        CharacterCase{"DeleteTakesAJoinedFamily", kFamily, 1, Act::Delete, "ab", 1},
        CharacterCase{"RightOverAJoinedFamily", kFamily, 1, Act::Right, kFamily, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// Copy and cut by every key the edit control knows; a locked box copies but changes nothing.
struct ClipboardCase {
    const char* name;
    int keyCode;  // with `shift`, or a Ctrl letter when shift is -1
    int shift;
    bool locked;
    QString clipboard;
    QString text;
};
void PrintTo(const ClipboardCase& c, std::ostream* out) {
    *out << c.name;
}

class ClipboardKeys : public TextBoxTest, public ::testing::WithParamInterface<ClipboardCase> {};

TEST_P(ClipboardKeys, CopyOrCutTheSelection) {
    const ClipboardCase& c = GetParam();
    box.setLocked(c.locked);
    start("hello world", 0);
    drive::pressKey(table, key::Right, kCtrlMask | kShiftMask);  // "hello "
    drive::setClipboardText("before");
    if (c.shift < 0) {
        drive::pressCtrlLetter(table, char(c.keyCode));
    } else {
        drive::pressKey(table, c.keyCode, c.shift);
    }
    EXPECT_EQ(drive::clipboardText(), c.clipboard);
    EXPECT_EQ(box.text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    TextBox, ClipboardKeys,
    ::testing::Values(
        ClipboardCase{"CtrlCCopies", 'C', -1, false, "hello ", "hello world"},
        ClipboardCase{"CtrlInsertCopies", key::Insert, kCtrlMask, false, "hello ", "hello world"},
        ClipboardCase{"CtrlXCuts", 'X', -1, false, "hello ", "world"},
        ClipboardCase{"ShiftDeleteCuts", key::Delete, kShiftMask, false, "hello ", "world"},
        ClipboardCase{"ALockedBoxCopies", 'C', -1, true, "hello ", "hello world"},
        ClipboardCase{"ALockedBoxDoesNotCut", 'X', -1, true, "before", "hello world"},
        ClipboardCase{"ALockedBoxDoesNotPaste", 'V', -1, true, "before", "hello world"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextBoxTest, CtrlZUndoesTheLastTypingAndASecondRedoesIt) {
    start("hi ", 3);
    drive::typeText(box, "abc");
    drive::pressCtrlLetter(table, 'Z');
    EXPECT_EQ(box.text(), "hi ");
    drive::pressCtrlLetter(table, 'Z');
    EXPECT_EQ(box.text(), "hi abc");
}

// An input method's correction (a range around the caret, then its commit) takes whole
// characters at both ends of the range, and one Ctrl+Z puts the corrected text back.
struct CorrectionCase {
    const char* name;
    QString text;
    int caret;
    int from;  // from the caret
    int length;
    QString committed;
    QString corrected;
};
void PrintTo(const CorrectionCase& c, std::ostream* out) {
    *out << c.name;
}

class Corrections : public TextBoxTest, public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(Corrections, TakeWholeCharactersAndAreUndoneInOneStep) {
    const CorrectionCase& c = GetParam();
    start(c.text, c.caret);
    drive::typeText(box, "!");  // typing just before stays a step of its own
    const QString typed = box.text();
    table.replacementByUser(c.from, c.length);
    for (char32_t code : c.committed.toUcs4()) table.keyPress(int(code));
    EXPECT_EQ(box.text(), c.corrected);
    drive::pressCtrlLetter(table, 'Z');
    EXPECT_EQ(box.text(), typed);
}

INSTANTIATE_TEST_SUITE_P(
    TextBox, Corrections,
    ::testing::Values(
        CorrectionCase{"AMisspeltWord", "hello wrold", 11, -6, 5, "world", "hello world!"},
        CorrectionCase{"ARangeWithinAnEmoji", kThumb, 5, -4, 2, "y", "ay!b"},
        CorrectionCase{"ARangeStartingInsideAnEmoji", QStringLiteral("a\U0001F44D\U0001F3FDbc"), 7,
                       -5, 3, "y", "ayc!"},
        CorrectionCase{"ARangeEndingInsideAnAccentedLetter", QStringLiteral("ae\u0301x"), 4, -5, 2,
                       "E", "Ex!"},
        CorrectionCase{"ACommitOfNothing", "hello wrold", 11, -6, 5, "", "hello !"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextBoxTest, TheRightClickMenuOffersTheEditCommands) {
    drive::setClipboardText("x");
    start("hello world", 0);
    drive::rightClick(box);
    ASSERT_TRUE(table.popupMenu().has_value());
    std::vector<std::pair<std::string, bool>> entries;
    for (const auto& entry : table.popupMenu()->entries) {
        entries.emplace_back(entry.text.toStdString(), entry.enabled);
    }
    // Nothing typed, nothing selected: only Paste (the clipboard holds text) and Select All.
    EXPECT_THAT(entries, ElementsAre(std::pair{"撤消(U)", false}, std::pair{"剪切(T)", false},
                                     std::pair{"复制(C)", false}, std::pair{"粘贴(P)", true},
                                     std::pair{"删除(D)", false}, std::pair{"全选(A)", true}));

    ASSERT_TRUE(drive::chooseMenuEntry(table, "全选(A)"));
    EXPECT_EQ(box.selLength(), 11);
    EXPECT_FALSE(table.popupMenu().has_value());
    drive::rightClick(box);
    ASSERT_TRUE(drive::chooseMenuEntry(table, "复制(C)"));
    EXPECT_EQ(drive::clipboardText(), "hello world");
    drive::rightClick(box);
    ASSERT_TRUE(drive::chooseMenuEntry(table, "删除(D)"));
    EXPECT_EQ(box.text(), "");
    drive::rightClick(box);
    ASSERT_TRUE(drive::chooseMenuEntry(table, "撤消(U)"));
    EXPECT_EQ(box.text(), "hello world");
    drive::pressKey(table, key::End);
    drive::rightClick(box);
    ASSERT_TRUE(drive::chooseMenuEntry(table, "粘贴(P)"));
    EXPECT_EQ(box.text(), "hello worldhello world");
    drive::rightClick(box);
    table.menuClosedByUser(table.popupMenu()->id);
    EXPECT_FALSE(table.popupMenu().has_value());
}

// The keyboard's ways to the edit menu: the Menu key and Shift+F10 open it at the caret.
TEST_F(TextBoxTest, TheMenuKeyAndShiftF10OpenTheEditMenuAtTheCaret) {
    start("hello", 2);
    drive::pressKey(table, key::F10);
    EXPECT_FALSE(table.popupMenu().has_value());
    for (const auto& [code, shift] : {std::pair{key::Apps, 0}, std::pair{key::F10, kShiftMask}}) {
        drive::pressKey(table, code, shift);
        ASSERT_TRUE(table.popupMenu().has_value()) << "key " << code;
        EXPECT_EQ(table.popupMenu()->owner, &box);
        EXPECT_EQ(table.popupMenu()->at, box.caretRect().bottomLeft() + box.rectInForm().topLeft());
        table.menuClosedByUser(table.popupMenu()->id);
    }
}

// A window that hides closes its edit menu: a pick that comes after edits nothing.
TEST_F(TextBoxTest, AWindowThatHidesClosesItsEditMenu) {
    start("hello", 0);
    drive::pressKey(table, key::End, kShiftMask);
    drive::rightClick(box);
    const int menu = table.popupMenu()->id;
    table.hide();
    EXPECT_FALSE(table.popupMenu().has_value());
    table.menuChosenByUser(menu, 4);  // 删除(D), picked as the window hid
    EXPECT_EQ(box.text(), "hello");
}

}  // namespace
}  // namespace forms_test
