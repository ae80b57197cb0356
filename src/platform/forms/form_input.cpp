// How input reaches the window's handlers: hit testing, mouse capture, clicks, focus and key
// preview, as the original toolkit routes them.
#include <cmath>
#include <utility>
#include <variant>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/forms.h"
#include "platform/forms/input.h"
#include "platform/forms/picture_box.h"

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

}  // namespace

Control* Form::controlAt(QPointF at) const {
    return hitIn(*this, at);
}

void Form::enter(const std::function<void()>& body) {
    if (!loaded_) return;
    Forms& owner = *forms_;
    owner.collectUnloaded();
    owner.scheduler().dispatch([&] {
        Forms::HandlerScope scope(owner);
        body();
    });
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
        target->pressAction(at - target->rectInForm().topLeft(), button);
    });
}

void Form::mouseMove(QPointF at, int buttons, int shift) {
    enter([&] {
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
        const auto* held = std::get_if<PressCapture>(&capture_);
        raiseMouse(held ? held->target : controlAt(at), MouseKind::Move, at, buttons, shift);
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
        if (isGone(alive) || press.clickSuppressed) return;
        const bool clicks = target ? target->clicksOnRelease(button) : true;
        if (clicks && containsPoint(target, at)) raiseClick(target);
    });
}

void Form::mouseDoubleClick(QPointF at, int button, int shift) {
    enter([&] {
        if (windowSystemHasMouse()) return;
        // The frame takes a quick second press as another press.
        if (startsOnFrame(at, button)) return;
        Control* target = controlAt(at);
        capture_ = PressCapture{target, at, true};  // the release that follows raises MouseUp only
        if (target ? target->doubleClicks(button) : true) raiseDblClick(target);
    });
}

void Form::mouseWheel(QPointF at, int delta) {
    enter([&] {
        // Only what lies under the pointer scrolls; without a control there the wheel does
        // nothing, whatever has the focus.
        if (Control* target = controlAt(at)) target->wheelAction(delta);
    });
}

void Form::keyDown(int keyCode, int shift) {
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

void Form::keyPress(int keyAscii) {
    enter([&] {
        int code = keyAscii;
        if (keyPreview_ || !activeControl_) {
            Form_KeyPress(code);
            if (code == 0) return;
        }
        Control* target = activeControl_;
        if (!target) return;
        const auto alive = target->aliveFlag();
        target->onKeyPress.raise(code);
        if (!isGone(alive) && code != 0) target->keyPressAction(code);
    });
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
    enter([&] { activate(); });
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
    enter([&] {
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

void Form::focusLeaving(Control& control) {
    if (activeControl_ != &control) return;
    activeControl_ = nullptr;
    control.onLostFocus.raise();
}

void Form::moveFocusTo(Control* control) {
    if (control == activeControl_) return;
    Control* previous = activeControl_;
    activeControl_ = control;
    if (previous) previous->onLostFocus.raise();
    if (control && activeControl_ == control) control->onGotFocus.raise();
}

}  // namespace forms
