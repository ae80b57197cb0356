#include "platform/window_manager/owned_stacking.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/xcb/reply.h"
#include "platform/xcb/toolkit_connection.h"
#include "platform/xcb/window_tree.h"

namespace window_manager {

using platform::xcb::holderChainsOf;
using platform::xcb::replyTo;
using platform::xcb::toolkitXConnection;

namespace {

// The root's children, bottom to top; empty without an answer.
std::vector<xcb_window_t> screenStackOf(xcb_connection_t* connection, xcb_window_t window) {
    const auto geometry =
        replyTo(connection, xcb_get_geometry(connection, window), xcb_get_geometry_reply);
    if (!geometry) return {};
    const auto tree =
        replyTo(connection, xcb_query_tree(connection, geometry->root), xcb_query_tree_reply);
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

}  // namespace

void liftAboveOwner(quintptr owner, const std::vector<quintptr>& owned, quintptr arrived) {
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection || owner == 0 || owned.empty()) return;
    // The owner first, then the owned windows, each by the root's child that holds it.
    std::vector<xcb_window_t> windows{xcb_window_t(owner)};
    for (const quintptr window : owned) windows.push_back(xcb_window_t(window));
    const auto chains = holderChainsOf(connection, windows).chains;
    if (chains.front().empty()) return;
    const xcb_window_t ownerHolder = chains.front().back();
    const std::vector<xcb_window_t> stack = screenStackOf(connection, ownerHolder);
    // A window's place on the screen, bottom up (past the top for one not found).
    const auto placeOf = [&](xcb_window_t holder) {
        return std::distance(stack.begin(), std::find(stack.begin(), stack.end(), holder));
    };
    const auto ownerPlace = placeOf(ownerHolder);
    if (ownerPlace == std::ssize(stack)) return;

    // Those beneath the owner, in their order on the screen, the one that arrived last.
    std::vector<xcb_window_t> beneath;
    xcb_window_t arrivedHolder = XCB_WINDOW_NONE;
    for (std::size_t i = 0; i < owned.size(); ++i) {
        const auto& chain = chains[i + 1];
        if (chain.empty() || placeOf(chain.back()) >= ownerPlace) continue;
        if (owned[i] == arrived) {
            arrivedHolder = chain.back();
        } else {
            beneath.push_back(chain.back());
        }
    }
    std::sort(beneath.begin(), beneath.end(),
              [&](xcb_window_t a, xcb_window_t b) { return placeOf(a) < placeOf(b); });
    if (arrivedHolder != XCB_WINDOW_NONE) beneath.push_back(arrivedHolder);
    if (beneath.empty()) return;

    // Each just above the one before it, the first just above the owner.
    xcb_window_t below = ownerHolder;
    for (const xcb_window_t holder : beneath) {
        const std::uint32_t values[] = {below, XCB_STACK_MODE_ABOVE};
        xcb_configure_window(connection, holder,
                             XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
        below = holder;
    }
    xcb_flush(connection);
}

}  // namespace window_manager
