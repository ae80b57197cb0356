// The text box behind its window's Qt view: an input method's composition at the caret and in
// view, its commit typed, the text it replaces, the caret's rectangle it asks for, what the view
// tells it, the keys Qt delivers, the edit menu, and how it looks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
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
#include "platform/forms/testing/driver.h"
#include "platform/runtime/scheduler.h"
#include "sample_windows.h"

namespace forms_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
namespace drive = forms::testing;

// The table's chat line as the client lays it out: 250 x 33 pixels, the default font.
class ChatLineWindow : public forms::Form {
  public:
    explicit ChatLineWindow(forms::Forms& forms) : Form(forms) {
        move(0, 0, 4050, 795);
        Chat.move(150, 150, 3750, 495);
    }
    forms::TextBox Chat{*this, "Chat"};
};

QRect caretInView(const forms::TextBox& box) {
    return box.caretRect().translated(box.rectInForm().topLeft()).toAlignedRect();
}

// What the view tells the input method, each update with whether a text box then takes it.
class ToldInputMethod : public forms::InputMethodLink {
  public:
    ToldInputMethod(const forms::FormView& view, std::vector<std::string>& told)
        : view_(view), told_(told) {}
    void update(Qt::InputMethodQueries) override {
        told_.push_back(view_.inputMethodQuery(Qt::ImEnabled).toBool() ? "update(on)"
                                                                       : "update(off)");
    }
    void reset() override { told_.push_back("reset"); }

  private:
    const forms::FormView& view_;
    std::vector<std::string>& told_;
};

// An input method as the desktop's front ends behave around a reset (the view telling it to
// drop the composition a box completed itself) and as Qt's focus moves. What it sends goes to
// whatever has Qt's focus then, as theirs does; what comes "later" comes once the test lets
// the bus deliver it, never within the reset.
enum class Dropping {
    Quietly,             // says nothing at all
    ReportingNoneLater,  // IBus: the empty composition, once the reset went over the bus
    // fcitx5's Qt front end: commits what it showed within the reset, or into the object losing
    // Qt's focus as the focus moves; it never reports an empty composition.
    CommittingItAtOnce,
    CommittingPartAtOnce,  // the same, keeping back what it marks as not to be committed
    CommittingItLater,     // commits what it showed once the reset went over the bus; no more
};
std::string nameOf(Dropping dropping) {
    switch (dropping) {
        case Dropping::Quietly:
            return "DroppingQuietly";
        case Dropping::ReportingNoneLater:
            return "ReportingNoneLater";
        case Dropping::CommittingItAtOnce:
            return "CommittingItAtOnce";
        case Dropping::CommittingPartAtOnce:
            return "CommittingPartAtOnce";
        case Dropping::CommittingItLater:
            return "CommittingItLater";
    }
    return "";
}
void PrintTo(Dropping dropping, std::ostream* out) {
    *out << nameOf(dropping);
}

class ScriptedInputMethod : public ToldInputMethod {
  public:
    ScriptedInputMethod(forms::FormView& view, std::vector<std::string>& told, Dropping dropping)
        : ToldInputMethod(view, told), view_(&view), dropping_(dropping) {
        QObject::connect(qApp, &QGuiApplication::focusObjectChanged, &receiver_,
                         [this](QObject* now) {
                             if (dropping_ != Dropping::CommittingItAtOnce || now == view_) return;
                             if (!shown_.isEmpty()) send(view_, {}, std::exchange(shown_, {}));
                         });
    }

    void compose(const QString& text) {
        shown_ = text;
        send(QGuiApplication::focusObject(), text, {});
    }
    void commit(const QString& text) {
        shown_.clear();
        send(QGuiApplication::focusObject(), {}, text);
    }
    void reset() override {
        ToldInputMethod::reset();
        const QString shown = std::exchange(shown_, {});
        QObject* focus = QGuiApplication::focusObject();
        switch (dropping_) {
            case Dropping::Quietly:
                return;
            case Dropping::ReportingNoneLater:
                return late_.push_back({});
            case Dropping::CommittingItAtOnce:
                return send(focus, {}, shown);
            case Dropping::CommittingPartAtOnce: {
                QString letters = shown;
                letters.removeIf([](QChar ch) { return ch.unicode() > 127; });
                return send(focus, {}, letters);
            }
            case Dropping::CommittingItLater:
                return late_.push_back(shown);
        }
    }
    // What it sent in answer to the resets so far (a commit; empty: "no composition").
    void deliverLate() {
        for (const QString& commit : std::exchange(late_, {})) {
            send(QGuiApplication::focusObject(), {}, commit);
        }
    }

  private:
    static void send(QObject* to, const QString& composition, const QString& commit) {
        if (!to) return;
        QInputMethodEvent event(
            composition, {{QInputMethodEvent::Cursor, int(composition.size()), 1, QVariant()}});
        event.setCommitString(commit);
        QApplication::sendEvent(to, &event);
    }

    QPointer<forms::FormView> view_;
    Dropping dropping_;
    QString shown_;
    std::vector<QString> late_;
    QObject receiver_;
};

QAction* menuEntry(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

class TextBoxViewTest : public ::testing::Test {
  protected:
    TextBoxViewTest() {
        forms::attachView(table);
        view = dynamic_cast<forms::FormView*>(table.view());
        if (view) view->setInputMethodLink(std::make_unique<ToldInputMethod>(*view, told));
        table.show();
        // The window takes the keys, so Qt's input method serves it.
        if (view) view->activateWindow();
        QCoreApplication::processEvents();
        drive::click(table.Chat);
        log.clear();
        told.clear();
    }

    void send(QEvent& event) { QApplication::sendEvent(view, &event); }
    // The input method the view tells from now on, scripted to drop its composition so.
    ScriptedInputMethod& useInputMethod(Dropping dropping) {
        auto scripted = std::make_unique<ScriptedInputMethod>(*view, told, dropping);
        ScriptedInputMethod& used = *scripted;
        if (view) view->setInputMethodLink(std::move(scripted));
        return used;
    }
    void compose(const QString& text, int cursor) {
        QInputMethodEvent composing(text, {{QInputMethodEvent::Cursor, cursor, 1, QVariant()}});
        send(composing);
    }

    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    std::vector<std::string> told;
    TableWindow& table = forms.create<TableWindow>(log);
    forms::FormView* view = nullptr;
};

TEST_F(TextBoxViewTest, ACompositionShowsAtTheCaretAndItsCommitIsTypedCharacterByCharacter) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("ab");
    table.Chat.setSelStart(2);
    log.clear();
    const QRect atCaret = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(atCaret, caretInView(table.Chat));
    EXPECT_TRUE(table.Chat.rectInForm().toAlignedRect().contains(atCaret));

    QInputMethodEvent composing(QStringLiteral("ni"),
                                {{QInputMethodEvent::Cursor, 2, 1, QVariant()}});
    send(composing);
    EXPECT_EQ(table.Chat.composition(), "ni");
    EXPECT_EQ(table.Chat.text(), "ab");
    EXPECT_TRUE(log.empty());
    // The candidate window goes beside the caret, now after the composition.
    const QRect whileComposing = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(whileComposing, caretInView(table.Chat));
    EXPECT_GT(whileComposing.left(), atCaret.left());

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好x"));
    send(commit);
    EXPECT_EQ(table.Chat.composition(), "");
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ab你好"));  // the handler swallows x
    EXPECT_THAT(log,
                ElementsAre("Chat_KeyPress(20320)", "Chat_Change(ab你)", "Chat_KeyPress(22909)",
                            "Chat_Change(ab你好)", "Chat_KeyPress(120)"));
}

// Qt asks again as the focus moves, so its input method goes off with the text box's focus
// and comes back with it.
TEST_F(TextBoxViewTest, TheInputMethodIsOnOnlyWhileATextBoxHasTheFocus) {
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->inputMethodQuery(Qt::ImEnabled).toBool());
    drive::click(table, QPointF(300, 150));  // the table picture
    EXPECT_FALSE(view->inputMethodQuery(Qt::ImEnabled).toBool());
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "update(off)");
    drive::click(table.Chat);
    EXPECT_EQ(told.back(), "update(on)");
}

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

// A commit goes in by whole characters as far as MaxLength lets, as the composition the box
// completes itself does: a letter keeps its accent and an emoji its modifier, or neither goes.
struct Fitting {
    const char* name;
    QString typed;
    int room;  // UTF-16 units left below MaxLength
    QString kept;
};
void PrintTo(const Fitting& fitting, std::ostream* out) {
    *out << fitting.name;
}

class ACommitAtMaxLength : public TextBoxViewTest, public ::testing::WithParamInterface<Fitting> {};

TEST_P(ACommitAtMaxLength, GoesInByWholeCharactersLikeACompletedComposition) {
    ASSERT_NE(view, nullptr);
    const Fitting& fitting = GetParam();
    table.Chat.setMaxLength(2 + fitting.room);
    const auto restart = [&] {
        table.Chat.setText("ab");
        table.Chat.setSelStart(2);
    };
    restart();
    QInputMethodEvent commit;
    commit.setCommitString(fitting.typed);
    send(commit);
    EXPECT_EQ(table.Chat.text(), "ab" + fitting.kept) << "committed";

    restart();
    compose(fitting.typed, int(fitting.typed.size()));
    drive::click(table, QPointF(300, 150));
    EXPECT_EQ(table.Chat.text(), "ab" + fitting.kept) << "completed";
}

INSTANTIATE_TEST_SUITE_P(
    TextBoxView, ACommitAtMaxLength,
    ::testing::Values(
        Fitting{"AnAccentedLetterWithoutRoomForItsMark", QStringLiteral("e\u0301"), 1, ""},
        Fitting{"AnAccentedLetterWithRoom", QStringLiteral("e\u0301"), 2,
                QStringLiteral("e\u0301")},
        Fitting{"AnEmojiWithoutRoomForItsModifier", QStringLiteral("👍🏽"), 3, ""},
        Fitting{"AnEmojiWithRoom", QStringLiteral("👍🏽"), 4, QStringLiteral("👍🏽")},
        Fitting{"AWordCutAfterItsLastWholeCharacter", QStringLiteral("ae\u0301"), 2,
                QStringLiteral("a")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextBoxViewTest, ACompositionTheKeysLeaveKeepsToMaxLength) {
    ASSERT_NE(view, nullptr);
    table.Chat.setMaxLength(4);
    table.Chat.setText("ab");
    table.Chat.setSelStart(2);
    compose(QStringLiteral("我们shi"), 5);
    drive::click(table, QPointF(300, 150));
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ab我们"));
}

// An input method that offers a correction replaces the text it names around the caret.
TEST_F(TextBoxViewTest, AnInputMethodReplacesTheTextItNamesAroundTheCaret) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("hello wrold");
    table.Chat.setSelStart(11);
    EXPECT_EQ(view->inputMethodQuery(Qt::ImSurroundingText).toString(), "hello wrold");
    QInputMethodEvent correction;
    correction.setCommitString(QStringLiteral("world"), -5, 5);
    send(correction);
    EXPECT_EQ(table.Chat.text(), "hello world");
    EXPECT_EQ(table.Chat.selStart(), 11);
}

// Pixels of the rendered window that are drawn in the text's colour.
bool inked(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 100;
}

// The longest run of inked pixels along one row of `area`: the composition's underline.
QRect longestInkedRow(const QImage& image, const QRect& area) {
    QRect best;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int start = -1;
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            const bool ink = x <= area.right() && inked(image, x, y);
            if (ink && start < 0) start = x;
            if (!ink && start >= 0) {
                if (x - start > best.width()) best = QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return best;
}

// The columns of `area` inked over all of the rows from `top` to `bottom`: the caret.
std::vector<int> inkedColumns(const QImage& image, const QRect& area, int top, int bottom) {
    std::vector<int> columns;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool whole = true;
        for (int y = top; y <= bottom && whole; ++y) whole = inked(image, x, y);
        if (whole) columns.push_back(x);
    }
    return columns;
}

// The edit control has the focus only while its window is the active one: no caret shows in the
// chat line while another window of the program, or another program, has the keys, and it shows
// again once the table is active.
TEST_F(TextBoxViewTest, TheCaretShowsOnlyWhileItsWindowIsTheActiveOne) {
    ASSERT_NE(view, nullptr);
    auto& other = forms.create<ChatLineWindow>();
    other.show();
    const QRect caret = caretInView(table.Chat);
    const QRect area = table.Chat.rectInForm().toAlignedRect().adjusted(2, 2, -2, -2);
    const auto caretColumns = [&] {
        return inkedColumns(forms::renderWindow(table), area, caret.top() + 1, caret.bottom() - 1);
    };
    EXPECT_EQ(caretColumns(), std::vector<int>{caret.left()});
    other.setFocus();
    EXPECT_TRUE(caretColumns().empty());
    table.setFocus();
    EXPECT_EQ(caretColumns(), std::vector<int>{caret.left()});

    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    send(out);
    EXPECT_TRUE(caretColumns().empty()) << "another program has the keys";
    table.activateByUser();
    EXPECT_EQ(caretColumns(), std::vector<int>{caret.left()});
}

// The edit menu opened over a composition completes it first, as the edit control completes
// one at a click: the line is then as under the menu opened over plain text. The composition
// went in once, the line keeps the keys (its caret shows), and what is typed next goes in.
class TheEditMenuOverAComposition : public TextBoxViewTest,
                                    public ::testing::WithParamInterface<Dropping> {};

TEST_P(TheEditMenuOverAComposition, LeavesTheLineAsOverPlainText) {
    ASSERT_NE(view, nullptr);
    ScriptedInputMethod& inputMethod = useInputMethod(GetParam());
    inputMethod.compose(QStringLiteral("ni hao"));
    drive::rightClick(table.Chat);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QCoreApplication::processEvents();
    inputMethod.deliverLate();
    menu->hide();  // Esc
    // The X server gives the window its keys back as the menu's grab ends; the offscreen
    // platform leaves that to the test.
    view->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusObject(), view);
    inputMethod.deliverLate();
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ni hao"));
    EXPECT_EQ(table.Chat.composition(), "");
    EXPECT_TRUE(table.holdsKeys());
    const QRect caret = caretInView(table.Chat);
    const QRect area = table.Chat.rectInForm().toAlignedRect().adjusted(2, 2, -2, -2);
    EXPECT_EQ(
        inkedColumns(forms::renderWindow(table), area, caret.top() + 1, caret.bottom() - 1).size(),
        1u)
        << "no caret";
    inputMethod.commit(QStringLiteral("，"));
    EXPECT_EQ(table.Chat.text(), QStringLiteral("ni hao，"));
}

INSTANTIATE_TEST_SUITE_P(TextBoxView, TheEditMenuOverAComposition,
                         ::testing::Values(Dropping::Quietly, Dropping::ReportingNoneLater,
                                           Dropping::CommittingItAtOnce,
                                           Dropping::CommittingItLater),
                         [](const auto& info) { return "ToAnInputMethod" + nameOf(info.param); });

// What an input method sends the window while its own edit menu is up (Qt's input method then
// serves the menu) is not the keys leaving the program: the line keeps them.
TEST_F(TextBoxViewTest, TheInputMethodsWordWhileTheEditMenuIsUpLeavesTheKeysWithTheLine) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("ab");
    drive::rightClick(table.Chat);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QCoreApplication::processEvents();
    ASSERT_NE(QGuiApplication::focusObject(), view) << "the menu never took Qt's focus";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("好"));
    send(commit);
    EXPECT_TRUE(table.holdsKeys());
    EXPECT_EQ(table.Chat.text(), QStringLiteral("好ab"));  // typed at the caret, the start
}

// Pinyin typed at the end of a line that already fills the box: the line scrolls to show the
// whole underlined composition, as typing it would, and the caret stands where the input
// method's cursor says, at the composition's start or end.
class ACompositionAtTheEndOfAFullLine : public TextBoxViewTest,
                                        public ::testing::WithParamInterface<int> {};

TEST_P(ACompositionAtTheEndOfAFullLine, IsDrawnInsideTheBoxWithTheCaretAtItsCursor) {
    ASSERT_NE(view, nullptr);
    const QString line = QStringLiteral("Korvash 牌局开始了，大家好！The line is full");
    table.Chat.setText(line);
    table.Chat.setSelStart(int(line.size()));
    ASSERT_GT(table.Chat.advanceTo(int(line.size())), table.Chat.textArea().width());
    const QString pinyin = QStringLiteral("ni hao");
    const int cursor = GetParam();
    compose(pinyin, cursor);

    const QImage image = forms::renderWindow(table);
    const QPointF box = table.Chat.rectInForm().topLeft();
    const QRect area = table.Chat.textArea().translated(box).toAlignedRect();
    const QRect underline = longestInkedRow(image, area);
    const qreal width = QFontMetricsF(forms::toQFont(table.Chat.font())).horizontalAdvance(pinyin);
    EXPECT_GE(underline.width(), width - 2)
        << "underline " << underline.left() << ".." << underline.right() << " in " << area.left()
        << ".." << area.right();
    const QRect caret = caretInView(table.Chat);
    const std::vector<int> columns = inkedColumns(image, area, caret.top() + 1, caret.bottom() - 1);
    ASSERT_EQ(columns.size(), 1u);
    const int expected = cursor == 0 ? underline.left() : underline.right() + 1;
    EXPECT_NEAR(columns.front(), expected, 1);
    // The candidate window is asked to stand by that caret.
    EXPECT_EQ(view->inputMethodQuery(Qt::ImCursorRectangle).toRect(), caret);
}

INSTANTIATE_TEST_SUITE_P(TextBoxView, ACompositionAtTheEndOfAFullLine, ::testing::Values(0, 6),
                         [](const auto& info) {
                             return std::string(info.param == 0 ? "CursorAtItsStart"
                                                                : "CursorAtItsEnd");
                         });

TEST_F(TextBoxViewTest, CtrlVFromTheKeyboardPastesAndAltCTypesNothing) {
    ASSERT_NE(view, nullptr);
    drive::setClipboardText("hi");
    QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    send(ctrlV);
    EXPECT_EQ(table.Chat.text(), "hi");
    EXPECT_THAT(log, Contains("Chat_KeyPress(22)"));
    log.clear();
    QKeyEvent altC(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier, QStringLiteral("c"));
    send(altC);
    EXPECT_EQ(table.Chat.text(), "hi");
    EXPECT_THAT(log, ElementsAre("Chat_KeyDown(67)"));
}

TEST_F(TextBoxViewTest, ARightClickPopsUpTheEditMenuWhosePickActs) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("hello");
    drive::rightClick(table.Chat);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    QAction* selectAll = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        texts << action->text();
        if (action->text() == QStringLiteral("全选(&A)")) selectAll = action;
    }
    EXPECT_EQ(texts, (QStringList{"撤消(&U)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除(&D)",
                                  "全选(&A)"}));
    ASSERT_NE(selectAll, nullptr);
    selectAll->trigger();
    menu->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(table.Chat.selLength(), 5);
    EXPECT_FALSE(table.popupMenu().has_value());
}

// A pick in a later menu stands although the earlier menu's closing reaches the window after
// the later one opened; a window that hides takes its menu off the screen, and a pick there
// edits nothing.
TEST_F(TextBoxViewTest, AnEditMenuKeepsItsPickAfterAnEarlierOnesLateClosing) {
    ASSERT_NE(view, nullptr);
    table.Chat.setText("hello");
    drive::rightClick(table.Chat);
    auto* first = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(first, nullptr);
    first->hide();  // a press beside it closes it; the window hears of it from the event loop
    drive::rightClick(table.Chat);
    QPointer<QMenu> second = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(second);
    QCoreApplication::processEvents();
    QAction* selectAll = menuEntry(*second, QStringLiteral("全选(&A)"));
    ASSERT_NE(selectAll, nullptr);
    selectAll->trigger();
    EXPECT_EQ(table.Chat.selLength(), 5);
    second->hide();
    QCoreApplication::processEvents();

    drive::rightClick(table.Chat);
    QPointer<QMenu> third = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(third);
    table.hide();
    EXPECT_TRUE(!third || !third->isVisible());
    if (third) menuEntry(*third, QStringLiteral("删除(&D)"))->trigger();
    EXPECT_EQ(table.Chat.text(), "hello");
}

// The chat line's three looks, saved for a person to see (screenshots/ in the build folder):
// 60 characters typed, part of them selected, and a composition at the caret.
TEST(TextBoxPictures, TheChatLineLongSelectedAndComposing) {
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    auto& window = forms.create<ChatLineWindow>();
    window.show();
    drive::typeText(
        window.Chat,
        QStringLiteral("Korvash 牌局开始了，大家好！This line runs past the box: 0123456789abc"));
    ASSERT_EQ(window.Chat.text().size(), 60);
    const auto shots = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    const auto save = [&](const char* name) {
        const QImage image = forms::renderWindow(window);
        EXPECT_TRUE(image.save(QString::fromStdString((shots / name).string())));
        return image;
    };
    const QImage typed = save("text-box-60-characters.png");

    for (int i = 0; i < 8; ++i) drive::pressKey(window, forms::key::Left, forms::kShiftMask);
    const QImage selected = save("text-box-selection.png");
    EXPECT_NE(typed, selected);

    drive::pressKey(window, forms::key::End);
    window.compositionByUser(QStringLiteral("ni hao"), 6);
    const QImage composing = save("text-box-composition.png");
    EXPECT_NE(typed, composing);
}

}  // namespace
}  // namespace forms_test
