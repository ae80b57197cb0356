#pragma once

// The window manager library's interface: the forms' views keep the windows their main window
// owns above it by it.

#include <QtGlobal>
#include <vector>

namespace window_manager {

// Restacks those of `owned` (windows `owner` owns on the screen) that the X server shows beneath
// their owner so that they lie just above it, keeping their order among themselves, with
// `arrived` (one of them, or 0) over the others.
//
// Most window managers keep an owned window above its owner themselves, and hear nothing: a
// window already above is left where it is. i3 stacks its floating windows only by the keys: it
// puts one it maps without them beneath all the others, its owner too, and lifts a window that
// takes the keys over every other, the windows it owns too. The request goes to the window that
// holds each on the screen (the manager's frame), which i3 carries out as asked: it is no
// program's window to i3.
void liftAboveOwner(quintptr owner, const std::vector<quintptr>& owned, quintptr arrived);

}  // namespace window_manager
