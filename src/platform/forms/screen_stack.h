#pragma once

#include <xcb/xcb.h>

#include <QRect>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/forms/layered_backdrop.h"

namespace forms {

// The top-level windows of one X screen as the server stacks them: the root's children, kept
// from the root's structure notifications (SubstructureNotify on the root, on the toolkit's own
// connection, whose events a native event filter hands to `handle`) rather than asked for at
// every use, which takes a question to the server for each window of every program on the
// screen.
//
// Windows created, destroyed, mapped, unmapped and circulated are followed as they are told.
// A move, resize or restack is not: Qt's connection drops a configure notification when a later
// one of the same event window (here the root, for all its children) is already queued, so one
// window's notification may hide another's. Such a change, a reparenting or a gravity move makes
// the geometry and order unknown, and they are asked again, once, at the next use.
class ScreenStack {
  public:
    // `changed` hears of each change, with the part of the screen it touched (everything, where
    // that is unknown).
    ScreenStack(xcb_connection_t* connection, std::uint32_t root,
                std::function<void(const QRegion&)> changed);
    ScreenStack(const ScreenStack&) = delete;
    ScreenStack& operator=(const ScreenStack&) = delete;

    void handle(const xcb_generic_event_t& event);

    // The top-level windows the X server shows (mapped, viewable), bottom to top, with those of
    // `ours` marked by their index there: each of ours at the place of the window that holds it
    // among the root's children (the manager's frame, or the window itself without a manager).
    std::vector<StackedWindow> stackOf(const std::vector<const QWidget*>& ours);

    // The server's answers waited for so far, each a round trip.
    std::uint64_t answersWaited() const { return answers_; }
    // Whether the stacking is kept from the events (the default) or asked again at every use,
    // as it was before the events were followed: a benchmark compares the two.
    void setFollowingEvents(bool follow) { following_ = follow; }

  private:
    struct Child {
        std::uint32_t window = 0;
        QRect frame;
        bool viewable = false;
        std::optional<bool> draws;  // false for an input-only window; unknown until asked
    };

    void askChildren();
    void askClasses();
    // Each of `windows` (ours; 0 for none) mapped to the root's child that holds it.
    std::unordered_map<std::uint32_t, std::uint32_t> holdersOf(
        const std::vector<std::uint32_t>& windows);
    std::vector<Child>::iterator find(std::uint32_t window);
    void unknown();

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::function<void(const QRegion&)> changed_;
    std::vector<Child> children_;  // bottom to top
    bool known_ = false;
    bool following_ = true;
    // Our windows' holders, as last found by climbing the tree: kept until a window is
    // reparented or destroyed.
    std::unordered_map<std::uint32_t, std::uint32_t> holders_;
    std::uint64_t answers_ = 0;
};

}  // namespace forms
