/*
 * Follows one window from its map until a MapNotify ends the arrival, then drops the attention
 * mark if the window was mapped without the keys.
 */
#include "platform/window_manager/window_arrival.h"

#include <xcb/xcb.h>

#include <utility>

#include "platform/window_manager/window_activation.h"

namespace window_manager {

WindowArrival::WindowArrival(QWidget& window) : window_(window) {}

void WindowArrival::mapped(bool takesKeys) {
    arrivingWithoutKeys_ = !takesKeys;
    arriving_ = true;
}

void WindowArrival::mappedAgainWithoutKeys() {
    arrivingWithoutKeys_ = true;
}

bool WindowArrival::endedBy(const void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The mask clears the bit X sets on sent events, so a sent MapNotify also ends the arrival.
    if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) return false;
    arriving_ = false;
    if (std::exchange(arrivingWithoutKeys_, false)) dropAttentionMarkOfArrival(window_);
    return true;
}

}  // namespace window_manager
