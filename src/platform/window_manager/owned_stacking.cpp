#include "platform/window_manager/owned_stacking.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/scheduler.h"
#include "platform/window_manager/manager_ways.h"
#include "platform/xcb/reply.h"
#include "platform/xcb/toolkit_connection.h"
#include "platform/xcb/toolkit_screen.h"
#include "platform/xcb/window_tree.h"

namespace window_manager {

using platform::xcb::ConnectionAnswers;
using platform::xcb::holderChainsOf;
using platform::xcb::replyTo;
using platform::xcb::toolkitXConnection;

namespace {

// The children of the root of the toolkit's screen, bottom to top; empty without an answer.
std::vector<xcb_window_t> screenStackOf(xcb_connection_t* connection) {
    const xcb_screen_t* screen = platform::xcb::toolkitScreen(connection);
    if (!screen) return {};
    const auto tree =
        replyTo(connection, xcb_query_tree(connection, screen->root), xcb_query_tree_reply);
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// Hears i3 restack the frames it watches (the configure and circulate notifications the
// toolkit's connection receives for them, which the toolkit, knowing no such window, lets be).
class RestackWatch final : public QAbstractNativeEventFilter {
  public:
    explicit RestackWatch(std::function<void()> restacked) : restacked_(std::move(restacked)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool watches(xcb_window_t frame) const { return frames_.count(frame) > 0; }
    void watch(xcb_connection_t* connection, xcb_window_t frame) {
        if (!frames_.try_emplace(frame).second) return;
        // Added to what the connection hears there: the window beneath a frame may be one of the
        // program's own, hidden, whose keys, clicks and paints the toolkit must go on hearing.
        platform::xcb::selectMoreOf(connection, frame, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configured = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (configured->event == configured->window && restackedBy(*configured)) {
                restacked_();
            }
        } else if (type == XCB_CIRCULATE_NOTIFY) {
            const auto* circulated = reinterpret_cast<const xcb_circulate_notify_event_t*>(event);
            if (circulated->event == circulated->window && watches(circulated->window)) {
                restacked_();
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            frames_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        }
        return false;
    }

  private:
    // What a frame's last configure notification told.
    struct Seen {
        std::optional<xcb_window_t> below;
        QRect place;
    };

    // Whether the notification may tell a change of the order: not when the frame only moved
    // or changed its size over the same sibling (every step of a drag), which leaves the order
    // as it was and would have the lift ask the server for the whole stack each time. The
    // same place over the same sibling is taken for a restack: i3 restacks its frames in
    // place as it brings its order back, as the sibling beneath may have moved.
    bool restackedBy(const xcb_configure_notify_event_t& configured) {
        const auto frame = frames_.find(configured.window);
        if (frame == frames_.end()) return false;
        const QRect place(configured.x, configured.y, configured.width, configured.height);
        Seen& seen = frame->second;
        const bool movedOnly = seen.below == configured.above_sibling && seen.place != place;
        seen = {configured.above_sibling, place};
        return !movedOnly;
    }

    std::function<void()> restacked_;
    std::map<xcb_window_t, Seen> frames_;
};

// The last lift, made again whenever i3 restacks a frame it concerns.
struct Lifting {
    quintptr owner = 0;
    std::vector<quintptr> owned;
    bool liftQueued = false;
    std::unique_ptr<RestackWatch> watch;
    // The program's, which the lifts again run on.
    platform::Scheduler* scheduler = nullptr;
};

Lifting& liftingOf(xcb_connection_t* connection) {
    static ConnectionAnswers<Lifting> answers;
    return answers.of(connection);
}

void lift(xcb_connection_t* connection, Lifting& lifting, quintptr arrived);

// i3 restacked a frame of the last lift: lifted again once the event under way is handled.
void liftAgainSoon() {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return;
    Lifting& lifting = liftingOf(connection);
    if (!lifting.scheduler || std::exchange(lifting.liftQueued, true)) return;
    lifting.scheduler->post([] {
        xcb_connection_t* now = toolkitXConnection();
        if (!now) return;
        Lifting& again = liftingOf(now);
        again.liftQueued = false;
        lift(now, again, 0);
    });
}

void lift(xcb_connection_t* connection, Lifting& lifting, quintptr arrived) {
    if (lifting.owner == 0 || lifting.owned.empty()) return;
    // The owner first, then the owned windows, each by the root's child that holds it.
    std::vector<xcb_window_t> windows{xcb_window_t(lifting.owner)};
    for (const quintptr window : lifting.owned) windows.push_back(xcb_window_t(window));
    const auto chains = holderChainsOf(connection, windows).chains;
    // Each framed window's frame is watched: i3 restacks the frames as it brings its own order
    // back. A window without a frame is not one i3 shows (withdrawn meanwhile).
    if (!lifting.watch) lifting.watch = std::make_unique<RestackWatch>(liftAgainSoon);
    const auto framed = [](const std::vector<xcb_window_t>& chain) { return chain.size() > 1; };
    for (const auto& chain : chains) {
        if (framed(chain)) lifting.watch->watch(connection, chain.back());
    }
    if (!framed(chains.front())) return;
    const xcb_window_t ownerHolder = chains.front().back();
    const std::vector<xcb_window_t> stack = screenStackOf(connection);
    // A window's place on the screen, bottom up (past the top for one not found).
    const auto placeOf = [&](xcb_window_t holder) {
        return std::distance(stack.begin(), std::find(stack.begin(), stack.end(), holder));
    };
    const auto ownerPlace = placeOf(ownerHolder);
    if (ownerPlace == std::ssize(stack)) return;
    // i3 keeps a floating window's frame just above one of its container's, and restacks the
    // pair by that one: the frame above hears only that it moved, over the same sibling, as the
    // table laid out anew floats over its windows. The window beneath each frame is watched too.
    for (const auto& chain : chains) {
        if (!framed(chain)) continue;
        const auto place = placeOf(chain.back());
        if (place > 0 && place < std::ssize(stack)) {
            lifting.watch->watch(connection, stack[std::size_t(place - 1)]);
        }
    }

    // Those beneath the owner, in their order on the screen; the one that arrived apart.
    std::vector<xcb_window_t> beneath;
    xcb_window_t arrivedHolder = XCB_WINDOW_NONE;
    // The highest of the others that already lie above the owner.
    xcb_window_t highestAbove = XCB_WINDOW_NONE;
    for (std::size_t i = 0; i < lifting.owned.size(); ++i) {
        const auto& chain = chains[i + 1];
        if (!framed(chain)) continue;
        const xcb_window_t holder = chain.back();
        if (lifting.owned[i] == arrived) {
            arrivedHolder = holder;
        } else if (placeOf(holder) < ownerPlace) {
            beneath.push_back(holder);
        } else if (highestAbove == XCB_WINDOW_NONE || placeOf(holder) > placeOf(highestAbove)) {
            highestAbove = holder;
        }
    }
    std::sort(beneath.begin(), beneath.end(),
              [&](xcb_window_t a, xcb_window_t b) { return placeOf(a) < placeOf(b); });
    const auto restack = [&](xcb_window_t holder, xcb_window_t below) {
        const std::uint32_t values[] = {below, XCB_STACK_MODE_ABOVE};
        xcb_configure_window(connection, holder,
                             XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    };
    // Each just above the one before it, the first just above the owner.
    xcb_window_t below = ownerHolder;
    for (const xcb_window_t holder : beneath) {
        restack(holder, below);
        below = holder;
    }
    // The one that arrived over all of them: over those that already lay above the owner too
    // (the closing dialog over the history that came before it).
    if (arrivedHolder != XCB_WINDOW_NONE) {
        const xcb_window_t top = highestAbove != XCB_WINDOW_NONE ? highestAbove : below;
        const bool beneathAnother =
            placeOf(arrivedHolder) < ownerPlace ||
            (highestAbove != XCB_WINDOW_NONE && placeOf(arrivedHolder) < placeOf(highestAbove));
        if (beneathAnother) restack(arrivedHolder, top);
    }
    xcb_flush(connection);
}

}  // namespace

void liftAboveOwner(platform::Scheduler& scheduler, quintptr owner,
                    const std::vector<quintptr>& owned, quintptr arrived) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection || owner == 0 || !toolkitManagerWays().isI3()) return;
    Lifting& lifting = liftingOf(connection);
    lifting.owner = owner;
    lifting.owned = owned;
    lifting.scheduler = &scheduler;
    // i3 frames and stacks a window just shown as the program may sleep (the table's closing
    // does): the lift is kept then too, while there is a window to keep lifted.
    scheduler.setKeepingWhileAsleep(owned.empty() ? std::function<void()>() : liftAboveOwnerAgain);
    lift(connection, lifting, arrived);
}

void liftAboveOwnerAgain() {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection || !toolkitManagerWays().isI3()) return;
    lift(connection, liftingOf(connection), 0);
}

}  // namespace window_manager
