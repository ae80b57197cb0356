#include "platform/desktop/x11_top_level_windows.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/xcb/reply.h"
#include "platform/xcb/window_tree.h"

// Xlib's macros clash with other names: its headers come last.
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::x11 {

namespace {

using xcb::replyTo;

// Xlib keeps the atoms it has interned: only a display's first lookup asks the server.
xcb_atom_t Intern(Display* display, const char* name) {
    return static_cast<xcb_atom_t>(XInternAtom(display, name, False));
}

struct Atoms {
    xcb_atom_t wmState;
    xcb_atom_t netWmName;
    xcb_atom_t utf8String;
    xcb_atom_t clientList;

    explicit Atoms(Display* display)
        : wmState(Intern(display, "WM_STATE")),
          netWmName(Intern(display, "_NET_WM_NAME")),
          utf8String(Intern(display, "UTF8_STRING")),
          clientList(Intern(display, "_NET_CLIENT_LIST")) {}
};

constexpr std::uint32_t kCaptionLength = 4096;  // in 32-bit units, as X counts them

std::vector<xcb_window_t> ClientList(xcb_connection_t* connection, xcb_window_t root,
                                     const Atoms& atoms) {
    const auto list =
        replyTo(connection,
                xcb_get_property(connection, 0, root, atoms.clientList, XCB_ATOM_WINDOW, 0, 65536),
                xcb_get_property_reply);
    if (!list || list->type != XCB_ATOM_WINDOW || list->format != 32) return {};
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    return {ids, ids + xcb_get_property_value_length(list.get()) / 4};
}

std::vector<xcb_window_t> Children(const xcb_query_tree_reply_t* tree) {
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree);
    return {children, children + xcb_query_tree_children_length(tree)};
}

QString DecodeName(Display* display, const Atoms& atoms, const xcb_get_property_reply_t& name) {
    std::string bytes(static_cast<const char*>(xcb_get_property_value(&name)),
                      static_cast<std::size_t>(xcb_get_property_value_length(&name)));
    const auto length = static_cast<qsizetype>(bytes.size());
    if (name.type == atoms.utf8String) return QString::fromUtf8(bytes.data(), length);
    if (name.type == XCB_ATOM_STRING) return QString::fromLatin1(bytes.data(), length);
    // Compound text and the like: Xlib converts.
    XTextProperty text{reinterpret_cast<unsigned char*>(bytes.data()), name.type, 8,
                       static_cast<unsigned long>(bytes.size())};
    char** list = nullptr;
    int entries = 0;
    QString result;
    if (Xutf8TextPropertyToTextList(display, &text, &list, &entries) >= Success && list &&
        entries > 0) {
        result = QString::fromUtf8(list[0]);
    }
    if (list) XFreeStringList(list);
    return result;
}

// The caption from a window's _NET_WM_NAME (UTF-8) where it has one, else from its WM_NAME.
std::optional<QString> Caption(Display* display, const Atoms& atoms,
                               const xcb_get_property_reply_t* netName,
                               const xcb_get_property_reply_t* name) {
    if (netName && netName->type == atoms.utf8String && netName->format == 8) {
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(netName)),
                                 xcb_get_property_value_length(netName));
    }
    if (name && name->type != XCB_ATOM_NONE && name->format == 8) {
        return DecodeName(display, atoms, *name);
    }
    return std::nullopt;
}

// The first of `windows` with exactly this caption, or 0; their captions are asked for at once.
xcb_window_t FirstCaptioned(Display* display, xcb_connection_t* connection, const Atoms& atoms,
                            const std::vector<xcb_window_t>& windows, const QString& caption) {
    struct Asked {
        xcb_get_property_cookie_t netName;
        xcb_get_property_cookie_t name;
    };
    std::vector<Asked> asked;
    asked.reserve(windows.size());
    for (const xcb_window_t window : windows) {
        asked.push_back({xcb_get_property(connection, 0, window, atoms.netWmName, atoms.utf8String,
                                          0, kCaptionLength),
                         xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                          XCB_GET_PROPERTY_TYPE_ANY, 0, kCaptionLength)});
    }
    xcb_window_t found = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // Every reply is taken, also after a match: xcb keeps the ones nobody takes.
        const auto netName = replyTo(connection, asked[i].netName, xcb_get_property_reply);
        const auto name = replyTo(connection, asked[i].name, xcb_get_property_reply);
        if (found == 0 && Caption(display, atoms, netName.get(), name.get()) == caption) {
            found = windows[i];
        }
    }
    return found;
}

// What a window of the tree is to the search.
struct Examined {
    bool marked = false;     // the manager's WM_STATE: a program's window taken in
    bool program = false;    // marked, or carrying what a program sets on its own window
    bool captioned = false;  // WM_NAME or _NET_WM_NAME: only such a window can match
    std::vector<xcb_window_t> children;
};

// Each of `windows`, asked about all at once: its properties' names and its children.
std::vector<Examined> Examine(xcb_connection_t* connection, const Atoms& atoms,
                              const std::vector<xcb_window_t>& windows) {
    struct Asked {
        xcb_list_properties_cookie_t properties;
        xcb_query_tree_cookie_t tree;
    };
    std::vector<Asked> asked;
    asked.reserve(windows.size());
    for (const xcb_window_t window : windows) {
        asked.push_back(
            {xcb_list_properties(connection, window), xcb_query_tree(connection, window)});
    }
    std::vector<Examined> examined(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto properties = replyTo(connection, asked[i].properties, xcb_list_properties_reply);
        const auto tree = replyTo(connection, asked[i].tree, xcb_query_tree_reply);
        Examined& window = examined[i];
        if (properties) {
            const xcb_atom_t* names = xcb_list_properties_atoms(properties.get());
            for (int n = 0; n < xcb_list_properties_atoms_length(properties.get()); ++n) {
                const xcb_atom_t property = names[n];
                window.marked = window.marked || property == atoms.wmState;
                window.captioned =
                    window.captioned || property == XCB_ATOM_WM_NAME || property == atoms.netWmName;
                window.program = window.program || property == XCB_ATOM_WM_CLASS;
            }
        }
        window.program = window.program || window.marked || window.captioned;
        // A program's own windows inside its window are no top-level windows: not looked into.
        if (!window.program) window.children = Children(tree.get());
    }
    return examined;
}

// The children of the root that hold `windows`: their frames, or themselves where unframed.
std::unordered_set<xcb_window_t> HoldersOf(xcb_connection_t* connection,
                                           const std::vector<xcb_window_t>& windows) {
    std::unordered_set<xcb_window_t> holders;
    for (const auto& chain : xcb::holderChainsOf(connection, windows).chains) {
        if (!chain.empty()) holders.insert(chain.back());
    }
    return holders;
}

// A window of the tree with the root's child it lies in: a frame, or a program's unframed
// window, which is a top-level window whatever it carries.
struct InFrame {
    xcb_window_t window;
    xcb_window_t frame;
};

}  // namespace

unsigned long FindTopLevelWindow(Display* display, const QString& caption) {
    xcb_connection_t* connection = XGetXCBConnection(display);
    const Atoms atoms(display);
    const auto root = static_cast<xcb_window_t>(DefaultRootWindow(display));

    const std::vector<xcb_window_t> managed = ClientList(connection, root, atoms);
    if (const xcb_window_t found = FirstCaptioned(display, connection, atoms, managed, caption)) {
        return found;
    }
    // The frames of the listed windows hold nothing more to offer.
    const std::unordered_set<xcb_window_t> listed = HoldersOf(connection, managed);
    std::vector<InFrame> windows;
    for (const xcb_window_t child : Children(
             replyTo(connection, xcb_query_tree(connection, root), xcb_query_tree_reply).get())) {
        if (!listed.contains(child)) windows.push_back({child, child});
    }
    std::unordered_set<xcb_window_t> framesMarked;
    // A program's window in a frame before the manager has marked it: it is the program's while
    // nothing in the frame carries WM_STATE, which ICCCM's search goes by.
    std::vector<InFrame> unmarked;
    for (bool atRoot = true; !windows.empty(); atRoot = false) {
        std::vector<xcb_window_t> asked;
        asked.reserve(windows.size());
        for (const InFrame& in : windows) asked.push_back(in.window);
        const std::vector<Examined> examined = Examine(connection, atoms, asked);
        std::vector<xcb_window_t> programs;
        std::vector<InFrame> below;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const Examined& window = examined[i];
            if (window.marked) framesMarked.insert(windows[i].frame);
            if (window.captioned) {
                if (window.marked || atRoot) {
                    programs.push_back(windows[i].window);
                } else {
                    unmarked.push_back(windows[i]);
                }
            }
            for (const xcb_window_t child : window.children) {
                below.push_back({child, windows[i].frame});
            }
        }
        if (const xcb_window_t found =
                FirstCaptioned(display, connection, atoms, programs, caption)) {
            return found;
        }
        // A frame holds one program's window: once the marked one is met, the rest of the
        // frame (its decorations' own windows) is left alone.
        std::erase_if(below, [&](const InFrame& in) { return framesMarked.contains(in.frame); });
        windows = std::move(below);
    }
    std::vector<xcb_window_t> taken;
    for (const InFrame& in : unmarked) {
        if (!framesMarked.contains(in.frame)) taken.push_back(in.window);
    }
    return FirstCaptioned(display, connection, atoms, taken, caption);
}

}  // namespace platform::x11
