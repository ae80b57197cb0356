#include "platform/window_manager/screen_stack.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/xcb/reply.h"
#include "platform/xcb/toolkit_connection.h"
#include "platform/xcb/toolkit_x11.h"
#include "platform/xcb/window_tree.h"

// Xlib last: its macros clash with other names.
#include <X11/Xlib.h>

namespace window_manager {

using platform::xcb::Reply;
using platform::xcb::replyTo;
using platform::xcb::ToolkitServerHold;
using platform::xcb::toolkitXConnection;
using platform::xcb::xWindowNow;

namespace {

QRect frameOf(int x, int y, int width, int height, int border) {
    return QRect(x, y, width + 2 * border, height + 2 * border);
}

// Where no connection can be had (the X server's client limit reached, an authority file
// rotated away), every see-through repaint would try again.
constexpr std::chrono::seconds kConnectingAgainAfter{1};

const QRegion& everywhere() {
    static const QRegion all(QRect(-32768, -32768, 65536, 65536));
    return all;
}

// The display Qt opened (a -display argument counts), not DISPLAY read again.
xcb_connection_t* connectToToolkitsDisplay() {
    auto* x11 = platform::toolkitX11();
    Display* display = x11 ? x11->display() : nullptr;
    return display ? xcb_connect(XDisplayString(display), nullptr) : nullptr;
}

}  // namespace

ScreenStack::ScreenStack(std::uint32_t root, Changed changed, Connect connect)
    : root_(root),
      changed_(std::move(changed)),
      connect_(connect ? std::move(connect) : Connect(connectToToolkitsDisplay)) {}

ScreenStack::~ScreenStack() {
    disconnect();
}

bool ScreenStack::connect() {
    if (own_ && !xcb_connection_has_error(own_)) return true;
    // The server opens no connection while the toolkit's holds it: following starts at the
    // next use instead.
    if (ToolkitServerHold::held()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (lastConnecting_ && now - *lastConnecting_ < kConnectingAgainAfter) return false;
    lastConnecting_ = now;
    // One the server closed, or that failed to open, is opened afresh.
    disconnect();
    own_ = connect_();
    if (!own_ || xcb_connection_has_error(own_)) {
        disconnect();
        return false;
    }
    notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(own_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readEvents(); });
    return true;
}

void ScreenStack::disconnect() {
    notifier_.reset();
    queued_.clear();
    if (own_) xcb_disconnect(own_);
    own_ = nullptr;
}

xcb_connection_t* ScreenStack::connection() const {
    // Without a connection of our own the stacking is asked on the toolkit's at every use, and
    // so it is while the toolkit's holds the server, which would leave ours waiting.
    const bool usable = own_ && !xcb_connection_has_error(own_) && !ToolkitServerHold::held();
    return usable ? own_ : toolkitXConnection();
}

void ScreenStack::follow(bool follow) {
    if (follow == following_) return;
    if (follow && !connect()) return;
    following_ = follow;
    // Our connection's selection is its own: the toolkit's events on the root stay as they are.
    const std::uint32_t mask = follow ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : 0;
    xcb_change_window_attributes(own_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(own_);
    forgetStacking();
}

void ScreenStack::forgetStacking() {
    known_ = false;
    holders_.clear();
}

void ScreenStack::stackingChangedUnseen() {
    forgetStacking();
    tell(everywhere(), 0);
}

void ScreenStack::readEvents() {
    if (!own_) return;
    for (auto& event : std::exchange(queued_, {})) {
        if (following_) handle(*event);
    }
    while (xcb_generic_event_t* event = xcb_poll_for_event(own_)) {
        Reply<xcb_generic_event_t> owned(event, &std::free);
        if (following_) handle(*event);
    }
    // A connection the server closed stays readable: heard no more, the stacking is asked on
    // the toolkit's connection until a later `follow(true)` opens another, and whatever
    // changed meanwhile is unknown.
    if (xcb_connection_has_error(own_) && notifier_) {
        notifier_->setEnabled(false);
        if (std::exchange(following_, false)) {
            stackingChangedUnseen();
        } else {
            forgetStacking();
        }
    }
}

void ScreenStack::readQueuedEventsLater() {
    if (!own_ || !notifier_) return;
    const bool waiting = !queued_.empty();
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(own_)) {
        queued_.emplace_back(event, &std::free);
    }
    if (waiting || queued_.empty()) return;
    QMetaObject::invokeMethod(
        notifier_.get(), [this] { readEvents(); }, Qt::QueuedConnection);
}

std::vector<ScreenStack::Child>::iterator ScreenStack::find(std::uint32_t window) {
    return std::find_if(children_.begin(), children_.end(),
                        [&](const Child& child) { return child.window == window; });
}

std::size_t ScreenStack::indexOf(std::vector<Child>::iterator child) const {
    return std::size_t(child - std::vector<Child>::const_iterator(children_.begin()));
}

void ScreenStack::tell(const QRegion& area, std::size_t lowest) const {
    if (changed_ && !area.isEmpty()) changed_(area, lowest);
}

void ScreenStack::handle(const xcb_generic_event_t& event) {
    // Sent by a program, not told by the server: nothing to go by. An error (of a request
    // without an answer: the questions take their own) changed nothing on the screen.
    if ((event.response_type & 0x80) != 0 || event.response_type == 0) return;
    const std::uint8_t type = event.response_type & 0x7F;
    if (type == XCB_DESTROY_NOTIFY) {
        forgetHoldersOf(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
    } else if (type == XCB_REPARENT_NOTIFY) {
        forgetHoldersOf(reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window);
    }
    // Before anything is known the change is in what the server is asked next, and that must
    // be asked: the windows that go by the stacking draw again. Before the listing, it is in it.
    if (!known_) {
        tell(everywhere(), 0);
        return;
    }
    if (std::int32_t(event.full_sequence - listedAt_) < 0) return;
    switch (type) {
        case XCB_CREATE_NOTIFY: {
            const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
            if (created.parent != root_ || find(created.window) != children_.end()) return;
            // Unmapped: it shows nothing yet.
            children_.push_back(
                {created.window,
                 frameOf(created.x, created.y, created.width, created.height, created.border_width),
                 false,
                 {}});
            return;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            if (destroyed.event != root_) return;
            if (const auto child = find(destroyed.window); child != children_.end()) {
                const Child gone = *child;
                const std::size_t place = indexOf(child);
                children_.erase(child);
                if (gone.viewable) tell(QRegion(gone.frame), place);
            }
            return;
        }
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            if (notify.event != root_) return;
            if (const auto child = find(notify.window); child != children_.end()) {
                child->viewable = type == XCB_MAP_NOTIFY;
                // An input-only window shows nothing and hides nothing.
                if (askWhetherDraws(*child)) tell(QRegion(child->frame), indexOf(child));
            }
            return;
        }
        case XCB_CIRCULATE_NOTIFY: {
            const auto& circulated = reinterpret_cast<const xcb_circulate_notify_event_t&>(event);
            if (circulated.event != root_) return;
            const auto child = find(circulated.window);
            if (child == children_.end()) return;
            const Child moved = *child;
            const std::size_t was = indexOf(child);
            children_.erase(child);
            const bool onTop = circulated.place == XCB_PLACE_ON_TOP;
            children_.insert(onTop ? children_.end() : children_.begin(), moved);
            if (moved.viewable) tell(QRegion(moved.frame), onTop ? was : 0);
            return;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto& reparented = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
            if (reparented.event != root_) return;
            const auto child = find(reparented.window);
            if (reparented.parent == root_) {
                stackingChangedUnseen();
                return;
            }
            if (child == children_.end()) return;
            const Child gone = *child;
            const std::size_t place = indexOf(child);
            children_.erase(child);
            if (gone.viewable) tell(QRegion(gone.frame), place);
            return;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configured = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (configured.event != root_ || configured.window == root_) return;
            const auto child = find(configured.window);
            const auto sibling = configured.above_sibling == XCB_WINDOW_NONE
                                     ? children_.end()
                                     : find(configured.above_sibling);
            if (child == children_.end() ||
                (configured.above_sibling != XCB_WINDOW_NONE && sibling == children_.end())) {
                stackingChangedUnseen();
                return;
            }
            Child moved = *child;
            const QRect was = moved.frame;
            moved.frame = frameOf(configured.x, configured.y, configured.width, configured.height,
                                  configured.border_width);
            const std::size_t wasAt = indexOf(child);
            // Just above its sibling, or at the bottom.
            std::size_t at = sibling == children_.end() ? 0 : indexOf(sibling) + 1;
            if (at > wasAt) --at;
            children_.erase(child);
            children_.insert(children_.begin() + std::ptrdiff_t(at), moved);
            if (moved.viewable && (was != moved.frame || at != wasAt)) {
                tell(QRegion(was) | QRegion(moved.frame), std::min(at, wasAt));
            }
            return;
        }
        case XCB_GRAVITY_NOTIFY: {
            const auto& shifted = reinterpret_cast<const xcb_gravity_notify_event_t&>(event);
            if (shifted.event != root_) return;
            const auto child = find(shifted.window);
            if (child == children_.end()) return;
            const QRect was = child->frame;
            child->frame.moveTo(shifted.x, shifted.y);
            if (child->viewable) tell(QRegion(was) | QRegion(child->frame), indexOf(child));
            return;
        }
        default:
            return;
    }
}

std::optional<std::size_t> ScreenStack::placeOf(const QWidget& widget) const {
    if (!known_) return std::nullopt;
    const auto held = holders_.find(xWindowNow(widget));
    if (held == holders_.end()) return std::nullopt;
    const auto child = std::find_if(children_.begin(), children_.end(),
                                    [&](const Child& c) { return c.window == held->second; });
    if (child == children_.end()) return std::nullopt;
    return std::size_t(child - children_.begin());
}

ScreenStack::Children ScreenStack::askChildren(xcb_connection_t* server, std::uint32_t* listedAt) {
    Children children;
    const xcb_query_tree_cookie_t listing = xcb_query_tree(server, root_);
    *listedAt = listing.sequence;
    const auto tree = replyTo(server, listing, xcb_query_tree_reply);
    ++answers_;
    if (!tree) return children;
    const xcb_window_t* windows = xcb_query_tree_children(tree.get());
    const auto count = std::size_t(xcb_query_tree_children_length(tree.get()));
    std::vector<xcb_get_window_attributes_cookie_t> attributes(count);
    std::vector<xcb_get_geometry_cookie_t> geometries(count);
    for (std::size_t i = 0; i < count; ++i) {
        attributes[i] = xcb_get_window_attributes(server, windows[i]);
        geometries[i] = xcb_get_geometry(server, windows[i]);
    }
    children.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto attribute = replyTo(server, attributes[i], xcb_get_window_attributes_reply);
        const auto geometry = replyTo(server, geometries[i], xcb_get_geometry_reply);
        answers_ += 2;
        // Gone between the listing and the questions.
        if (!attribute || !geometry) continue;
        children.push_back({windows[i],
                            frameOf(geometry->x, geometry->y, geometry->width, geometry->height,
                                    geometry->border_width),
                            attribute->map_state == XCB_MAP_STATE_VIEWABLE,
                            attribute->_class != XCB_WINDOW_CLASS_INPUT_ONLY});
    }
    return children;
}

void ScreenStack::askClasses() {
    xcb_connection_t* const server = connection();
    std::vector<std::pair<Child*, xcb_get_window_attributes_cookie_t>> asked;
    for (Child& child : children_) {
        if (child.viewable && !child.draws) {
            asked.emplace_back(&child, xcb_get_window_attributes(server, child.window));
        }
    }
    for (auto& [child, cookie] : asked) {
        const auto attribute = replyTo(server, cookie, xcb_get_window_attributes_reply);
        ++answers_;
        // A window gone meanwhile shows nothing; its destruction is on its way.
        child->draws = attribute && attribute->_class != XCB_WINDOW_CLASS_INPUT_ONLY;
    }
}

bool ScreenStack::askWhetherDraws(Child& child) {
    // Unknown for a window created since the listing: asked as it maps, once, since a repaint
    // of the see-through windows costs more than the question. While the toolkit's connection
    // holds the server nothing is asked on ours: it counts as drawing.
    if (!child.draws && !ToolkitServerHold::held()) {
        const auto attribute = replyTo(own_, xcb_get_window_attributes(own_, child.window),
                                       xcb_get_window_attributes_reply);
        ++answers_;
        // A window gone meanwhile shows nothing any more.
        child.draws = attribute && attribute->_class != XCB_WINDOW_CLASS_INPUT_ONLY;
    }
    return child.draws.value_or(true);
}

void ScreenStack::forgetHoldersOf(std::uint32_t window) {
    std::erase_if(holders_, [window](const auto& held) {
        return held.first == window || held.second == window;
    });
}

std::unordered_map<std::uint32_t, std::uint32_t> ScreenStack::holdersOf(
    const std::vector<std::uint32_t>& windows, const Children& children) {
    std::unordered_map<std::uint32_t, std::uint32_t> found;
    std::vector<xcb_window_t> climbing;
    for (const std::uint32_t window : windows) {
        if (window == XCB_WINDOW_NONE) continue;
        const auto held = holders_.find(window);
        if (held != holders_.end() &&
            std::any_of(children.begin(), children.end(),
                        [&](const Child& child) { return child.window == held->second; })) {
            found.insert(*held);
        } else {
            climbing.push_back(window);
        }
    }
    if (climbing.empty()) return found;
    const platform::xcb::HolderChains climbed =
        platform::xcb::holderChainsOf(connection(), climbing);
    answers_ += climbed.answers;
    for (std::size_t i = 0; i < climbing.size(); ++i) {
        if (climbed.chains[i].empty()) continue;
        found.emplace(climbing[i], climbed.chains[i].back());
        holders_[climbing[i]] = climbed.chains[i].back();
    }
    return found;
}

std::vector<StackedWindow> ScreenStack::stackOf(const std::vector<const QWidget*>& ours) {
    if (!keepingFromEvents_ || !following_) forgetStacking();
    // Listed on the toolkit's connection while it holds the server, the listing is not kept:
    // the events on our own connection cannot be ordered after it.
    const bool keep = !ToolkitServerHold::held();
    Children asked;
    if (!known_) {
        std::uint32_t listedAt = 0;
        asked = askChildren(connection(), &listedAt);
        if (keep) {
            children_ = std::move(asked);
            listedAt_ = listedAt;
            known_ = true;
        }
    }
    if (known_) askClasses();
    const Children& children = known_ ? children_ : asked;
    std::vector<std::uint32_t> windows;
    windows.reserve(ours.size());
    for (const QWidget* widget : ours) {
        windows.push_back(widget && widget->isVisible() ? xWindowNow(*widget)
                                                        : xcb_window_t{XCB_WINDOW_NONE});
    }
    std::unordered_map<std::uint32_t, std::size_t> holding;  // holder to our index
    for (const auto& [window, holder] : holdersOf(windows, children)) {
        const auto index =
            std::size_t(std::find(windows.begin(), windows.end(), window) - windows.begin());
        holding.emplace(holder, index);
    }
    std::vector<StackedWindow> stack;
    for (const Child& child : children) {
        // An input-only window draws nothing and hides nothing.
        if (!child.viewable || !child.draws.value_or(false)) continue;
        StackedWindow window;
        window.frame = child.frame;
        window.client = window.frame;
        if (const auto held = holding.find(child.window); held != holding.end()) {
            const QWidget& widget = *ours[held->second];
            window.view = int(held->second);
            window.client = QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
            const QRegion mask = widget.mask();
            window.content =
                mask.isEmpty() ? QRegion(window.client) : mask.translated(window.client.topLeft());
        }
        stack.push_back(std::move(window));
    }
    readQueuedEventsLater();
    return stack;
}

}  // namespace window_manager
