#pragma once

#include <QPointF>
#include <QRegion>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/forms/color.h"
#include "platform/forms/container.h"
#include "platform/forms/font.h"
#include "platform/forms/form_observer.h"
#include "platform/forms/picture.h"
#include "platform/forms/popup_menu.h"
#include "platform/runtime/scheduler.h"

namespace forms {

class Control;
class Forms;
class Timer;

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// A window of the toolkit. A window class derives from it, declares its controls and timers
// as members, binds their handlers in its constructor and overrides the window's own events:
//
//     class Summary : public forms::Form {
//     public:
//         explicit Summary(forms::Forms& forms) : Form(forms) {
//             Image1.onClick.bind(this, &Summary::Image1_Click);
//         }
//         forms::ControlArray<forms::ListBox> State{*this, "State"};
//         forms::ControlArray<forms::Image> Image1{*this, "Image1", {0, 1}};
//     protected:
//         void Form_Load() override;
//         void Image1_Click(int Index);
//     };
//
// The client reaches its windows through FormRef, which loads one (hidden, Form_Load run) the
// first time anything touches it. Geometry is in twips, kept exactly as set.
//
// The input entry points (mouseDown ... closeByUser) take positions in the client area's
// pixels; the view calls them for real input and tests call them directly. Each runs inside
// Scheduler::dispatch and routes the input as the original toolkit does.
class Form : public Container {
  public:
    explicit Form(Forms& forms);
    ~Form() override;

    Forms& forms() const { return *forms_; }
    Form& form() override { return *this; }
    const Form& form() const override { return *this; }
    QPointF originInForm() const override { return {0, 0}; }
    QSizeF clientSizeInPixels() const override;

    bool isLoaded() const { return loaded_; }
    // Ends when the window unloads; FormRef watches it.
    std::weak_ptr<const void> lifetime() const { return life_; }

    // Show (not modal) and Hide; Visible is the same flag. Showing makes the window the active
    // one only when takesKeysWhenShown says so.
    void show();
    void hide();
    bool visible() const { return visible_; }
    void setVisible(bool value) { value ? show() : hide(); }
    // Unload: Form_QueryUnload and Form_Unload may cancel (false is returned). Afterwards the
    // window is gone: its timers stop, it leaves the open windows, and the next touch through
    // its FormRef loads a fresh one.
    bool unload();

    const QString& caption() const { return caption_; }
    void setCaption(const QString& text);
    const QString& tag() const { return tag_; }
    void setTag(const QString& text) { tag_ = text; }

    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);  // negative sizes are a run-time failure
    void setHeight(float twips);
    void move(float left, std::optional<float> top = std::nullopt,
              std::optional<float> width = std::nullopt,
              std::optional<float> height = std::nullopt);

    WindowState windowState() const { return windowState_; }
    void setWindowState(WindowState state);  // raises Form_Resize when it changes

    bool borderless() const { return borderless_; }
    void setBorderless(bool value);
    bool topmost() const { return topmost_; }
    void setTopmost(bool value);  // keeps position and size
    // Translucency: a constant alpha 0..255 over the whole window (nullopt: opaque). A value
    // outside 0..255 is not applied and false is returned.
    std::optional<int> alpha() const { return alpha_; }
    bool setAlpha(int alpha);
    void clearAlpha();
    // The window's shape in client pixels (nullopt: the whole rectangle).
    const std::optional<QRegion>& region() const { return region_; }
    void setRegion(std::optional<QRegion> region);
    // A window that comes and goes like a tooltip (a note beside a window, a picture under the
    // pointer): it never becomes the active one, not even from a click, and has no entry of its
    // own in a taskbar or window list.
    bool tooltipLike() const { return tooltipLike_; }
    void setTooltipLike(bool value);
    // A window the player reads and clicks but never types into (a sheet of results, a list to
    // pick from): it never becomes the active one, so the keys stay where they are, while a click
    // still reaches its controls. A tooltip-like window is one too.
    bool neverTakesKeys() const { return neverTakesKeys_ || tooltipLike_; }
    void setNeverTakesKeys(bool value);
    // Whether showing the window now makes it the active one, which takes the keys: a window the
    // player opens with a press or a key does, and so does one shown while none of the
    // program's windows is active (the first); one that comes up by itself (from a server
    // frame, a timer, the pointer passing over something) leaves the keys where they are.
    bool takesKeysWhenShown() const;
    // KeyPreview: the window's key events run before those of the focused control.
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool value) { keyPreview_ = value; }

    OleColor backColor() const { return backColor_; }
    void setBackColor(OleColor color);
    const FontSpec& font() const { return font_; }
    void setFontSize(float points);
    const Picture& icon() const { return icon_; }
    void setIcon(Picture icon);

    // ZOrder 0: to the front of the other windows (of its topmost band).
    void zOrder(int position = 0);
    // SetFocus: the window becomes the active one and is drawn afresh.
    void setFocus();

    // The control with the keyboard focus, nullptr when the window itself has it.
    Control* activeControl() const { return activeControl_; }
    // Whether the window is the active one and the program has the keys, so that they reach
    // its focused control (the active window alone is Forms::activeForm).
    bool holdsKeys() const;

    // Drags the window by its body: called from a MouseDown handler (the original releases the
    // capture and sends a caption hit), it hands the move to the window system, or makes the
    // window follow the pointer until the button is released where the window system does not
    // move it. The pressed control gets no MouseUp and no Click.
    void beginMoveByMouse();

    // The control under a point of the client area (nullptr: the window's own surface). Hidden
    // and disabled controls let the point through to what lies beneath.
    Control* controlAt(QPointF at) const;

    // Input entry points (client pixels; buttons and shift as the toolkit's events carry them).
    void mouseDown(QPointF at, int button, int shift = 0);
    void mouseMove(QPointF at, int buttons, int shift = 0);
    void mouseUp(QPointF at, int button, int shift = 0);
    void mouseDoubleClick(QPointF at, int button, int shift = 0);  // the second press
    void mouseWheel(QPointF at, int delta);  // 120 a notch, positive away from the player
    void keyDown(int keyCode, int shift = 0);
    void keyPress(int keyAscii);
    void keyUp(int keyCode, int shift = 0);
    void activateByUser();
    // The keys left the program (to another program, or to another window of this one, whose
    // activation then follows): its focused control hears it; the active window stays so,
    // without the keys, until a window of the program is activated again.
    void keysLeftProgramByUser();
    void closeByUser();  // the close button: unload unless cancelled
    void windowStateChangedByUser(WindowState state);
    void movedByUser(QPointF topLeftPixels);
    // An input method's text being composed (empty when it ended), for the focused control;
    // what it commits comes as textByUser, after any text it replaces around the caret (units
    // from the caret, length) went.
    void compositionByUser(const QString& text, int caret);
    void replacementByUser(int from, int length);
    // Characters typed at once (an input method's commit, a key's text): each raises KeyPress in
    // turn, as much of them as the focused control takes (fittingInput), by whole characters.
    void textByUser(const QString& text);
    // A control completed the composition it showed itself (the keys left it, or it opened its
    // edit menu), as the input method showed it: the view tells the input method to drop its
    // own.
    void compositionCompleted(const QString& shown);
    // Whether the view types what the input method sends now (its composition, its commit):
    // not the commit that brings back a composition a control completed itself, which the next
    // thing the input method sends, the player's next key or click, or the keys coming back from
    // another program leave behind.
    bool takesInputMethodText(const QString& composition, const QString& commit);
    // The pop-up menu a control opened, until the player picks an entry or closes it (the view
    // shows it; tests read it). A pick or a closing names the menu it comes from.
    const std::optional<PopupMenu>& popupMenu() const { return popupMenu_; }
    void menuChosenByUser(int menu, int entry);
    void menuClosedByUser(int menu);

    // The view: attached by the program (or a test that renders), owned by the window.
    FormObserver* view() const { return view_.get(); }
    void setView(std::unique_ptr<FormObserver> view);
    std::unique_ptr<FormObserver> detachView();
    quintptr nativeWindow() const { return view_ ? view_->nativeWindow() : 0; }

  protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(bool& cancel) {}
    virtual void Form_Unload(bool& cancel) {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int button, int shift, float x, float y) {}
    virtual void Form_MouseMove(int button, int shift, float x, float y) {}
    virtual void Form_MouseUp(int button, int shift, float x, float y) {}
    virtual void Form_KeyDown(int& keyCode, int shift) {}
    virtual void Form_KeyPress(int& keyAscii) {}
    virtual void Form_KeyUp(int& keyCode, int shift) {}

  private:
    friend class Control;
    friend class Forms;
    friend class Timer;

    enum class MouseKind { Down, Move, Up };

    void activate();
    void forgetCompletedComposition();
    // The keys are about to leave this window: its focused control hears it while it still has
    // them (a composition it shows is committed into it).
    void focusedControlAboutToLoseKeys();
    // The focused control is drawn afresh: its caret shows only while the window holds the keys.
    void redrawFocusedControl();
    void changed();
    void resizeIfShown(bool sizeChanged);
    // Runs an input's handlers: the player's press or key, unless `origin` says otherwise.
    void enter(const std::function<void()>& body);
    void enter(platform::Scheduler::Origin origin, const std::function<void()>& body);
    void raiseMouse(Control* target, MouseKind kind, QPointF at, int button, int shift);
    void raiseClick(Control* target);
    // A frame is being worked or the window moved: the window system has the mouse until the
    // release.
    bool windowSystemHasMouse() const;
    // The control whose frame lies under a point, if any.
    Control* frameUnder(QPointF at) const;
    // A press there is the frame's: true when the point lies on a frame, which the left button
    // then works until its release.
    bool startsOnFrame(QPointF at, int button);
    void raiseDblClick(Control* target);
    bool containsPoint(Control* target, QPointF at) const;
    void forget(Control& control);
    // Ends the mouse capture: of the whole window, or only where `control` or a control it holds
    // has it. The window system ends it when the pressed window is hidden, disabled or
    // destroyed, also from the press's own handlers; the next press goes where the pointer is.
    // A frame being worked is told of its release unless its control is being destroyed.
    enum class CaptureEnd { Release, ControlGone };
    void endCapture(CaptureEnd how = CaptureEnd::Release);
    void endCaptureWithin(const Control& control);
    // The control holding the capture; nullptr for none, the window's own surface or a move.
    Control* captureHolder() const;
    void focusLeaving(Control& control);
    void moveFocusTo(Control* control);
    // The control that can take the focus next after `after` in the order the window made its
    // controls (from the first when nullptr), wrapping round; nullptr when none can.
    Control* nextFocusable(const Control* after) const;
    // An active window's keys go to a control when one can take them.
    void focusFirstControlIfNone();
    // One character typed: KeyPress, then the focused control's own action.
    void typeCharacter(int keyAscii);
    // The window's key preview, then the control's KeyPress; false when the control is gone.
    bool raiseKeyPress(Control& target, int& keyAscii);
    void openPopupMenu(Control& owner, std::vector<MenuEntry> entries, QPointF at);
    // The window closes the open pop-up menu itself (hidden, or the menu's control gone): no
    // pick can reach it any more, and the view takes it off the screen.
    void closePopupMenu();
    void adoptTimer(Timer& timer);
    void releaseTimer(Timer& timer);

    Forms* forms_;
    bool loaded_ = false;
    bool everShown_ = false;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
    std::unique_ptr<FormObserver> view_;
    std::vector<Timer*> timers_;

    QString caption_;
    QString tag_;
    float left_ = 0;
    float top_ = 0;
    float width_ = 4800;
    float height_ = 3600;
    bool visible_ = false;
    WindowState windowState_ = WindowState::Normal;
    bool borderless_ = false;
    bool topmost_ = false;
    bool tooltipLike_ = false;
    bool neverTakesKeys_ = false;
    std::optional<int> alpha_;
    std::optional<QRegion> region_;
    bool keyPreview_ = false;
    OleColor backColor_ = kSystemButtonFace;
    FontSpec font_;
    Picture icon_;

    // Who has the mouse from a press to its release: the pressed control with its handlers
    // (nullptr: the window's own surface), a control's frame that the window system works, or
    // the window itself following the pointer to be moved.
    struct PressCapture {
        Control* target;
        QPointF at;
        bool clickSuppressed;  // the release after a double click raises MouseUp only
    };
    struct FrameCapture {
        Control* target;
    };
    struct MoveCapture {
        QPointF grab;
    };
    std::variant<std::monostate, PressCapture, FrameCapture, MoveCapture> capture_;
    Control* activeControl_ = nullptr;
    int nextCreationOrder_ = 0;
    std::optional<PopupMenu> popupMenu_;
    int menusOpened_ = 0;
};

}  // namespace forms
