/*
 * Runs a window's lifecycle and properties: showing, hiding, activating and unloading, plus
 * setters that store a value and then notify the attached view through changed(). Which window is
 * active is kept in the shared Forms::active_ pointer, and activation hands it from one window to
 * the next. Several handler calls are followed by a fresh look at loaded_, visible_ or active_,
 * because a handler may unload, hide or activate a window in the meantime. Geometry changes raise
 * Form_Resize only on a loaded, visible window whose size actually changed.
 */
#include "platform/forms/form.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/control.h"
#include "platform/forms/forms.h"
#include "platform/forms/timer.h"
#include "platform/runtime/failure.h"

namespace forms {

using platform::RuntimeFailure;

Form::Form(Forms& forms) : forms_(&forms) {}

// view_ is declared before most other members, so it would otherwise be destroyed after them;
// resetting it first makes the view go while every member still exists.
Form::~Form() {
    view_.reset();
}

QSizeF Form::clientSizeInPixels() const {
    return {twipsToPixels(width_), twipsToPixels(height_)};
}

void Form::changed() {
    if (view_) view_->formChanged();
}

void Form::show() {
    // Showing an unloaded window does nothing; nothing here loads it.
    if (!loaded_) return;
    // Asked before the view maps the window, which asks the same.
    const bool takesKeys = takesKeysWhenShown();
    const bool wasVisible = visible_;
    visible_ = true;
    changed();
    // This runs only on the hidden-to-visible step, so repeated show() calls do not repeat it.
    if (!wasVisible) Control::viewChangedBelow(*this, true);
    // Form_Resize runs once on the first show; after that, only size or state changes raise it.
    if (!everShown_) {
        everShown_ = true;
        Form_Resize();
    }
    if (takesKeys) activate();
}

bool Form::takesKeysWhenShown() const {
    if (neverTakesKeys()) return false;
    const Form* active = forms_->active_;
    // With no active window, or with this one active, the result is true; with another window
    // active it is true only while the scheduler is answering the player's action.
    return !active || active == this || forms_->scheduler().answersPlayersAction();
}

void Form::hide() {
    if (!visible_) return;
    if (holdsKeys()) {
        focusedControlAboutToLoseKeys();
        if (!visible_) return;  // hidden by the focused control's Change
    }
    visible_ = false;
    endCapture();  // a window dragged by its body stops following the pointer too
    closePopupMenu();
    changed();
    Control::viewChangedBelow(*this, false);
    // Form_Deactivate runs after active_ is cleared, and only for the window that was active.
    if (forms_->active_ == this) {
        forms_->active_ = nullptr;
        Form_Deactivate();
    }
}

bool Form::holdsKeys() const {
    // While keysOutsideProgram_ is set, the active window keeps that role without the keys.
    return loaded_ && forms_->active_ == this && !forms_->keysOutsideProgram_;
}

void Form::activate() {
    if (!loaded_ || neverTakesKeys() || forms_->active_ == this) return;
    Form* previous = forms_->active_;
    // The previous window's handlers run first (its focused control's Change, Form_Deactivate):
    // they may activate a window themselves, or unload this one, which then never becomes the
    // active one. The activation goes on while this window is loaded and the handlers left the
    // active window as it was before them.
    const auto activationGoesOn = [&](const Form* activeBefore) {
        return loaded_ && forms_->active_ == activeBefore;
    };
    if (previous) {
        previous->focusedControlAboutToLoseKeys();
        if (!activationGoesOn(previous)) return;
    }
    forms_->active_ = this;
    if (previous) {
        // The redraw comes after active_ has moved, so the previous window no longer holds the
        // keys and its caret disappears.
        previous->redrawFocusedControl();
        previous->Form_Deactivate();
        if (!activationGoesOn(this)) return;
    }
    Form_Activate();
    focusFirstControlIfNone();
    // The caret shows again where the focus already was.
    redrawFocusedControl();
}

void Form::focusedControlAboutToLoseKeys() {
    if (Control* focused = activeControl_) focused->aboutToLoseKeys();
}

void Form::redrawFocusedControl() {
    if (activeControl_) activeControl_->changed();
}

bool Form::unload() {
    if (!loaded_) return true;
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
    if (!loaded_) return true;  // a handler unloaded it already
    loaded_ = false;
    // Resetting life_ expires every weak_ptr handed out by lifetime().
    life_.reset();
    // The timers stop but stay in timers_.
    for (Timer* timer : timers_) timer->stop();
    const bool wasVisible = visible_;
    visible_ = false;
    if (wasVisible) Control::viewChangedBelow(*this, false);
    endCapture();
    activeControl_ = nullptr;
    popupMenu_.reset();
    changed();
    forms_->retire(*this);
    return true;
}

void Form::setCaption(const QString& text) {
    caption_ = text;
    changed();
}

void Form::resizeIfShown(bool sizeChanged) {
    if (sizeChanged && loaded_ && visible_) Form_Resize();
}

void Form::setLeft(float twips) {
    move(twips);
}
void Form::setTop(float twips) {
    move(left_, twips);
}
void Form::setWidth(float twips) {
    move(left_, top_, twips);
}
void Form::setHeight(float twips) {
    move(left_, top_, width_, twips);
}

void Form::move(float left, std::optional<float> top, std::optional<float> width,
                std::optional<float> height) {
    // Zero sizes are accepted; only negative ones fail.
    if ((width && *width < 0) || (height && *height < 0)) {
        platform::fail(RuntimeFailure::Kind::InvalidArgument, "Invalid property value");
    }
    // Example: setLeft(100) passes no width or height, so sizeChanged is false and no Form_Resize
    // runs. setWidth(4800) on a 4800-twip window is likewise no change.
    const bool sizeChanged = (width && *width != width_) || (height && *height != height_);
    left_ = left;
    if (top) top_ = *top;
    if (width) width_ = *width;
    if (height) height_ = *height;
    changed();
    resizeIfShown(sizeChanged);
}

void Form::setWindowState(WindowState state) {
    if (state == windowState_) return;
    windowState_ = state;
    changed();
    // Unlike move(), this raises Form_Resize even while the window is hidden.
    if (loaded_) Form_Resize();
}

void Form::setBorderless(bool value) {
    borderless_ = value;
    changed();
}

void Form::setTopmost(bool value) {
    topmost_ = value;
    changed();
}

void Form::setTooltipLike(bool value) {
    tooltipLike_ = value;
    changed();
}

void Form::setNeverTakesKeys(bool value) {
    neverTakesKeys_ = value;
    changed();
}

bool Form::setAlpha(int alpha) {
    // For example, 256 returns false and leaves alpha_ unchanged.
    if (alpha < 0 || alpha > 255) return false;
    alpha_ = alpha;
    changed();
    return true;
}

void Form::clearAlpha() {
    alpha_.reset();
    changed();
}

void Form::setRegion(std::optional<QRegion> region) {
    region_ = std::move(region);
    changed();
}

void Form::setBackColor(OleColor color) {
    if (!isValidColor(color)) {
        platform::fail(RuntimeFailure::Kind::InvalidArgument, "Invalid property value");
    }
    backColor_ = color;
    surfaceChanged();
}

void Form::setFontSize(float points) {
    // Written as !(points > 0) so that NaN is rejected as well as zero and negatives.
    if (!(points > 0))
        platform::fail(RuntimeFailure::Kind::InvalidArgument, "Invalid property value");
    font_.size = points;
}

void Form::setIcon(Picture icon) {
    icon_ = std::move(icon);
    changed();
}

void Form::setFocus() {
    activate();
    changed();
}

void Form::zOrder(int position) {
    // Any position other than 0, or having no view, does nothing.
    if (position == 0 && view_) view_->windowRaised();
}

void Form::setView(std::unique_ptr<FormObserver> view) {
    view_ = std::move(view);
}

// Once the view is detached, changed() no longer notifies anything.
std::unique_ptr<FormObserver> Form::detachView() {
    return std::move(view_);
}

void Form::adoptTimer(Timer& timer) {
    timers_.push_back(&timer);
}

void Form::releaseTimer(Timer& timer) {
    // The erase-remove drops every entry for this timer; a timer that is not present leaves the
    // list unchanged.
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
}

}  // namespace forms
