/*
 * Ties a control to its container and window. Construction adopts it into the container and
 * announces it to the form's view, and destruction undoes both. Each setter stores the value and
 * reports it through changed(). Hiding or disabling also ends mouse capture and moves the focus
 * off the control. A change of being in view travels down through the controls held, and shared
 * alive flags guard against handlers that destroy controls meanwhile.
 */
#include "platform/forms/control.h"

#include "platform/forms/container.h"
#include "platform/forms/form.h"
#include "platform/runtime/failure.h"

namespace forms {

using platform::RuntimeFailure;

Control::Control(Container& container, QString name, Windowed windowed)
    : windowed_(windowed == Windowed::Yes),
      container_(&container),
      form_(&container.form()),
      name_(std::move(name)),
      creationOrder_(form_->nextCreationOrder_++) {
    // The container places the child in a layer by windowed_, which is already set above; the
    // derived part is not built yet.
    container.adopt(*this);
    if (FormObserver* view = form_->view()) view->controlAdded(*this);
}

Control::~Control() {
    *alive_ = false;
    form_->forget(*this);
    // This is null when the container went first and called containerGone.
    if (container_) container_->release(*this);
    if (FormObserver* view = form_->view()) view->controlRemoved(*this);
}

void Control::changed() {
    if (FormObserver* view = form_->view()) view->controlChanged(*this);
}

void Control::setLeft(float value) {
    left_ = value;
    changed();
}

void Control::setTop(float value) {
    top_ = value;
    changed();
}

void Control::setWidth(float value) {
    if (value < 0) platform::fail(RuntimeFailure::Kind::InvalidArgument, "Invalid property value");
    width_ = value;
    changed();
    sizeChanged();
}

void Control::setHeight(float value) {
    if (value < 0) platform::fail(RuntimeFailure::Kind::InvalidArgument, "Invalid property value");
    height_ = value;
    changed();
    sizeChanged();
}

void Control::move(float left, std::optional<float> top, std::optional<float> width,
                   std::optional<float> height) {
    // move(10) sets only left and skips sizeChanged; move(10, 20, 30) sets width too and calls
    // sizeChanged once.
    if ((width && *width < 0) || (height && *height < 0)) {
        platform::fail(RuntimeFailure::Kind::InvalidArgument, "Invalid property value");
    }
    left_ = left;
    if (top) top_ = *top;
    if (width) width_ = *width;
    if (height) height_ = *height;
    changed();
    if (width || height) sizeChanged();
}

void Control::setVisible(bool value) {
    if (visible_ == value) return;
    // This is taken before the flag changes. Hiding a control inside a hidden picture box leaves
    // it out of view either way, so no viewChanged runs.
    const bool wasInView = isInView();
    visible_ = value;
    if (!value) {
        form_->endCaptureWithin(*this);
        form_->focusLeaving(*this);
    }
    changed();
    if (isInView() != wasInView) viewChanged(!wasInView);
}

void Control::viewChanged(bool inView) {
    shownChanged(inView);
    if (const auto* held = dynamic_cast<const Container*>(this)) viewChangedBelow(*held, inView);
}

void Control::viewChangedBelow(const Container& container, bool inView) {
    // Hidden children were out of view and stay so. A handler may unload members of an array:
    // each child is reached only while it still exists.
    std::vector<std::pair<Control*, std::shared_ptr<bool>>> shown;
    for (Control* child : container.children()) {
        // The flag is copied along with the pointer, so it can still be read after the child is
        // destroyed.
        if (child->visible_) shown.emplace_back(child, child->alive_);
    }
    for (const auto& [child, alive] : shown) {
        if (*alive) child->viewChanged(inView);
    }
}

void Control::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!value) {
        form_->endCaptureWithin(*this);
        form_->focusLeaving(*this);
    }
    changed();
}

void Control::zOrder(int position) {
    if (!container_) return;
    // Any position other than 0 sends the control to the back.
    if (position == 0) {
        container_->bringToFront(*this);
    } else {
        container_->sendToBack(*this);
    }
    if (FormObserver* view = form_->view()) view->orderChanged(*container_);
}

void Control::setMousePointer(int kind) {
    mousePointer_ = kind;
    changed();
}

void Control::setMouseIcon(Picture icon) {
    mouseIcon_ = std::move(icon);
    changed();
}

void Control::setToolTipText(const QString& text) {
    toolTipText_ = text;
    changed();
}

void Control::setFocus() {
    if (!isWindowed() || !enabled_ || !isShownInForm() || !form_->visible()) {
        platform::fail(RuntimeFailure::Kind::InvalidArgument, "Invalid procedure call");
    }
    form_->moveFocusTo(this);
}

bool Control::canTakeFocus() const {
    if (!windowed_ || !form_->visible() || !isShownInForm()) return false;
    // The walk climbs through picture boxes and ends at the window, which is no Control, so the
    // cast yields null.
    for (const Control* held = this; held; held = dynamic_cast<const Control*>(held->container_)) {
        if (!held->enabled_) return false;
    }
    return true;
}

void Control::openPopupMenu(std::vector<MenuEntry> entries, QPointF at) {
    // The point is moved from the control's pixels to the window's.
    form_->openPopupMenu(*this, std::move(entries), at + rectInForm().topLeft());
}

bool Control::hasFocus() const {
    return form_->activeControl() == this;
}

QRectF Control::rectInContainer() const {
    if (!container_) return {};
    return QRectF(container_->toPixels(left_), container_->toPixels(top_),
                  container_->toPixels(width_), container_->toPixels(height_));
}

QRectF Control::rectInForm() const {
    if (!container_) return {};
    return rectInContainer().translated(container_->originInForm());
}

bool Control::isShownInForm() const {
    if (!visible_ || !container_) return false;
    if (auto* parent = dynamic_cast<const Control*>(container_)) return parent->isShownInForm();
    return true;
}

bool Control::isInView() const {
    return isShownInForm() && form_->visible();
}

// Visible, name, index and container stay the new member's own.
void Control::copyPropertiesFrom(const Control& source) {
    left_ = source.left_;
    top_ = source.top_;
    width_ = source.width_;
    height_ = source.height_;
    enabled_ = source.enabled_;
    mousePointer_ = source.mousePointer_;
    mouseIcon_ = source.mouseIcon_;
    toolTipText_ = source.toolTipText_;
    tag_ = source.tag_;
    changed();
}

}  // namespace forms
