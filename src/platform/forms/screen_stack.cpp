/*
 * Keeps a list of the root window's children in stacking order, bottom first, each with its frame,
 * whether it is viewable and whether it draws, and turns it into the windows painted over one
 * another on the screen. The constructor adds the root's substructure events to the toolkit's own.
 * handle() then follows creations, destructions, mappings, restackings and reparentings in place,
 * and marks the list unknown when a child moves or resizes, so the next stackOf() asks the server
 * again. stackOf() yields every viewable drawing child, with those holding one of our widgets
 * marked by the widget's index, rectangle and shape. changed_ hears each screen region a followed
 * change may have repainted.
 */
#include "platform/forms/screen_stack.h"

#include <xcb/xcb.h>

#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/forms/x11_connection.h"

namespace forms {

namespace {

// The widget's X window, without making one for a widget that has none.
xcb_window_t xWindowOf(const QWidget& widget) {
    // handle() is checked first because winId() would create a native window for a widget that has
    // none.
    const QWindow* window = widget.windowHandle();
    return window && window->handle() ? xcb_window_t(window->winId())
                                      : xcb_window_t{XCB_WINDOW_NONE};
}

QRect frameOf(int x, int y, int width, int height, int border) {
    // X gives the outer corner but a size without the border, which lies on both sides: a
    // 100-pixel-wide window with a 2-pixel border takes 104.
    return QRect(x, y, width + 2 * border, height + 2 * border);
}

const QRegion& everywhere() {
    // Spans every position X's signed 16-bit coordinates can take, so the region covers the whole
    // screen whatever its layout.
    static const QRegion all(QRect(-32768, -32768, 65536, 65536));
    return all;
}

}  // namespace

ScreenStack::ScreenStack(xcb_connection_t* connection, std::uint32_t root,
                         std::function<void(const QRegion&)> changed)
    : connection_(connection), root_(root), changed_(std::move(changed)) {
    // The toolkit selects events of its own on the root: ours are added to them.
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_),
                                        nullptr),
        &std::free);
    // answers_ counts each reply waited for, this one included, whether it arrived or not.
    ++answers_;
    if (!attributes) return;
    // The mask is or-ed into the toolkit's existing selection, since setting it replaces what this
    // connection selected on the root.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // No reply follows that would send the request, so it is flushed now.
    xcb_flush(connection_);
}

std::vector<ScreenStack::Child>::iterator ScreenStack::find(std::uint32_t window) {
    return std::find_if(children_.begin(), children_.end(),
                        [&](const Child& child) { return child.window == window; });
}

void ScreenStack::unknown() {
    known_ = false;
    // What changed cannot be told until the list is asked again, so the whole screen is told.
    if (changed_) changed_(everywhere());
}

// The top bit of the response type marks an event some client sent; the other seven bits are the
// event code, masked below.
void ScreenStack::handle(const xcb_generic_event_t& event) {
    // Sent by a program, not told by the server: nothing to go by.
    if (event.response_type & 0x80) return;
    const auto told = [&](const Child& child) {
        if (changed_) changed_(QRegion(child.frame));
    };
    switch (event.response_type & 0x7F) {
        case XCB_CREATE_NOTIFY: {
            const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
            // Only the root's direct children are tracked, and only while the list is known; a
            // window already listed is not added twice.
            if (created.parent != root_ || !known_ || find(created.window) != children_.end()) {
                return;
            }
            // A new window goes on top of its siblings, so at the end, with its class left unknown
            // for askClasses; created unmapped, it changed nothing on screen, so nothing is told.
            children_.push_back(
                {created.window,
                 frameOf(created.x, created.y, created.width, created.height, created.border_width),
                 false,
                 {}});
            return;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            // Cleared before the root check: a destruction anywhere may break a chain cached from
            // one of our windows up to its holder.
            holders_.clear();
            if (destroyed.event != root_) return;
            if (const auto child = find(destroyed.window); child != children_.end()) {
                const Child gone = *child;
                children_.erase(child);
                // Only a window that was viewable leaves its frame to be repainted.
                if (gone.viewable) told(gone);
            }
            return;
        }
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY: {
            const bool mapped = (event.response_type & 0x7F) == XCB_MAP_NOTIFY;
            const auto& notify = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            if (notify.event != root_) return;
            if (const auto child = find(notify.window); child != children_.end()) {
                child->viewable = mapped;
                // Mapping and unmapping both change what shows in the frame, so the frame is told
                // either way.
                told(*child);
            }
            return;
        }
        case XCB_CIRCULATE_NOTIFY: {
            const auto& circulated = reinterpret_cast<const xcb_circulate_notify_event_t&>(event);
            if (circulated.event != root_) return;
            const auto child = find(circulated.window);
            if (child == children_.end()) return;
            const Child moved = *child;
            children_.erase(child);
            // Raised windows move to the end (top), lowered ones to the front (bottom), keeping
            // the bottom-first order.
            children_.insert(
                circulated.place == XCB_PLACE_ON_TOP ? children_.end() : children_.begin(), moved);
            if (moved.viewable) told(moved);
            return;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto& reparented = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
            holders_.clear();
            if (reparented.event != root_) return;
            const auto child = find(reparented.window);
            // A window put onto the root arrives with an unknown place in the stack, and an
            // unlisted one means the list is out of step, so both mark the list unknown; a listed
            // child moved elsewhere (into a manager's frame, say) just leaves the root's stack.
            if (reparented.parent == root_ || child == children_.end()) {
                unknown();
                return;
            }
            const Child gone = *child;
            children_.erase(child);
            if (gone.viewable) told(gone);
            return;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configured = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            // Moves, resizes and restacks of a child are not followed in place: the list is marked
            // unknown and the whole screen told. The root's own configure is skipped.
            if (configured.event == root_ && configured.window != root_) unknown();
            return;
        }
        case XCB_GRAVITY_NOTIFY: {
            const auto& moved = reinterpret_cast<const xcb_gravity_notify_event_t&>(event);
            if (moved.event == root_) unknown();
            return;
        }
        default:
            return;
    }
}

// Replaces the list with the server's; the tree lists children bottom first. Every attribute and
// geometry request is sent before any reply is awaited, so the list costs two round trips rather
// than two per window.
void ScreenStack::askChildren() {
    children_.clear();
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr), &std::free);
    ++answers_;
    // Without a tree the list stays empty and unknown, so the next stackOf asks again.
    if (!tree) return;
    const xcb_window_t* windows = xcb_query_tree_children(tree.get());
    const auto count = std::size_t(xcb_query_tree_children_length(tree.get()));
    std::vector<xcb_get_window_attributes_cookie_t> attributes(count);
    std::vector<xcb_get_geometry_cookie_t> geometries(count);
    for (std::size_t i = 0; i < count; ++i) {
        attributes[i] = xcb_get_window_attributes(connection_, windows[i]);
        geometries[i] = xcb_get_geometry(connection_, windows[i]);
    }
    children_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> attribute(
            xcb_get_window_attributes_reply(connection_, attributes[i], nullptr), &std::free);
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, geometries[i], nullptr), &std::free);
        // Both replies count, even when empty.
        answers_ += 2;
        // Gone between the listing and the questions.
        if (!attribute || !geometry) continue;
        children_.push_back({windows[i],
                             frameOf(geometry->x, geometry->y, geometry->width, geometry->height,
                                     geometry->border_width),
                             attribute->map_state == XCB_MAP_STATE_VIEWABLE,
                             attribute->_class != XCB_WINDOW_CLASS_INPUT_ONLY});
    }
    known_ = true;
}

void ScreenStack::askClasses() {
    std::vector<std::pair<Child*, xcb_get_window_attributes_cookie_t>> asked;
    for (Child& child : children_) {
        // Only viewable children whose class is not known yet are asked (a window created unmapped
        // is asked once it maps), all requests sent before the first reply is read.
        if (child.viewable && !child.draws) {
            asked.emplace_back(&child, xcb_get_window_attributes(connection_, child.window));
        }
    }
    for (auto& [child, cookie] : asked) {
        XcbReply<xcb_get_window_attributes_reply_t> attribute(
            xcb_get_window_attributes_reply(connection_, cookie, nullptr), &std::free);
        ++answers_;
        // A window gone meanwhile shows nothing; its destruction is on its way.
        child->draws = attribute && attribute->_class != XCB_WINDOW_CLASS_INPUT_ONLY;
    }
}

// Asked level by level for all of them at once, so the server is asked a few times (a
// reparenting manager adds a level or two), not once a window and level.
std::unordered_map<std::uint32_t, std::uint32_t> ScreenStack::holdersOf(
    const std::vector<std::uint32_t>& windows) {
    // Maps each of our windows to the root child that holds it, itself when its parent is the
    // root.
    std::unordered_map<std::uint32_t, std::uint32_t> found;
    std::vector<std::pair<xcb_window_t, xcb_window_t>> climbing;  // (ours, reached so far)
    for (const std::uint32_t window : windows) {
        if (window == XCB_WINDOW_NONE) continue;
        const auto held = holders_.find(window);
        // A cached holder counts only while it is still a listed child; otherwise the climb starts
        // again from our window.
        if (held != holders_.end() && find(held->second) != children_.end()) {
            found.insert(*held);
        } else {
            climbing.emplace_back(window, window);
        }
    }
    // At most eight levels are climbed; a window still climbing after them, or whose query failed,
    // is left out of the result.
    for (int level = 0; level < 8 && !climbing.empty(); ++level) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        cookies.reserve(climbing.size());
        for (const auto& [ours, reached] : climbing) {
            cookies.push_back(xcb_query_tree(connection_, reached));
        }
        std::vector<std::pair<xcb_window_t, xcb_window_t>> next;
        for (std::size_t i = 0; i < climbing.size(); ++i) {
            XcbReply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection_, cookies[i], nullptr), &std::free);
            ++answers_;
            if (!tree) continue;
            // Example: our window W in a frame F whose parent is the root: level 0 asks W and gets
            // F, level 1 asks F and gets the root, so F is W's holder and is cached.
            if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
                found.emplace(climbing[i].first, climbing[i].second);
                holders_[climbing[i].first] = climbing[i].second;
            } else {
                next.emplace_back(climbing[i].first, tree->parent);
            }
        }
        climbing = std::move(next);
    }
    return found;
}

std::vector<StackedWindow> ScreenStack::stackOf(const std::vector<const QWidget*>& ours) {
    // When events are not followed nothing remembered holds: the list and the holder cache are
    // asked afresh on every call.
    if (!following_) {
        known_ = false;
        holders_.clear();
    }
    if (!known_) askChildren();
    askClasses();
    std::vector<std::uint32_t> windows;
    windows.reserve(ours.size());
    for (const QWidget* widget : ours) {
        // Hidden or missing widgets get no window, so holdersOf skips them while indexes stay
        // parallel to `ours`.
        windows.push_back(widget && widget->isVisible() ? xWindowOf(*widget)
                                                        : xcb_window_t{XCB_WINDOW_NONE});
    }
    std::unordered_map<std::uint32_t, std::size_t> holding;  // holder to our index
    for (const auto& [window, holder] : holdersOf(windows)) {
        const auto index =
            std::size_t(std::find(windows.begin(), windows.end(), window) - windows.begin());
        // A holder holding two of ours keeps whichever the map yields first, since emplace does
        // not overwrite.
        holding.emplace(holder, index);
    }
    std::vector<StackedWindow> stack;
    // Walked bottom first, so the result is in stacking order too.
    for (const Child& child : children_) {
        // An input-only window draws nothing and hides nothing.
        if (!child.viewable || !child.draws.value_or(false)) continue;
        StackedWindow window;
        window.frame = child.frame;
        // Other programs' windows are known only by their frame, so client and frame are the same.
        window.client = window.frame;
        if (const auto held = holding.find(child.window); held != holding.end()) {
            const QWidget& widget = *ours[held->second];
            window.view = int(held->second);
            // A window holding one of ours keeps the manager's frame, but its client is the
            // widget's own rectangle in global coordinates.
            window.client = QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
            const QRegion mask = widget.mask();
            // A mask is given in widget coordinates, hence the shift; with none the whole client
            // shows.
            window.content =
                mask.isEmpty() ? QRegion(window.client) : mask.translated(window.client.topLeft());
        }
        stack.push_back(std::move(window));
    }
    return stack;
}

}  // namespace forms
