#include "platform/window_manager/managed_window.h"

#include <xcb/xcb.h>

#include "platform/window_manager/window_stacking.h"

namespace window_manager {

ManagedWindow::ManagedWindow(QWidget& window) : window_(window) {}

void ManagedWindow::setSize(QSize size) {
    window_.setFixedSize(size);
}

void ManagedWindow::map(MapRequest request, bool ownedForItsArrival) {
    ownedForItsArrival_ = ownedForItsArrival;
    mapped_ = request;
    owner_ = request.owner;
    arrivingWithoutKeys_ = !request.takesKeys;
    arriving_ = true;
    minimisedWithOwner_ = request.minimised;
    mapWindow(window_, request);
    stackedAbove_.reset();
}

void ManagedWindow::stayAbove(bool above, bool beforeMap, quintptr ownerWhileAbove) {
    if (!beforeMap && stackedAbove_ == above) return;
    setNativeStaysOnTop(window_, above);
    if (!beforeMap && stackedAbove_.has_value()) {
        owner_ = ownerWhileAbove;
        setNativeOwner(window_, owner_);
        ownedForItsArrival_ = false;
    }
    stackedAbove_ = above;
}

void ManagedWindow::releaseFromOwner() {
    ownedForItsArrival_ = false;
    owner_ = 0;
    setNativeOwner(window_, 0);
}

void ManagedWindow::minimiseWithOwner() {
    if (!window_.isVisible() || window_.windowState() & Qt::WindowMinimized) return;
    minimisedWithOwner_ = true;
    window_.setWindowState(window_.windowState() | Qt::WindowMinimized);
}

void ManagedWindow::unmap() {
    minimisedWithOwner_ = false;
    window_.hide();
}

void ManagedWindow::restoreWithOwner() {
    if (!std::exchange(minimisedWithOwner_, false) || !window_.isVisible()) return;
    if (!(window_.windowState() & Qt::WindowMinimized)) return;
    if (keptMappedWhileMinimised(window_)) {
        mapAnew();
        return;
    }
    // Mapped again without the keys: a manager that marks such a window has the mark dropped
    // once it has mapped it.
    arrivingWithoutKeys_ = true;
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
}

void ManagedWindow::mapAnew() {
    const std::optional<bool> above = stackedAbove_;
    // The toolkit's hide withdraws the window as ICCCM asks (an unmap, and the synthetic
    // notification to the root a manager needs for a window it holds minimised).
    window_.hide();
    MapRequest request = mapped_;
    request.takesKeys = false;
    request.owner = owner_;
    request.minimised = false;
    map(request, ownedForItsArrival_);
    // The toolkit's map dropped the stacking it does not know of.
    if (above) stayAbove(*above, false, owner_);
}

void ManagedWindow::nativeEvent(const QByteArray& eventType, void* message) {
    if (eventType != "xcb_generic_event_t") return;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) return;
    arriving_ = false;
    if (std::exchange(arrivingWithoutKeys_, false)) dropAttentionMarkOfArrival(window_);
}

}  // namespace window_manager
