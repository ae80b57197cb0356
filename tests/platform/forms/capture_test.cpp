// The mouse capture of a press ends as the original window system ends it: when the pressed
// control or its window is hidden, disabled or unloaded, also by the press's own handlers. The
// release, where the window still gets it, and the next press go to what lies under the pointer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form_ref.h"
#include "platform/forms/testing/driver.h"
#include "platform/runtime/scheduler.h"
#include "sample_windows.h"

namespace forms_test {
namespace {

namespace drive = forms::testing;
using ::testing::ElementsAre;

// Two lists in one place, one shown at a time, as the quick-phrase window holds them; a panel
// holding a button; and a label beside them.
class PhraseWindow : public forms::Form {
  public:
    PhraseWindow(forms::Forms& forms, EventLog& log) : Form(forms), log_(log) {
        move(0, 0, 6000, 4500);
        for (forms::ListBox* list : {&List1, &List2}) {
            list->move(300, 300, 3000, 2400);
            for (int i = 0; i < 5; ++i) list->addItem(QString("phrase %1").arg(i + 1));
        }
        List2.setVisible(false);
        Panel.move(3600, 300, 1500, 1500);
        Button.move(150, 150, 600, 300);
        Other.move(3600, 2400, 1500, 450);
        List1.onDblClick = [this] { said("List1", List1); };
        List2.onDblClick = [this] { said("List2", List2); };
        Button.onMouseDown = [this](int, int, float, float) { react("Button_MouseDown"); };
        Button.onMouseUp = [this](int, int, float, float) { log_.push_back("Button_MouseUp"); };
        Panel.onMouseUp = [this](int, int, float, float) { log_.push_back("Panel_MouseUp"); };
        Button.onClick = [this] { react("Button_Click"); };
        Button.onDblClick = [this] { react("Button_DblClick"); };
        Other.onMouseDown = [this](int, int, float, float) { log_.push_back("Other_MouseDown"); };
        Other.onClick = [this] { log_.push_back("Other_Click"); };
    }

    forms::ListBox List1{*this, "List1"};
    forms::ListBox List2{*this, "List2"};
    forms::PictureBox Panel{*this, "Panel"};
    forms::Label Button{Panel, "Button"};
    forms::Label Other{*this, "Other"};
    // What the button's handler named `onEvent` does to end the press.
    std::string onEvent;
    std::function<void(PhraseWindow&)> ending;

  protected:
    void Form_MouseUp(int, int, float, float) override { log_.push_back("Form_MouseUp"); }

  private:
    void said(const char* name, forms::ListBox& list) {
        log_.push_back(std::string(name) + "_DblClick(" + std::to_string(list.listIndex()) + ")");
        hide();
    }
    void react(const std::string& event) {
        log_.push_back(event);
        if (event == "Button_" + onEvent && ending) ending(*this);
    }

    EventLog& log_;
};

class MouseCapture : public ::testing::Test {
  protected:
    MouseCapture() {
        window.show();
        log.clear();
    }

    QPointF rowOf(const forms::ListBox& list, int row) const {
        return drive::pointOf(list, QPointF(10, list.itemHeight() * (row + 0.5f)));
    }

    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    EventLog log;
    PhraseWindow& window = forms.create<PhraseWindow>(log);
};

TEST_F(MouseCapture, AWindowHiddenByADoubleClickSendsTheNextPressUnderThePointer) {
    drive::doubleClick(window, rowOf(window.List1, 1));
    // Reopened on the other list, as the toolbar does it.
    window.List1.setVisible(false);
    window.List2.setVisible(true);
    window.show();
    drive::doubleClick(window, rowOf(window.List2, 2));
    window.List2.setVisible(false);
    window.List1.setVisible(true);
    window.show();
    drive::doubleClick(window, rowOf(window.List1, 3));
    EXPECT_THAT(log, ElementsAre("List1_DblClick(1)", "List2_DblClick(2)", "List1_DblClick(3)"));
}

struct Ending {
    const char* name;
    const char* event;  // of the button: MouseDown or DblClick
    std::function<void(PhraseWindow&)> end;
    // What the press raises: its release, if the window still gets it, goes to what lies under
    // the pointer, with no click.
    std::vector<std::string> raised;
};

class CaptureEndings : public MouseCapture, public ::testing::WithParamInterface<Ending> {};

TEST_P(CaptureEndings, TheReleaseAndTheNextPressGoWhereThePointerIs) {
    const Ending& e = GetParam();
    window.onEvent = e.event;
    window.ending = e.end;
    if (std::string(e.event) == "DblClick") {
        drive::doubleClick(window.Button);
    } else {
        drive::click(window.Button);
    }
    EXPECT_EQ(log, e.raised);
    // Whatever the handler did, the window is back in view with the button where it was.
    window.Button.setVisible(true);
    window.Button.setEnabled(true);
    window.Panel.setVisible(true);
    window.show();
    log.clear();
    drive::click(window.Other);
    EXPECT_THAT(log, ElementsAre("Other_MouseDown", "Other_Click"));
}

const std::vector<std::string> kClicked{"Button_MouseDown", "Button_MouseUp", "Button_Click",
                                        "Button_DblClick"};

std::vector<std::string> Then(std::vector<std::string> first, const char* last) {
    first.push_back(last);
    return first;
}

const Ending kEndings[] = {
    // The hidden window gets no release: only the next press shows where the capture went.
    {"WindowHiddenOnPress", "MouseDown", [](PhraseWindow& w) { w.hide(); }, {"Button_MouseDown"}},
    {"ControlHiddenOnPress",
     "MouseDown",
     [](PhraseWindow& w) { w.Button.setVisible(false); },
     {"Button_MouseDown", "Panel_MouseUp"}},
    {"ControlDisabledOnPress",
     "MouseDown",
     [](PhraseWindow& w) { w.Button.setEnabled(false); },
     {"Button_MouseDown", "Panel_MouseUp"}},
    {"ContainerHiddenOnPress",
     "MouseDown",
     [](PhraseWindow& w) { w.Panel.setVisible(false); },
     {"Button_MouseDown", "Form_MouseUp"}},
    {"WindowHiddenOnDoubleClick", "DblClick", [](PhraseWindow& w) { w.hide(); }, kClicked},
    {"ControlHiddenOnDoubleClick", "DblClick", [](PhraseWindow& w) { w.Button.setVisible(false); },
     Then(kClicked, "Panel_MouseUp")},
    {"ContainerHiddenOnDoubleClick", "DblClick", [](PhraseWindow& w) { w.Panel.setVisible(false); },
     Then(kClicked, "Form_MouseUp")},
};

INSTANTIATE_TEST_SUITE_P(ButtonPress, CaptureEndings, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace forms_test
