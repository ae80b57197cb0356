#include "platform/window_manager/managed_window.h"

#include "platform/window_manager/manager_ways.h"
#include "platform/window_manager/window_states.h"

namespace window_manager {

ManagedWindow::ManagedWindow(QWidget& window, platform::Scheduler& scheduler)
    : window_(window),
      placement_(window, scheduler),
      stacking_(StackingRequests::of(window), scheduler),
      arrival_(window),
      minimise_(window, scheduler, placement_, arrival_),
      activation_(window) {}

bool ManagedWindow::managerMayMapWithoutTheKeysAsked() {
    return toolkitManagerWays().mayMapWithoutTheKeysAsked();
}

void ManagedWindow::askFullScreen() {
    setWindowManagerStates(window_, {"_NET_WM_STATE_FULLSCREEN"}, true);
}

bool ManagedWindow::heldFullScreen() const {
    return windowManagerHolds(window_, "_NET_WM_STATE_FULLSCREEN");
}

void ManagedWindow::setSize(QSize size) {
    if (window_.isVisible() && window_.size() != size) {
        // The same size asked again: the manager changed the window's (i3 as it ends the
        // full-screen state), and places it anew as it takes the size back.
        placement_.resized(sizeAsked_ == size);
    }
    sizeAsked_ = size;
    window_.setFixedSize(size);
}

void ManagedWindow::map(MapRequest request, bool ownedForItsArrival) {
    mapped_ = request;
    stacking_.mapped(request.owner, ownedForItsArrival);
    arrival_.mapped(request.takesKeys);
    minimise_.mapped(request.minimised);
    placement_.managerPlaces();
    mapWindow(window_, request);
    stacking_.stackingForgotten();
}

void ManagedWindow::unmap() {
    minimise_.unmapped();
    placement_.managerPlaces();
    window_.hide();
}

void ManagedWindow::restoreWithOwner() {
    if (minimise_.restoreWithOwner()) mapAnew();
}

void ManagedWindow::mapAnew() {
    const std::optional<bool> above = stacking_.stackedAbove();
    // The toolkit's hide withdraws the window as ICCCM asks (an unmap, and the synthetic
    // notification to the root a manager needs for a window it holds minimised).
    window_.hide();
    MapRequest request = mapped_;
    request.takesKeys = false;
    request.owner = stacking_.owner();
    request.minimised = false;
    map(request, stacking_.ownedForItsArrival());
    // The toolkit's map dropped the stacking it does not know of.
    if (above) stacking_.stayAbove(*above, false, stacking_.owner());
}

bool ManagedWindow::nativeEvent(const QByteArray& eventType, void* message) {
    if (eventType != "xcb_generic_event_t") return false;
    if (activation_.answeredBy(message)) return false;
    if (minimise_.broughtBackBy(message)) return false;
    return arrival_.endedBy(message);
}

}  // namespace window_manager
