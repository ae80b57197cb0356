#pragma once

// The window manager library's interface: the forms' views keep the windows their main window
// owns above it by it.

#include <QtGlobal>
#include <vector>

namespace platform {
class Scheduler;
}

namespace window_manager {

// Under i3, restacks those of `owned` (windows `owner` owns on the screen) that the X server
// shows beneath their owner so that they lie just above it, keeping their order among
// themselves, with `arrived` (one of them, or 0) over the others; and does so again, with the
// same windows, whenever i3 restacks the owner's frame or one of theirs, until the next call.
//
// i3 stacks its floating windows only by the keys: it puts one it maps without them beneath all
// the others, its owner too, lifts a window that takes the keys over every other, the windows it
// owns too, and at every later change of its order (another window mapped, unmapped or focused,
// the hall's among them) brings back its own, where the windows that came up without the keys
// lie beneath the table. The request goes to the window that holds each on the screen (the
// manager's frame), which i3 carries out as asked: it is no program's window to i3. The other
// managers keep an owned window above its owner themselves, and hear nothing: under them this
// asks the server only, once, which manager runs.
// The lifts made again run on `scheduler`, which also keeps the lift while the program sleeps.
void liftAboveOwner(platform::Scheduler& scheduler, quintptr owner,
                    const std::vector<quintptr>& owned, quintptr arrived);
// The same windows as the last call lifted again now, without the toolkit's events: while the
// program's one thread sleeps, as i3 frames and restacks a window just shown.
void liftAboveOwnerAgain();

}  // namespace window_manager
