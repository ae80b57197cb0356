#pragma once

// The window manager library's interface: the forms' see-through windows read the stacking by it.

#include <xcb/xcb.h>

#include <QRect>
#include <QRegion>
#include <QSocketNotifier>
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/window_manager/stacked_window.h"

namespace window_manager {

// The top-level windows of one X screen as the server stacks them: the root's children, kept
// from the root's structure notifications rather than asked for at every use, which takes a
// question to the server for each window of every program on the screen.
//
// The notifications come on a connection of our own, read through the event loop: on the
// toolkit's connection Qt would take every move of any program's window for a change of the root
// (and read the screens again), and it drops a configure notification when a later one of the
// same event window is queued, so one window's move could hide another's. On our own connection
// each change is followed exactly: creation, destruction, mapping, circulation, and a configure's
// place, size and new sibling. Only a window reparented to the root (a manager letting a window
// go) makes the order unknown, asked again at the next use.
//
// Nothing is followed until `follow(true)`: only see-through windows need the stacking, and
// following the desktop costs a wake-up at every move of every window on it. A connection that
// cannot be opened, or that the server closes, is opened again at a later `follow(true)`, at
// most once a second; until then the stacking is asked at every use.
class ScreenStack {
  public:
    // `changed` hears of each change while followed: the part of the screen it touched
    // (everything, where that is unknown) and the lowest place in the stack (bottom to top,
    // among the root's children) that was or is the changed window's; windows held at or above
    // it, other than the changed one, may show something new beneath them.
    using Changed = std::function<void(const QRegion& area, std::size_t lowest)>;
    // Opens the connection the screen is followed on (the caller's to check for an error);
    // by default one to the display the toolkit opened.
    using Connect = std::function<xcb_connection_t*()>;
    ScreenStack(std::uint32_t root, Changed changed, Connect connect = {});
    ~ScreenStack();
    ScreenStack(const ScreenStack&) = delete;
    ScreenStack& operator=(const ScreenStack&) = delete;

    // Starts or stops following the screen's windows. Stopped, the stacking is asked again
    // when next used.
    void follow(bool follow);
    // Whether the screen's windows are followed from the server's events now.
    bool following() const { return following_; }

    // The top-level windows the X server shows (mapped, viewable), bottom to top, with those of
    // `ours` marked by their index there: each of ours at the place of the window that holds it
    // among the root's children (the manager's frame, or the window itself without a manager).
    std::vector<StackedWindow> stackOf(const std::vector<const QWidget*>& ours);

    // The place among the root's children of the window holding `widget`, as last found; none
    // while that is not known without asking the server.
    std::optional<std::size_t> placeOf(const QWidget& widget) const;

    // The server's answers waited for so far, each a round trip.
    std::uint64_t answersWaited() const { return answers_; }
    // Whether the stacking is kept from the events while followed (the default) or asked
    // again at every use: a benchmark compares the two.
    void setKeepingFromEvents(bool keep) { keepingFromEvents_ = keep; }

  private:
    struct Child {
        std::uint32_t window = 0;
        QRect frame;
        bool viewable = false;
        std::optional<bool> draws;  // false for an input-only window; unknown until asked
    };
    using Children = std::vector<Child>;  // bottom to top

    void handle(const xcb_generic_event_t& event);
    void readEvents();
    // Events read while waiting for an answer lie in xcb's queue, where the socket's notifier
    // no longer sees them: taken from there and read once control is back in the event loop.
    void readQueuedEventsLater();
    xcb_connection_t* connection() const;
    bool connect();
    void disconnect();
    // The root's children now; `listedAt` takes the sequence number of the listing's request.
    Children askChildren(xcb_connection_t* server, std::uint32_t* listedAt);
    void askClasses();
    // Whether the child draws anything, asked of the server the first time.
    bool askWhetherDraws(Child& child);
    // Each of `windows` (ours; 0 for none) mapped to the one of `children` that holds it.
    std::unordered_map<std::uint32_t, std::uint32_t> holdersOf(
        const std::vector<std::uint32_t>& windows, const Children& children);
    // What is known of our windows' holders that `window`, reparented or destroyed, changes.
    void forgetHoldersOf(std::uint32_t window);
    Children::iterator find(std::uint32_t window);
    std::size_t indexOf(Children::iterator child) const;
    void tell(const QRegion& area, std::size_t lowest) const;
    // Neither the stacking nor our windows' holders are known: asked again at the next use.
    void forgetStacking();
    // The stacking changed in a way the events do not tell: forgotten, and every see-through
    // window draws again.
    void stackingChangedUnseen();

    std::uint32_t root_;
    Changed changed_;
    Connect connect_;
    xcb_connection_t* own_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Events taken from xcb's queue, not yet read.
    std::vector<std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>> queued_;
    bool following_ = false;
    // When the connection was last opened, or tried.
    std::optional<std::chrono::steady_clock::time_point> lastConnecting_;
    Children children_;
    bool known_ = false;
    // The sequence number of the request the children were listed by: an event the server sent
    // before it is already in the listing.
    std::uint32_t listedAt_ = 0;
    bool keepingFromEvents_ = true;
    // Our windows' holders, as last found by climbing the tree: each kept until it or our window
    // is reparented or destroyed.
    std::unordered_map<std::uint32_t, std::uint32_t> holders_;
    std::uint64_t answers_ = 0;
};

}  // namespace window_manager
