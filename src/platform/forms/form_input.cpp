// How input reaches the window's handlers: hit testing, mouse capture, clicks, focus and key
// preview, as the original toolkit routes them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <variant>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/forms.h"
#include "platform/forms/input.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"

namespace forms {

namespace {

// Pixel rectangles are half open: the right and bottom edges belong to the neighbour.
bool inside(const QRectF& rect, QPointF at) {
    return at.x() >= rect.left() && at.x() < rect.right() && at.y() >= rect.top() &&
           at.y() < rect.bottom();
}

Control* hitIn(const Container& container, QPointF at) {
    const auto& children = container.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Control* control = *it;
        if (!control->visible() || !control->enabled() || !inside(control->rectInForm(), at)) {
            continue;
        }
        if (auto* box = dynamic_cast<const PictureBox*>(control)) {
            if (Control* inner = hitIn(*box, at)) return inner;
        }
        return control;
    }
    return nullptr;
}

bool isGone(const std::shared_ptr<bool>& alive) {
    return alive && !*alive;
}

void forEachTextBox(const Container& container, const std::function<void(TextBox&)>& act) {
    for (Control* control : container.children()) {
        if (auto* box = dynamic_cast<TextBox*>(control)) act(*box);
        if (const auto* pictures = dynamic_cast<const PictureBox*>(control)) {
            forEachTextBox(*pictures, act);
        }
    }
}

// The box of `form` that kept a composition as the keys left it, while the input method may
// still send its later word of it; none where no box did.
TextBox* boxKeepingComposition(Form& form) {
    TextBox* keeping = nullptr;
    forEachTextBox(form, [&](TextBox& box) {
        if (box.keepsComposition()) keeping = &box;
    });
    return keeping;
}

// The pointer passing over a window, the wheel, the window manager's activation and moves: no
// window they bring up is one the player asked for.
constexpr auto Passing = platform::Scheduler::Origin::Program;

}  // namespace

Control* Form::controlAt(QPointF at) const {
    return hitIn(*this, at);
}

void Form::enter(const std::function<void()>& body) {
    enter(platform::Scheduler::Origin::PlayersAction, body);
}

void Form::enter(platform::Scheduler::Origin origin, const std::function<void()>& body) {
    if (!loaded_) return;
    Forms& owner = *forms_;
    owner.collectUnloaded();
    owner.scheduler().dispatch(
        [&] {
            Forms::HandlerScope scope(owner);
            body();
        },
        origin);
}

void Form::raiseMouse(Control* target, MouseKind kind, QPointF at, int button, int shift) {
    const QPointF origin = target ? target->rectInForm().topLeft() : QPointF(0, 0);
    const float x = float((at.x() - origin.x()) * kTwipsPerPixel);
    const float y = float((at.y() - origin.y()) * kTwipsPerPixel);
    if (!target) {
        switch (kind) {
            case MouseKind::Down:
                return Form_MouseDown(button, shift, x, y);
            case MouseKind::Move:
                return Form_MouseMove(button, shift, x, y);
            case MouseKind::Up:
                return Form_MouseUp(button, shift, x, y);
        }
    }
    switch (kind) {
        case MouseKind::Down:
            return target->onMouseDown.raise(button, shift, x, y);
        case MouseKind::Move:
            return target->onMouseMove.raise(button, shift, x, y);
        case MouseKind::Up:
            return target->onMouseUp.raise(button, shift, x, y);
    }
}

void Form::raiseClick(Control* target) {
    target ? target->onClick.raise() : Form_Click();
}

void Form::raiseDblClick(Control* target) {
    target ? target->onDblClick.raise() : Form_DblClick();
}

bool Form::containsPoint(Control* target, QPointF at) const {
    if (!target) return inside(QRectF(QPointF(0, 0), clientSizeInPixels()), at);
    return target->isShownInForm() && target->enabled() && inside(target->rectInForm(), at);
}

bool Form::windowSystemHasMouse() const {
    return std::holds_alternative<FrameCapture>(capture_) ||
           std::holds_alternative<MoveCapture>(capture_);
}

Control* Form::frameUnder(QPointF at) const {
    Control* control = controlAt(at);
    return control && control->frameAt(at - control->rectInForm().topLeft()) ? control : nullptr;
}

bool Form::startsOnFrame(QPointF at, int button) {
    Control* framed = frameUnder(at);
    if (!framed) return false;
    // The window system works a frame with the left button; no button raises the control's
    // mouse events there.
    if (button == kLeftButton) {
        capture_ = FrameCapture{framed};
        framed->framePress(at - framed->rectInForm().topLeft());
    }
    return true;
}

void Form::mouseDown(QPointF at, int button, int shift) {
    forgetCompletedComposition();
    enter([&] {
        if (windowSystemHasMouse()) return;
        // Another button pressed while one is held goes where the first went.
        const auto* held = std::get_if<PressCapture>(&capture_);
        if (!held && startsOnFrame(at, button)) return;
        Control* target = held ? held->target : controlAt(at);
        capture_ = PressCapture{target, at, false};
        const auto alive = target ? target->aliveFlag() : nullptr;
        if (target && target->isWindowed() && visible_) moveFocusTo(target);
        if (isGone(alive)) return;
        raiseMouse(target, MouseKind::Down, at, button, shift);
        // A handler that hid, disabled or unloaded the control, or moves the window, ended the
        // press.
        if (isGone(alive) || !target || captureHolder() != target) return;
        target->pressAction(at - target->rectInForm().topLeft(), button, shift);
    });
}

void Form::mouseMove(QPointF at, int buttons, int shift) {
    enter(Passing, [&] {
        if (const auto* moving = std::get_if<MoveCapture>(&capture_)) {
            const QPointF delta = at - moving->grab;
            if (!delta.isNull()) {
                move(left_ + float(delta.x()) * kTwipsPerPixel,
                     top_ + float(delta.y()) * kTwipsPerPixel);
            }
            return;
        }
        if (const auto* frame = std::get_if<FrameCapture>(&capture_)) {
            Control* target = frame->target;
            return target->frameDrag(at - target->rectInForm().topLeft());
        }
        const bool pressed = std::holds_alternative<PressCapture>(capture_);
        Control* target = pressed ? std::get<PressCapture>(capture_).target : controlAt(at);
        const auto alive = target ? target->aliveFlag() : nullptr;
        raiseMouse(target, MouseKind::Move, at, buttons, shift);
        if (pressed && target && !isGone(alive) && captureHolder() == target &&
            (buttons & kLeftButton)) {
            target->dragAction(at - target->rectInForm().topLeft());
        }
    });
}

void Form::mouseUp(QPointF at, int button, int shift) {
    enter([&] {
        const auto* held = std::get_if<PressCapture>(&capture_);
        if (!held) {
            if (!std::holds_alternative<std::monostate>(capture_)) return endCapture();
            // A release without a press seen here (pressed elsewhere, or the press's window or
            // control went away meanwhile): no click; over a frame, nothing at all.
            if (!frameUnder(at)) raiseMouse(controlAt(at), MouseKind::Up, at, button, shift);
            return;
        }
        const PressCapture press = *held;
        endCapture();
        Control* target = press.target;
        const auto alive = target ? target->aliveFlag() : nullptr;
        raiseMouse(target, MouseKind::Up, at, button, shift);
        if (target && !isGone(alive))
            target->releaseAction(at - target->rectInForm().topLeft(), button);
        if (isGone(alive) || press.clickSuppressed) return;
        const bool clicks = target ? target->clicksOnRelease(button) : true;
        if (clicks && containsPoint(target, at)) raiseClick(target);
    });
}

void Form::mouseDoubleClick(QPointF at, int button, int shift) {
    forgetCompletedComposition();
    enter([&] {
        if (windowSystemHasMouse()) return;
        // The frame takes a quick second press as another press.
        if (startsOnFrame(at, button)) return;
        Control* target = controlAt(at);
        capture_ = PressCapture{target, at, true};  // the release that follows raises MouseUp only
        const auto alive = target ? target->aliveFlag() : nullptr;
        if (target ? target->doubleClicks(button) : true) raiseDblClick(target);
        if (target && !isGone(alive) && captureHolder() == target) {
            target->doubleClickAction(at - target->rectInForm().topLeft(), button);
        }
    });
}

void Form::mouseWheel(QPointF at, int delta) {
    enter(Passing, [&] {
        // Only what lies under the pointer scrolls; without a control there the wheel does
        // nothing, whatever has the focus.
        if (Control* target = controlAt(at)) target->wheelAction(delta);
    });
}

void Form::keyDown(int keyCode, int shift) {
    forgetCompletedComposition();
    enter([&] {
        int code = keyCode;
        if (keyPreview_ || !activeControl_) {
            Form_KeyDown(code, shift);
            if (code == 0) return;
        }
        Control* target = activeControl_;
        if (!target) return;
        const auto alive = target->aliveFlag();
        target->onKeyDown.raise(code, shift);
        if (!isGone(alive) && code != 0) target->keyDownAction(code, shift);
    });
}

// The KeyPress of a key follows its KeyDown, which forgot the completed composition: a
// composition its KeyDown handler completed (moving the focus on) stays known for the input
// method's late commit of it.
void Form::keyPress(int keyAscii) {
    enter([&] { typeCharacter(keyAscii); });
}

void Form::textByUser(const QString& text) {
    enter([&] {
        // Fitted as a whole: one code point at a time, a letter would lose its accent or an
        // emoji its modifier at the limit.
        const QString taken = activeControl_ ? activeControl_->fittingInput(text) : text;
        for (char32_t code : taken.toUcs4()) {
            if (!loaded_) return;
            typeCharacter(int(code));
        }
    });
}

void Form::typeCharacter(int keyAscii) {
    int code = keyAscii;
    Control* target = activeControl_;
    if (!target) return Form_KeyPress(code);
    if (raiseKeyPress(*target, code) && code != 0) target->keyPressAction(code);
}

bool Form::raiseKeyPress(Control& target, int& keyAscii) {
    const auto alive = target.aliveFlag();
    if (keyPreview_) {
        Form_KeyPress(keyAscii);
        if (isGone(alive)) return false;
        if (keyAscii == 0) return true;
    }
    target.onKeyPress.raise(keyAscii);
    return !isGone(alive);
}

void Form::compositionByUser(const QString& text, int caret) {
    enter([&] {
        if (activeControl_) activeControl_->compositionAction(text, caret);
    });
}

void Form::replacementByUser(int from, int length) {
    enter([&] {
        if (activeControl_) activeControl_->replacementAction(from, length);
    });
}

void Form::compositionCompleted(const QString& shown) {
    forms_->completedComposition_ = shown;
    if (view_) view_->compositionCompleted();
}

void Form::forgetCompletedComposition() {
    // The player's own key or click comes after whatever the input method still had to say of
    // the composition: a bare commit from then on is new, whatever it holds.
    forms_->completedComposition_.clear();
    for (Form* form : forms_->openForms()) {
        forEachTextBox(*form, [](TextBox& box) { box.forgetKeptComposition(); });
    }
}

bool Form::takesInputMethodText(const QString& composition, const QString& commit) {
    // The keys typed before they left a box reach the input method before it is told to drop
    // the composition, and what it makes of them comes after: where the focus went to a control
    // that takes no input method text, a composition is its later word of the completed one,
    // which the box takes in place of what it kept.
    if (!composition.isEmpty() && !dynamic_cast<TextBox*>(activeControl_)) {
        if (TextBox* box = boxKeepingComposition(*this)) {
            forms_->completedComposition_ = composition;
            enter([&] { box->heldCompositionAction(composition); });
            return false;
        }
    }
    // Another composition, or the word that there is none, shows the input method has moved
    // on. A bare commit of the completed text, or of part of it (an input method keeps back
    // what it marks as not to be committed), brings that composition back: at once, as one
    // input method commits what it is told to drop, or later, as another does on its own time.
    // Any other commit is new.
    const QString& completed = forms_->completedComposition_;
    const bool returning = !completed.isEmpty() && composition.isEmpty() && !commit.isEmpty() &&
                           completed.contains(commit);
    if (!returning) forgetCompletedComposition();
    return !returning;
}

void Form::openPopupMenu(Control& owner, std::vector<MenuEntry> entries, QPointF at) {
    popupMenu_ = PopupMenu{++menusOpened_, &owner, std::move(entries), at};
    if (view_) view_->popupMenuOpened();
}

void Form::closePopupMenu() {
    if (!popupMenu_) return;
    popupMenu_.reset();
    if (view_) view_->popupMenuClosed();
}

void Form::menuChosenByUser(int menu, int entry) {
    enter([&] {
        if (!popupMenu_ || popupMenu_->id != menu) return;
        Control* owner = popupMenu_->owner;
        const bool enabled = entry >= 0 && entry < int(popupMenu_->entries.size()) &&
                             popupMenu_->entries[std::size_t(entry)].enabled;
        popupMenu_.reset();
        if (enabled) owner->menuAction(entry);
    });
}

void Form::menuClosedByUser(int menu) {
    if (popupMenu_ && popupMenu_->id == menu) popupMenu_.reset();
}

void Form::keyUp(int keyCode, int shift) {
    enter([&] {
        int code = keyCode;
        if (keyPreview_ || !activeControl_) {
            Form_KeyUp(code, shift);
            if (code == 0) return;
        }
        if (Control* target = activeControl_) target->onKeyUp.raise(code, shift);
    });
}

void Form::activateByUser() {
    enter(Passing, [&] {
        const bool keysBack = std::exchange(forms_->keysOutsideProgram_, false);
        // Back from another program, the player types anew: the input method had its time to
        // bring back what it dropped as the keys left.
        if (keysBack) forgetCompletedComposition();
        activate();
        // Back from another program: the caret shows again where it was.
        if (keysBack) redrawFocusedControl();
    });
}

void Form::keysLeftProgramByUser() {
    enter(Passing, [&] {
        focusedControlAboutToLoseKeys();
        if (forms_->active_ != this || forms_->keysOutsideProgram_) return;
        forms_->keysOutsideProgram_ = true;
        redrawFocusedControl();
    });
}

void Form::closeByUser() {
    enter([&] { unload(); });
}

void Form::windowStateChangedByUser(WindowState state) {
    enter([&] { setWindowState(state); });
}

void Form::movedByUser(QPointF topLeftPixels) {
    // Only a real move: the view's rounding of a fractional position is not one.
    if (std::lround(twipsToPixels(left_)) == std::lround(topLeftPixels.x()) &&
        std::lround(twipsToPixels(top_)) == std::lround(topLeftPixels.y())) {
        return;
    }
    enter(Passing, [&] {
        move(pixelsToTwips(float(topLeftPixels.x())), pixelsToTwips(float(topLeftPixels.y())));
    });
}

void Form::beginMoveByMouse() {
    const auto* held = std::get_if<PressCapture>(&capture_);
    if (!held) return;  // the original's caption hit does nothing without a pressed button
    const QPointF grab = held->at;
    endCapture();
    // The window manager's own move where it takes one; the window follows the pointer here
    // where it does not.
    if (view_ && view_->startSystemMove()) return;
    capture_ = MoveCapture{grab};
}

void Form::forget(Control& control) {
    if (activeControl_ == &control) activeControl_ = nullptr;
    if (popupMenu_ && popupMenu_->owner == &control) closePopupMenu();
    if (captureHolder() == &control) endCapture(CaptureEnd::ControlGone);
}

Control* Form::captureHolder() const {
    if (const auto* press = std::get_if<PressCapture>(&capture_)) return press->target;
    if (const auto* frame = std::get_if<FrameCapture>(&capture_)) return frame->target;
    return nullptr;
}

void Form::endCapture(CaptureEnd how) {
    const auto ended = std::exchange(capture_, std::monostate{});
    const auto* frame = std::get_if<FrameCapture>(&ended);
    // A control being destroyed is not told.
    if (frame && how == CaptureEnd::Release) frame->target->frameRelease();
}

void Form::endCaptureWithin(const Control& control) {
    for (const Control* held = captureHolder(); held;
         held = dynamic_cast<const Control*>(held->container())) {
        if (held == &control) return endCapture();
    }
}

// The focused control, or a picture box holding it, was hidden or disabled: the focus moves on
// to the next control that can take it, as the toolkit moves it.
void Form::focusLeaving(Control& control) {
    Control* focused = activeControl_;
    bool within = false;
    for (const Control* held = focused; held && !within;
         held = dynamic_cast<const Control*>(held->container())) {
        within = held == &control;
    }
    if (!within) return;
    Control* next = nextFocusable(focused);
    moveFocusTo(next);
    if (!next && activeControl_ == focused) {
        activeControl_ = nullptr;
        focused->focusAction(false);
        focused->changed();
        focused->onLostFocus.raise();
    }
}

void Form::moveFocusTo(Control* control) {
    if (control == activeControl_) return;
    Control* previous = activeControl_;
    if (previous) {
        // What the control leaves behind (an input method's composition, committed) is its
        // own, while it still has the keys; its Change may have moved the focus itself.
        const auto alive = control ? control->aliveFlag() : nullptr;
        previous->aboutToLoseKeys();
        if (activeControl_ != previous || isGone(alive)) return;
    }
    activeControl_ = control;
    if (previous) {
        previous->focusAction(false);
        previous->changed();
    }
    if (control) {
        control->focusAction(true);
        control->changed();
    }
    if (previous) previous->onLostFocus.raise();
    if (control && activeControl_ == control) control->onGotFocus.raise();
}

namespace {

// The control of `container` (or of a picture box within it) that can take the focus and comes
// first in the order the window made its controls, counted from just after `after`, wrapping.
void findFocusable(const Container& container, int after, Control*& best, int& bestRank,
                   int count) {
    for (Control* child : container.children()) {
        if (child->canTakeFocus()) {
            const int rank = (child->creationOrder() - after - 1 + count) % count;
            if (!best || rank < bestRank) {
                best = child;
                bestRank = rank;
            }
        }
        if (auto* box = dynamic_cast<const PictureBox*>(child)) {
            findFocusable(*box, after, best, bestRank, count);
        }
    }
}

}  // namespace

Control* Form::nextFocusable(const Control* after) const {
    Control* best = nullptr;
    int rank = 0;
    const int count = std::max(1, nextCreationOrder_);
    findFocusable(*this, after ? after->creationOrder() : -1, best, rank, count);
    return best;
}

void Form::focusFirstControlIfNone() {
    if (!loaded_ || !visible_ || forms_->active_ != this) return;
    if (activeControl_ && activeControl_->canTakeFocus()) return;
    if (Control* first = nextFocusable(nullptr)) moveFocusTo(first);
}

}  // namespace forms
