#pragma once

#include <string>

namespace support {

// Xfce's panel as its first start makes it when the person picks the one-panel layout: one panel
// along the top or the bottom edge of the primary monitor, `size` pixels, with the applications
// menu, the window buttons, the clock and the actions. Written to its settings beforehand
// (xfconf's xfce4-panel.xml), it starts without asking.
std::string XfcePanelSettings(bool top, int size);

}  // namespace support
