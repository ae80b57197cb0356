#include "platform/xcb/window_tree.h"

#include <utility>

#include "platform/xcb/reply.h"
#include "platform/xcb/toolkit_connection.h"

namespace platform::xcb {

namespace {

// A window tree is shallow (a manager adds a level or two); the bound only guards against a
// tree changing under the climb.
constexpr int kDeepest = 64;

}  // namespace

HolderChains holderChainsOf(xcb_connection_t* connection,
                            const std::vector<xcb_window_t>& windows) {
    HolderChains found;
    found.chains.resize(windows.size());
    // (index in `windows`, the window reached so far)
    std::vector<std::pair<std::size_t, xcb_window_t>> climbing;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i] != XCB_WINDOW_NONE) climbing.emplace_back(i, windows[i]);
    }
    for (int level = 0; level < kDeepest && !climbing.empty(); ++level) {
        std::vector<xcb_query_tree_cookie_t> asked;
        asked.reserve(climbing.size());
        for (const auto& climb : climbing)
            asked.push_back(xcb_query_tree(connection, climb.second));
        std::vector<std::pair<std::size_t, xcb_window_t>> next;
        for (std::size_t i = 0; i < climbing.size(); ++i) {
            const auto tree = replyTo(connection, asked[i], xcb_query_tree_reply);
            ++found.answers;
            auto& [index, reached] = climbing[i];
            std::vector<xcb_window_t>& chain = found.chains[index];
            if (!tree) {
                chain.clear();
                continue;
            }
            if (reached == tree->root) continue;
            chain.push_back(reached);
            if (tree->parent != tree->root && tree->parent != XCB_WINDOW_NONE) {
                next.emplace_back(index, tree->parent);
            }
        }
        climbing = std::move(next);
    }
    // Still climbing at the bound: the tree changed under the climb, and nothing is known.
    for (const auto& climb : climbing) found.chains[climb.first].clear();
    return found;
}

bool pointerLeadsTo(xcb_connection_t* connection, xcb_window_t from, xcb_window_t window) {
    xcb_window_t at = from;
    for (int depth = 0; depth < kDeepest; ++depth) {
        const auto pointer = queryPointer(connection, at);
        if (!pointer || !pointer->same_screen || pointer->child == XCB_WINDOW_NONE) return false;
        if (pointer->child == window) return true;
        at = pointer->child;
    }
    return false;
}

}  // namespace platform::xcb
