/*
 * ask() marks the restore pending and asks the server's time; answeredBy() then takes the first X
 * event carrying that time and asks for the activation with it.
 */
#include "platform/window_manager/activation_once_restored.h"

#include "platform/window_manager/window_activation.h"

namespace window_manager {

ActivationOnceRestored::ActivationOnceRestored(QWidget& window) : window_(window) {}

void ActivationOnceRestored::ask() {
    pending_ = true;
    askServerTime(window_);
}

bool ActivationOnceRestored::answeredBy(const void* xcbEvent) {
    if (!pending_) return false;
    const auto time = serverTimeOf(window_, xcbEvent);
    // Events that bring no time leave the request pending.
    if (!time) return false;
    pending_ = false;
    // Minimised or hidden again meanwhile, it stays so.
    if (window_.isVisible() && !(window_.windowState() & Qt::WindowMinimized)) {
        askActivation(window_, *time);
    }
    return true;
}

}  // namespace window_manager
