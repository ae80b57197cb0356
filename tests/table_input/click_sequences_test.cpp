// Click sequences over every control whose click puts away its own window or itself: that click
// (or a double click, as players do), the window shown again the way the game shows it, then a
// click on another control. The second click must reach the control under the pointer and do
// its work, and the first must have done its own once.
#include <functional>
#include <tuple>

#include "cards/display/chu_pai.h"
#include "chat/huifu.h"
#include "chat/talk.h"
#include "connection/exit_dialogs.h"
#include "hand_table.h"
#include "platform/forms/units.h"
#include "settlement/hero_window.h"
#include "settlement/score_window.h"
#include "sound/vos_set.h"
#include "video/leave_table.h"
#include "video/remote_panes.h"
#include "video/zoom_window.h"
#include "video/zoom_windows.h"

namespace table_input {
namespace {

using forms::testing::click;
using forms::testing::doubleClick;
using forms::testing::drag;
using sound::VosSet;

// The toolbar's buttons that open windows.
constexpr int kChatButton = 1, kSettingsButton = 3, kHideButton = 4, kRecordButton = 5,
              kHistoryButton = 6, kExitButton = 8;
// Frame types, which framesOfType matches against byte 3 of each frame the server received;
// kPassFrame is also the type that HandTable::passFrame writes.
constexpr std::uint8_t kLeaveFrame = 16, kDeclareFrame = 3, kPassFrame = 7;
// The remote seat used by the video sequences. Its command images start at ImCmd[4 * kPane], so
// for pane 1 ImCmd[4] closes the pane and ImCmd[5] opens its zoom window.
constexpr int kPane = 1;

// Declared ahead because the std::function members of Sequence take a ClickSequences& before the
// class is defined.
class ClickSequences;

// One row of kSequences. closer, putAway, next and check are always called. open may be null only
// where reopen is set, because the test calls open in place of a null reopen.
struct Sequence {
    const char* name;
    // Shows the window (or the control) as the game does.
    std::function<void(ClickSequences&)> open;
    // The control whose click puts the window or itself away.
    std::function<forms::Control&(ClickSequences&)> closer;
    // Whether the first click did its work.
    std::function<bool(ClickSequences&)> putAway;
    // Shows it again, when the game does that otherwise than the first time.
    std::function<void(ClickSequences&)> reopen;
    // The second click, on another control, and what it must have done.
    std::function<void(ClickSequences&)> next;
    // Runs after next. It checks both the second click's work and that the first click acted once,
    // for example a setting toggled once and not twice.
    std::function<void(ClickSequences&)> check;
};

// A double click on the closer checks that its second half neither repeats the closer's work nor
// falls through to the control now under the pointer.
enum class Gesture { Click, DoubleClick };

// Makes GoogleTest print a parameter by its name in failure messages, instead of as raw bytes.
void PrintTo(const Sequence& sequence, std::ostream* out) {
    *out << sequence.name;
}
void PrintTo(Gesture gesture, std::ostream* out) {
    *out << (gesture == Gesture::Click ? "click" : "double click");
}

// These using declarations make HandTable's protected helpers public. The lambdas in kSequences
// are not members, so they could not call c, form, s, sent or turn otherwise.
class ClickSequences : public HandTable,
                       public ::testing::WithParamInterface<std::tuple<Sequence, Gesture>> {
  public:
    using HandTable::c;
    using HandTable::form;
    using HandTable::s;
    using HandTable::sent;
    using HandTable::turn;

    // Clicks toolbar button number `button`, which is an index into the AnNiu array.
    void toolbar(int button) { click(form().AnNiu[button]); }

    // Drags a window by its body: from a point of its frame's bottom left corner.
    void dragByBody(forms::Form& window) {
        // Stores the window's position before the drag, so that expectDragged can compare against
        // it. Calling expectDragged without this step would compare against 0, 0.
        left = window.left(), top = window.top();
        // Three pixels in from the left edge and from the bottom. The height is converted from
        // twips to pixels, so for a window 200 pixels high the press lands at (3, 197).
        const QPointF from(3, window.height() / forms::kTwipsPerPixel - 3);
        // Moves the window 40 pixels right and 20 down, so both left and top must grow.
        drag(window, from, from + QPointF(40, 20));
    }
    // Passes only if the window is still visible and moved strictly right and down.
    void expectDragged(const forms::Form& window) {
        EXPECT_TRUE(window.visible());
        EXPECT_GT(window.left(), left);
        EXPECT_GT(window.top(), top);
    }

    // The frames of one type the server has from the table.
    std::vector<support::FakeGameServer::Frame> framesOfType(std::uint8_t type,
                                                             std::size_t expected) {
        std::vector<support::FakeGameServer::Frame> found;
        // sent waits up to 2 seconds for `expected` frames of any type and then returns every
        // frame received. The filtered list can therefore be shorter or longer than `expected`,
        // which is why callers check its size.
        for (const auto& frame : sent(expected)) {
            if (frame[3] == type) found.push_back(frame);
        }
        return found;
    }

    // The declaration row as the dispatcher offers it: Ceng on the first button, PingDa on
    // the second.
    void offerDeclaration() {
        // Places the two buttons 80 pixels wide at x = 300 and x = 390, leaving a 10-pixel gap.
        // zOrder(0) raises each button so the hit test finds it.
        for (int k = 0; k <= 1; ++k) {
            form().btnJiaofen[k].move(300 + 90 * float(k), 500, 80, 30);
            form().btnJiaofen[k].setVisible(true);
            form().btnJiaofen[k].setEnabled(true);
            form().btnJiaofen[k].zOrder(0);
        }
        s().g_aJiaofenKind[0] = 3;
        s().g_aJiaofenKind[1] = 4;
        s().g_bBidClock = true;
    }

    // Opens the pane and clicks its zoom control, so ZoomWindowOf has a loaded window afterwards.
    void openRemotePaneWithZoom() {
        video::OpenRemotePane(c(), kPane);
        click(form().ImCmd[4 * kPane + 1]);
    }
    // Returns null when the zoom window is unloaded. ZoomWindowClose's putAway checks for exactly
    // that.
    video::ZoomWindow* zoomWindow() { return video::ZoomWindowOf(c(), kPane).ifLoaded(); }

    float left = 0, top = 0;  // where a window stood before the drag
};

// Fifteen rows. INSTANTIATE_TEST_SUITE_P pairs each row with both gestures, giving 30 cases.
const Sequence kSequences[] = {
    {"SoundSettingsOk", [](auto& t) { t.toolbar(kSettingsButton); },
     [](auto& t) -> forms::Control& { return t.c().VosSet->Command1[VosSet::ClosingOk]; },
     [](auto& t) { return !t.c().VosSet->visible(); }, nullptr,
     [](auto& t) { click(t.c().VosSet->Command2[VosSet::OptionEffects]); },
     [](auto& t) {
         EXPECT_TRUE(t.c().VosSet->visible());
         // SetUp turns effects on, so one click leaves them off and a second toggle would turn
         // them back on.
         EXPECT_FALSE(t.c().soundState.g_bEffectsOn) << "toggled once";
     }},
    {"SoundSettingsCancel",
     [](auto& t) {
         t.toolbar(kSettingsButton);
         // Turns sound off first so that Cancel has a change to undo. putAway then requires sound
         // to be on again.
         if (t.c().soundState.g_bSoundOn) click(t.c().VosSet->Command2[VosSet::OptionSound]);
     },
     [](auto& t) -> forms::Control& { return t.c().VosSet->Command1[VosSet::ClosingCancel]; },
     [](auto& t) { return !t.c().VosSet->visible() && t.c().soundState.g_bSoundOn; },
     [](auto& t) { t.toolbar(kSettingsButton); },
     [](auto& t) { click(t.c().VosSet->Command2[VosSet::OptionEffects]); },
     [](auto& t) {
         EXPECT_TRUE(t.c().VosSet->visible());
         EXPECT_FALSE(t.c().soundState.g_bEffectsOn) << "toggled once";
         EXPECT_TRUE(t.c().soundState.g_bSoundOn) << "turned back once";
     }},
    {"ScoreSheetClose", [](auto& t) { t.toolbar(kRecordButton); },
     [](auto& t) -> forms::Control& { return t.c().Score->Image1[1]; },
     [](auto& t) { return !t.c().Score->visible(); }, nullptr,
     [](auto& t) { t.dragByBody(*t.c().Score); }, [](auto& t) { t.expectDragged(*t.c().Score); }},
    {"HistoryClose", [](auto& t) { t.toolbar(kHistoryButton); },
     [](auto& t) -> forms::Control& { return t.c().Hero->Image1[1]; },
     [](auto& t) { return !t.c().Hero->visible(); }, nullptr,
     [](auto& t) { t.dragByBody(*t.c().Hero); }, [](auto& t) { t.expectDragged(*t.c().Hero); }},
    {"ChatHistoryClose",
     [](auto& t) {
         // The chat history needs a line, so that a click 6 pixels down the list lands on item 0.
         t.c().Talk->Text1.addItem(QStringLiteral("玩家1：你好"));
         t.toolbar(kChatButton);
     },
     [](auto& t) -> forms::Control& { return t.c().Talk->Label1; },
     [](auto& t) { return !t.c().Talk->visible(); }, [](auto& t) { t.toolbar(kChatButton); },
     [](auto& t) {
         forms::ListBox& lines = t.c().Talk->Text1;
         // Clicks the form at the list's point rather than the list itself. This way the hit test,
         // not the test, picks the control under the pointer.
         click(lines.form(), forms::testing::pointOf(lines, QPointF(8, 6)));
     },
     [](auto& t) {
         EXPECT_TRUE(t.c().Talk->visible());
         EXPECT_EQ(t.c().Talk->Text1.listIndex(), 0) << "the line under the pointer selected";
     }},
    {"QuickPhrasesClose", [](auto& t) { click(t.form().imgword1); },
     [](auto& t) -> forms::Control& { return t.c().huifu->Label1; },
     [](auto& t) { return !t.c().huifu->visible(); }, nullptr,
     [](auto& t) { click(t.c().huifu->List1); },
     [](auto& t) { EXPECT_TRUE(t.c().huifu->visible()); }},
    {"IllegalPlayNoticeClose", [](auto& t) { cards::ShowIllegalPlayNotice(t.c()); },
     [](auto& t) -> forms::Control& { return t.c().ChuPai->Label1; },
     [](auto& t) { return !t.c().ChuPai->visible(); }, nullptr,
     [](auto& t) { click(t.c().ChuPai->Label2); },
     [](auto& t) { EXPECT_TRUE(t.c().ChuPai->visible()); }},
    {"ExitDialogCancel", [](auto& t) { t.toolbar(kExitButton); },
     [](auto& t) -> forms::Control& { return t.c().frmExit->pbCancel; },
     [](auto& t) { return !t.c().frmExit.isLoaded(); }, nullptr,
     [](auto& t) { click(t.c().frmExit->pbCloseMe); },
     [](auto& t) {
         // pbCloseMe unloads the dialog, minimises the table and sends exactly one leave frame.
         EXPECT_FALSE(t.c().frmExit.isLoaded());
         EXPECT_EQ(t.form().windowState(), forms::WindowState::Minimized);
         EXPECT_EQ(t.framesOfType(kLeaveFrame, 1).size(), 1u);
     }},
    {"OtherExitCancel", [](auto& t) { t.c().frmOtherExit->show(); },
     [](auto& t) -> forms::Control& { return t.c().frmOtherExit->imgCancel; },
     [](auto& t) { return !t.c().frmOtherExit.isLoaded() && t.s().g_bTableClosed; }, nullptr,
     [](auto& t) {
         // Set beforehand so the check can show that imgOK cleared it.
         t.s().Inited = true;
         click(t.c().frmOtherExit->imgOK);
     },
     [](auto& t) {
         EXPECT_FALSE(t.c().frmOtherExit.isLoaded());
         EXPECT_FALSE(t.s().Inited);
         EXPECT_EQ(t.form().windowState(), forms::WindowState::Minimized);
     }},
    {"ZoomWindowClose", [](auto& t) { t.openRemotePaneWithZoom(); },
     [](auto& t) -> forms::Control& { return t.zoomWindow()->ImgCmd[0]; },
     [](auto& t) { return t.zoomWindow() == nullptr; },
     [](auto& t) { click(t.form().ImCmd[4 * kPane + 1]); },
     [](auto& t) { click(t.zoomWindow()->ImgCmd[1]); },
     [](auto& t) {
         // Stops the case here, before the following lines would dereference a null window.
         ASSERT_NE(t.zoomWindow(), nullptr);
         EXPECT_TRUE(t.zoomWindow()->visible());
         EXPECT_EQ(t.zoomWindow()->SizeStep(), video::ZoomStep::Large);
     }},
    {"VideoPaneClose", [](auto& t) { t.openRemotePaneWithZoom(); },
     [](auto& t) -> forms::Control& { return t.form().ImCmd[4 * kPane]; },
     [](auto& t) {
         // Closing the pane leaves the zoom window loaded but hidden. This condition depends on
         // that when it dereferences zoomWindow(); ImgShow is the control that shows the pane
         // again.
         return !t.form().PicLocal[kPane].visible() && !t.zoomWindow()->visible() &&
                t.form().ImgShow[kPane].visible();
     },
     [](auto& t) { click(t.form().ImgShow[kPane]); },
     [](auto& t) { click(t.form().ImCmd[4 * kPane + 1]); },
     [](auto& t) {
         EXPECT_TRUE(t.form().PicLocal[kPane].visible());
         EXPECT_TRUE(video::IsZoomWindowVisible(t.c(), kPane));
     }},
    {"DeclarationButton", [](auto& t) { t.offerDeclaration(); },
     [](auto& t) -> forms::Control& { return t.form().btnJiaofen[0]; },
     [](auto& t) { return !t.form().btnJiaofen[0].visible(); }, nullptr,
     [](auto& t) { click(t.form().btnJiaofen[1]); },
     [](auto& t) {
         // Two declare frames are expected in total: one from the closer and one from the second
         // button.
         const auto declared = t.framesOfType(kDeclareFrame, 2);
         ASSERT_EQ(declared.size(), 2u);
         // If a double click on the first button declared twice, the second frame would also hold
         // 0x08.
         EXPECT_EQ(declared[0][9], 0x08) << "Ceng once";
         EXPECT_EQ(declared[1][9], 0x10) << "then PingDa";
     }},
    {"PassButton", [](auto& t) { t.turn(cards::PatternType::PatternSingle, 1, {0x0A08}); },
     [](auto& t) -> forms::Control& { return t.form().Operation[kPass]; },
     [](auto& t) { return !t.form().Operation[kPass].visible(); }, nullptr,
     [](auto& t) { click(t.form().Operation[kPlay]); },
     [](auto& t) {
         // Exactly one play from the Play button, and exactly one pass frame from the Pass button.
         EXPECT_EQ(Calls().plays.size(), 1u);
         EXPECT_EQ(t.framesOfType(kPassFrame, 1).size(), 1u) << "passed once";
     }},
    {"MinimiseButton", nullptr, [](auto& t) -> forms::Control& { return t.form().ImgMin[0]; },
     [](auto& t) { return t.form().windowState() == forms::WindowState::Minimized; },
     [](auto& t) { t.form().setWindowState(forms::WindowState::Normal); },
     [](auto& t) { click(t.form().ImgClose[0]); },
     [](auto& t) { EXPECT_TRUE(t.c().frmExit->visible()); }},
    {"HideButton", nullptr, [](auto& t) -> forms::Control& { return t.form().AnNiu[kHideButton]; },
     [](auto& t) { return t.form().windowState() == forms::WindowState::Minimized; },
     [](auto& t) { t.form().setWindowState(forms::WindowState::Normal); },
     [](auto& t) { t.toolbar(kRecordButton); },
     [](auto& t) { EXPECT_TRUE(t.c().Score->visible()); }},
};

TEST_P(ClickSequences, TheNextClickReachesTheControlUnderThePointer) {
    const auto& [sequence, gesture] = GetParam();
    // Only the Minimise and Hide rows have no open, because they act on the main form, which is
    // already shown.
    if (sequence.open) sequence.open(*this);
    forms::Control& closer = sequence.closer(*this);
    gesture == Gesture::Click ? click(closer) : doubleClick(closer);
    // Stops the case if the first click did not put its target away, so reopen and next do not run
    // on a wrong state.
    ASSERT_TRUE(sequence.putAway(*this));
    if (sequence.reopen) {
        sequence.reopen(*this);
    } else {
        // No row has both open and reopen null, so this call never reaches an empty std::function.
        sequence.open(*this);
    }
    sequence.next(*this);
    sequence.check(*this);
}

// An empty prefix. Case names join the row name with Clicked or DoubleClicked, as in
// SoundSettingsOkDoubleClicked.
INSTANTIATE_TEST_SUITE_P(, ClickSequences,
                         ::testing::Combine(::testing::ValuesIn(kSequences),
                                            ::testing::Values(Gesture::Click,
                                                              Gesture::DoubleClick)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Gesture::Click ? "Clicked"
                                                                               : "DoubleClicked");
                         });

// The player holds a zoom window by its body when the seat's video goes (the seat left): the
// window hides under the pointer and its release goes nowhere. Opened again, it takes clicks.
TEST_F(ClickSequences, AZoomWindowHiddenWhileDraggedTakesClicksWhenShownAgain) {
    openRemotePaneWithZoom();
    video::ZoomWindow& window = *zoomWindow();
    // Presses at the same body point that dragByBody uses, but never releases.
    forms::testing::press(window, QPointF(3, window.height() / forms::kTwipsPerPixel - 3));
    // Hides the seat's panes while the button is still held, so the release never reaches the
    // window.
    video::HideSeatPanes(c(), kPane);
    ASSERT_FALSE(window.visible());

    video::OpenRemotePane(c(), kPane);
    click(form().ImCmd[4 * kPane + 1]);
    // The same window object must come back, so the press left on it is what the later click has
    // to get past.
    ASSERT_EQ(zoomWindow(), &window);
    // Stored so the check can show that the Large step also moved the window.
    const float left = window.left();
    click(window.ImgCmd[1]);
    EXPECT_EQ(window.SizeStep(), video::ZoomStep::Large);
    EXPECT_NE(window.left(), left) << "placed for the large step";
}

}  // namespace
}  // namespace table_input
