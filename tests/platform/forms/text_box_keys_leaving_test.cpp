// A composition the keys leave: dropped with the box's focus in the input method too, kept in
// the line as the player saw it, nothing of it typed twice or elsewhere whatever the input
// method sends, and what comes after the player is back in the line typed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/forms/form_view.h"
#include "platform/forms/render.h"
#include "text_box_view.h"

namespace forms_test {
namespace {

using support::nameOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The composition goes with the box's focus, in the model and in the input method alike, so
// no candidate window or pinyin stays up for a box that no longer shows them.
struct FocusLoss {
    const char* name;
    std::function<void(TableWindow&)> act;
};
void PrintTo(const FocusLoss& loss, std::ostream* out) {
    *out << loss.name;
}

class ACompositionLosingItsBox : public TextBoxViewTest,
                                 public ::testing::WithParamInterface<FocusLoss> {};

TEST_P(ACompositionLosingItsBox, IsDroppedInTheInputMethodToo) {
    ASSERT_NE(view, nullptr);
    compose(QStringLiteral("ni"), 2);
    ASSERT_EQ(table.Chat.composition(), "ni");
    told.clear();
    GetParam().act(table);
    EXPECT_EQ(table.Chat.composition(), "");
    EXPECT_THAT(told, Contains("reset"));
}

INSTANTIATE_TEST_SUITE_P(
    TextBoxView, ACompositionLosingItsBox,
    ::testing::Values(
        FocusLoss{"FocusMovesToAnotherControl",
                  [](TableWindow& table) { drive::click(table, QPointF(300, 150)); }},
        FocusLoss{"BoxHidden", [](TableWindow& table) { table.Chat.setVisible(false); }},
        FocusLoss{"BoxDisabled", [](TableWindow& table) { table.Chat.setEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// However the keys leave the chat line while the player composes, what the line showed stays
// in it (one Change, no KeyPress), the input method is told to drop its own, and nothing it
// commits of it meanwhile is typed again or into what takes the keys. Back in the line, what the
// player types goes in, whatever the input method sent or kept back at its reset.
struct KeysGoing {
    const char* name;
    std::function<void(TableWindow&, forms::FormView&, forms::Form& other)> act;
};
void PrintTo(const KeysGoing& going, std::ostream* out) {
    *out << going.name;
}

class ACompositionTheKeysLeave
    : public TextBoxViewTest,
      public ::testing::WithParamInterface<std::tuple<KeysGoing, Dropping>> {
  protected:
    ACompositionTheKeysLeave() {
        if (!view) return;
        other.show();
        table.Pic1.onKeyPress = [this](int&) { log.push_back("Pic1_KeyPress"); };
        other.Chat.onKeyPress = [this](int&) { log.push_back("other_KeyPress"); };
        table.Chat.setText("ab");
        table.Chat.setSelStart(2);
        inputMethod.compose(QStringLiteral("我们shi"));
        log.clear();
        told.clear();
        std::get<0>(GetParam()).act(table, *view, other);
        inputMethod.deliverLate();
    }

    ChatLineWindow& other = forms.create<ChatLineWindow>();
    ScriptedInputMethod& inputMethod = useInputMethod(std::get<1>(GetParam()));
};

TEST_P(ACompositionTheKeysLeave, StaysInItsBoxAsThePlayerSawIt) {
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ab我们shi"));
    EXPECT_EQ(table.Chat.composition(), "");
    EXPECT_EQ(other.Chat.text(), "");
    for (const std::string& line : log) {
        EXPECT_THAT(line, Not(::testing::HasSubstr("KeyPress")));
        if (line.rfind("Chat_Change", 0) == 0) {
            EXPECT_EQ(line, "Chat_Change(ab我们shi)");
        }
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "Chat_Change(ab我们shi)"), 1);
    EXPECT_THAT(told, Contains("reset"));
}

TEST_P(ACompositionTheKeysLeave, LeavesWhatThePlayerTypesBackInTheLineToGoIn) {
    ASSERT_NE(view, nullptr);
    table.Chat.setVisible(true);
    table.Chat.setEnabled(true);
    table.activateByUser();
    drive::click(table.Chat);
    // A punctuation mark the input method commits without composing, then a word.
    inputMethod.commit(QStringLiteral("，"));
    inputMethod.compose(QStringLiteral("a"));
    inputMethod.commit(QStringLiteral("啊"));
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ab我们shi，啊"));
    EXPECT_EQ(other.Chat.text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    TextBoxView, ACompositionTheKeysLeave,
    ::testing::Combine(
        ::testing::Values(KeysGoing{"AClickOnTheTable",
                                    [](TableWindow& table, forms::FormView&, forms::Form&) {
                                        drive::click(table, QPointF(300, 150));
                                    }},
                          KeysGoing{"TheBoxHidden",
                                    [](TableWindow& table, forms::FormView&, forms::Form&) {
                                        table.Chat.setVisible(false);
                                    }},
                          KeysGoing{"TheBoxDisabled",
                                    [](TableWindow& table, forms::FormView&, forms::Form&) {
                                        table.Chat.setEnabled(false);
                                    }},
                          KeysGoing{"AnotherWindowOfTheProgram",
                                    [](TableWindow&, forms::FormView&, forms::Form& other) {
                                        other.setFocus();
                                    }},
                          KeysGoing{"AnotherProgram",
                                    [](TableWindow&, forms::FormView& view, forms::Form&) {
                                        QFocusEvent out(QEvent::FocusOut,
                                                        Qt::ActiveWindowFocusReason);
                                        QApplication::sendEvent(&view, &out);
                                    }}),
        ::testing::Values(Dropping::Quietly, Dropping::ReportingNoneLater,
                          Dropping::CommittingItAtOnce, Dropping::CommittingPartAtOnce,
                          Dropping::CommittingItLater)),
    [](const auto& info) {
        return std::get<0>(info.param).name + std::string("ToAnInputMethod") +
               nameOf(std::get<1>(info.param));
    });

// A click on the table a moment after the last key: the input method shows what the last keys
// made only after the keys left the line, whatever the line showed by then (nothing, or part of
// it). The input method is told to drop its composition all the same, the line takes its later
// word in place of what it kept, and once it said it holds none, what the player types back in
// the line goes in after it.
class ACompositionShownAfterTheKeysLeft : public TextBoxViewTest,
                                          public ::testing::WithParamInterface<const char*> {};

TEST_P(ACompositionShownAfterTheKeysLeft, EndsUpInTheLineWhole) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("ab");
    table.Chat.setSelStart(2);
    table.Pic1.onKeyPress = [this](int& typed) {
        log.push_back("Pic1_KeyPress(" + std::to_string(typed) + ")");
    };
    const QString shown = QString::fromUtf8(GetParam());
    if (!shown.isEmpty()) compose(shown, int(shown.size()));
    told.clear();
    drive::click(table, QPointF(300, 150));
    EXPECT_THAT(told, Contains("reset"));
    compose(QStringLiteral("ni h"), 4);
    compose(QStringLiteral("ni hao"), 6);
    compose(QString(), 0);
    EXPECT_EQ(table.Chat.text(), QStringLiteral("abni hao"));
    EXPECT_THAT(log, Not(Contains(::testing::HasSubstr("Pic1_KeyPress"))));
    drive::click(table.Chat);
    compose(QStringLiteral("ma"), 2);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("吗"));
    send(commit);
    EXPECT_EQ(table.Chat.text(), QStringLiteral("abni hao吗"));
}

INSTANTIATE_TEST_SUITE_P(TextBoxView, ACompositionShownAfterTheKeysLeft,
                         ::testing::Values("", "ni"), [](const auto& info) {
                             return std::string(*info.param ? "PartShownFirst" : "NoneShownFirst");
                         });

// A key whose KeyDown handler moves the focus on from the line the player composes in: the line
// keeps the composition, and the input method's commit of it, which comes after the key's
// KeyPress, goes nowhere (one key: what came of it is forgotten once, as it begins).
struct FocusMovingKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
void PrintTo(const FocusMovingKey& key, std::ostream* out) {
    *out << key.name;
}

class AKeyMovingTheFocusOn : public TextBoxViewTest,
                             public ::testing::WithParamInterface<FocusMovingKey> {};

TEST_P(AKeyMovingTheFocusOn, LeavesTheInputMethodsLateCommitOfTheKeptCompositionUntyped) {
    ASSERT_NE(view, nullptr);
    ScriptedInputMethod& inputMethod = useInputMethod(Dropping::CommittingItLater);
    table.Chat.onKeyDown = [this](int&, int) { table.Pic1.setFocus(); };
    table.Pic1.onKeyPress = [this](int& typed) {
        log.push_back("Pic1_KeyPress(" + std::to_string(typed) + ")");
    };
    inputMethod.compose(QStringLiteral("ni"));
    QKeyEvent key(QEvent::KeyPress, GetParam().key, GetParam().modifiers, GetParam().text);
    send(key);
    inputMethod.deliverLate();
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ni"));
    EXPECT_THAT(log, Not(Contains("Pic1_KeyPress(110)"))) << "the late commit was typed again";
}

INSTANTIATE_TEST_SUITE_P(
    TextBoxView, AKeyMovingTheFocusOn,
    ::testing::Values(FocusMovingKey{"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")},
                      FocusMovingKey{"Enter", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
                      FocusMovingKey{"CtrlWithALetter", Qt::Key_A, Qt::ControlModifier,
                                     QStringLiteral("\x01")}),
    [](const auto& info) { return std::string(info.param.name); });

// Back in the line (a click into it, a key typed, the keys back from another program), a bare
// commit is the input method's new word, even where it repeats part of what the line completed:
// only what the input method sends before then can bring the dropped composition back.
struct WayBack {
    const char* name;
    std::function<void(TableWindow&, forms::FormView&, forms::Form& other)> leave;
    std::function<void(TableWindow&, forms::FormView&)> comeBack;
    QString typed;  // what coming back typed into the line
};
struct LaterWord {
    const char* name;
    QString composed;
    QString committed;
};
void PrintTo(const WayBack& way, std::ostream* out) {
    *out << way.name;
}
void PrintTo(const LaterWord& word, std::ostream* out) {
    *out << word.name;
}

class ACommitAfterThePlayerIsBack
    : public TextBoxViewTest,
      public ::testing::WithParamInterface<std::tuple<WayBack, LaterWord, Dropping>> {
  protected:
    ChatLineWindow& other = forms.create<ChatLineWindow>();
};

TEST_P(ACommitAfterThePlayerIsBack, GoesInAlsoWhereItIsPartOfTheCompletedComposition) {
    ASSERT_NE(view, nullptr);
    const auto& [way, word, dropping] = GetParam();
    other.show();
    ScriptedInputMethod& inputMethod = useInputMethod(dropping);
    inputMethod.compose(word.composed);
    way.leave(table, *view, other);
    inputMethod.deliverLate();
    ASSERT_EQ(table.Chat.text().toStdString(), word.composed.toStdString());
    way.comeBack(table, *view);
    ASSERT_EQ(QGuiApplication::focusObject(), view) << "the input method serves another window";
    inputMethod.commit(word.committed);
    EXPECT_EQ(table.Chat.text().toStdString(),
              (word.composed + way.typed + word.committed).toStdString());
}

void TypeA(forms::FormView& view) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&view, &key);
}

INSTANTIATE_TEST_SUITE_P(
    TextBoxView, ACommitAfterThePlayerIsBack,
    ::testing::Combine(
        ::testing::Values(
            WayBack{"AClickIntoTheLine",
                    [](TableWindow& table, forms::FormView&, forms::Form&) {
                        drive::click(table, QPointF(300, 150));
                    },
                    [](TableWindow& table, forms::FormView&) { drive::click(table.Chat); },
                    QString()},
            WayBack{"TheKeysBackFromAnotherProgram",
                    [](TableWindow&, forms::FormView& view, forms::Form&) {
                        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                        QApplication::sendEvent(&view, &out);
                    },
                    [](TableWindow& table, forms::FormView&) { table.activateByUser(); },
                    QString()},
            WayBack{"AKeyTypedBackFromAnotherWindow",
                    [](TableWindow&, forms::FormView&, forms::Form& other) { other.setFocus(); },
                    [](TableWindow& table, forms::FormView& view) {
                        table.setFocus();
                        view.activateWindow();
                        QCoreApplication::processEvents();
                        TypeA(view);
                    },
                    QStringLiteral("a")}),
        ::testing::Values(LaterWord{"ItsLastWord", QStringLiteral("你好"), QStringLiteral("好")},
                          LaterWord{"ItsLastMark", QStringLiteral("はい、"), QStringLiteral("、")}),
        ::testing::Values(Dropping::Quietly, Dropping::CommittingPartAtOnce,
                          Dropping::CommittingItLater)),
    [](const auto& info) {
        return std::get<0>(info.param).name + std::string("Then") + std::get<1>(info.param).name +
               "ToAnInputMethod" + nameOf(std::get<2>(info.param));
    });

// Once the input method has let the dropped composition go (it says it has none, or composes
// anew), what it commits is typed again, also what the line completed.
TEST_F(TextBoxViewTest, TheInputMethodsCommitsAreTypedAgainOnceItLetTheDroppedCompositionGo) {
    ASSERT_NE(view, nullptr);
    compose(QStringLiteral("ni"), 2);
    drive::click(table, QPointF(300, 150));
    drive::click(table.Chat);
    compose(QString(), 0);
    QInputMethodEvent again;
    again.setCommitString(QStringLiteral("ni"));
    send(again);
    EXPECT_EQ(table.Chat.text(), QStringLiteral("nini"));
}

TEST_F(TextBoxViewTest, ACompositionTheKeysLeaveKeepsToMaxLength) {
    ASSERT_NE(view, nullptr);
    table.Chat.setMaxLength(4);
    table.Chat.setText("ab");
    table.Chat.setSelStart(2);
    compose(QStringLiteral("我们shi"), 5);
    drive::click(table, QPointF(300, 150));
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ab我们"));
}

}  // namespace
}  // namespace forms_test
