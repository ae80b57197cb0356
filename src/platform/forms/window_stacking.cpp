#include "platform/forms/window_stacking.h"

#include "platform/forms/window_states.h"
#include "platform/forms/x11_connection.h"

namespace forms {

bool nativeStackingAvailable() {
    return toolkitXConnection() != nullptr;
}

void setNativeStaysOnTop(QWidget& window, bool above) {
    // _NET_WM_STATE_STAYS_ON_TOP is the older name some window managers still read; the toolkit
    // sets both as well.
    setWindowManagerStates(window, {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STAYS_ON_TOP"}, above);
}

}  // namespace forms
