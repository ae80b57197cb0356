#pragma once

// Internal to the window manager library: for its own pieces (the tests try it too).

#include <chrono>
#include <string>

namespace window_manager {

// sway, the tiling Wayland compositor, gives the keys to every X window it maps: it reads
// neither the "do not focus on map" the other managers honour (EWMH's _NET_WM_USER_TIME of 0)
// nor a window's input hint. Its own rules (`no_focus`) are the one way to keep a window that
// comes up by itself from taking the keys the player types with. They are told over its
// command socket, in i3's protocol, whose path sway gives the programs it starts (SWAYSOCK).

// The role (WM_WINDOW_ROLE) of our windows while they come up without the keys.
inline constexpr const char* kArrivesWithoutKeysRole = "korvash-arrives-without-keys";

// Runs one command of sway's at the socket `socketPath` and waits up to `limit` for the
// answer: whether sway answered that it succeeded. A socket nobody listens at, a compositor
// that does not answer in time or answers something else: false.
bool runSwayCommand(const std::string& socketPath, const std::string& command,
                    std::chrono::milliseconds limit);

// Under sway, asks it once per process never to focus a window carrying the role above as it
// maps it; the answer is awaited, so the rule holds for the map that follows. Elsewhere nothing.
void keepSwayFromFocusingArrivals();

}  // namespace window_manager
