#pragma once

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

// What the forms layer's X11 pieces share: the toolkit's own connection to the X server (so
// their requests are ordered with the toolkit's), and xcb's replies freed as they go.
namespace forms {

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// nullptr off X11 or before the application exists.
inline xcb_connection_t* toolkitXConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Each name is asked of the server once per connection: each answer is a round trip, and a
// window changes its states around every show.
inline xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    static xcb_connection_t* askedOf = nullptr;
    static std::map<std::string, xcb_atom_t> atoms;
    if (askedOf != connection) {
        atoms.clear();
        askedOf = connection;
    }
    if (const auto known = atoms.find(name); known != atoms.end()) return known->second;
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr),
        &std::free);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    atoms.emplace(name, atom);
    return atom;
}

// Holds the X server for the toolkit's connection alone while it lives (a grab). The server
// then answers no other connection, ours included, and opens none: code that would wait for an
// answer on another connection asks `held()` first, or the program would wait for itself.
class ToolkitServerHold {
  public:
    ToolkitServerHold() : connection_(toolkitXConnection()) {
        if (!connection_) return;
        xcb_grab_server(connection_);
        xcb_flush(connection_);
        ++depth();
    }
    ~ToolkitServerHold() {
        if (!connection_) return;
        --depth();
        xcb_ungrab_server(connection_);
        xcb_flush(connection_);
    }
    ToolkitServerHold(const ToolkitServerHold&) = delete;
    ToolkitServerHold& operator=(const ToolkitServerHold&) = delete;

    static bool held() { return depth() > 0; }

  private:
    // The one thread's holds, nested or not.
    static int& depth() {
        static int holds = 0;
        return holds;
    }

    xcb_connection_t* connection_;
};

}  // namespace forms
