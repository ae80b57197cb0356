#pragma once

#include <QWidget>
#include <vector>

#include "platform/forms/layered_backdrop.h"

namespace forms {

// The top-level windows the X server shows (mapped, viewable), bottom to top, with those of
// `ours` marked by their index there: each of ours at the place of the window that holds it
// among the root's children (the manager's frame, or the window itself without a manager).
// Empty off X11.
std::vector<StackedWindow> stackOnScreen(const std::vector<const QWidget*>& ours);

}  // namespace forms
