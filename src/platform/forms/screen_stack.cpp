#include "platform/forms/screen_stack.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/forms/x11_connection.h"

namespace forms {

namespace {

// The widget's X window, without making one for a widget that has none.
xcb_window_t xWindowOf(const QWidget& widget) {
    const QWindow* window = widget.windowHandle();
    return window && window->handle() ? xcb_window_t(window->winId())
                                      : xcb_window_t{XCB_WINDOW_NONE};
}

// Each window's child of the root that holds it: asked level by level for all of them at once,
// so the server is asked a few times (a reparenting manager adds a level or two), not once a
// window and level.
std::unordered_map<xcb_window_t, std::size_t> topLevelsOf(xcb_connection_t* connection,
                                                          const std::vector<xcb_window_t>& windows,
                                                          xcb_window_t& root) {
    std::unordered_map<xcb_window_t, std::size_t> holders;
    std::vector<std::pair<xcb_window_t, std::size_t>> climbing;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i] != XCB_WINDOW_NONE) climbing.emplace_back(windows[i], i);
    }
    for (int level = 0; level < 8 && !climbing.empty(); ++level) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        cookies.reserve(climbing.size());
        for (const auto& [window, index] : climbing) {
            cookies.push_back(xcb_query_tree(connection, window));
        }
        std::vector<std::pair<xcb_window_t, std::size_t>> next;
        for (std::size_t i = 0; i < climbing.size(); ++i) {
            XcbReply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection, cookies[i], nullptr), &std::free);
            if (!tree) continue;
            root = tree->root;
            if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
                holders.emplace(climbing[i].first, climbing[i].second);
            } else {
                next.emplace_back(tree->parent, climbing[i].second);
            }
        }
        climbing = std::move(next);
    }
    return holders;
}

}  // namespace

std::vector<StackedWindow> stackOnScreen(const std::vector<const QWidget*>& ours) {
    std::vector<StackedWindow> stack;
    xcb_connection_t* connection = toolkitXConnection();
    if (!connection) return stack;
    std::vector<xcb_window_t> windows;
    for (const QWidget* widget : ours) {
        windows.push_back(widget && widget->isVisible() ? xWindowOf(*widget)
                                                        : xcb_window_t{XCB_WINDOW_NONE});
    }
    xcb_window_t root = XCB_WINDOW_NONE;
    const auto holders = topLevelsOf(connection, windows, root);
    if (root == XCB_WINDOW_NONE) {
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    if (!tree) return stack;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> attributes(static_cast<std::size_t>(count));
    std::vector<xcb_get_geometry_cookie_t> geometries(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        attributes[std::size_t(i)] = xcb_get_window_attributes(connection, children[i]);
        geometries[std::size_t(i)] = xcb_get_geometry(connection, children[i]);
    }
    for (int i = 0; i < count; ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> attribute(
            xcb_get_window_attributes_reply(connection, attributes[std::size_t(i)], nullptr),
            &std::free);
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, geometries[std::size_t(i)], nullptr), &std::free);
        if (!attribute || !geometry || attribute->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        // An input-only window draws nothing and hides nothing.
        if (attribute->_class == XCB_WINDOW_CLASS_INPUT_ONLY) continue;
        StackedWindow window;
        const int border = geometry->border_width;
        window.frame = QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                             geometry->height + 2 * border);
        window.client = window.frame;
        if (const auto held = holders.find(children[i]); held != holders.end()) {
            const QWidget& widget = *ours[held->second];
            window.view = int(held->second);
            window.client = QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
            const QRegion mask = widget.mask();
            window.content =
                mask.isEmpty() ? QRegion(window.client) : mask.translated(window.client.topLeft());
        }
        stack.push_back(std::move(window));
    }
    return stack;
}

}  // namespace forms
