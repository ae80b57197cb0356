#pragma once

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/xcb/reply.h"
#include "platform/xcb/toolkit_x11.h"

// The toolkit's own connection to the X server, as the platform's X11 pieces use it (the window
// manager's requests, the forms' views, the desktop's messages, and their tests): their requests
// are then ordered with the toolkit's.
namespace platform::xcb {

// nullptr off X11 or before the application exists.
inline xcb_connection_t* toolkitXConnection() {
    auto* x11 = toolkitX11();
    return x11 ? x11->connection() : nullptr;
}

// The widget's X window now, without making one for a widget that has none (its winId() would);
// 0 while it has none. The widget's own winId() can lag behind a re-creation; its QWindow knows.
inline xcb_window_t xWindowNow(const QWidget& widget) {
    const QWindow* window = widget.windowHandle();
    return window && window->handle() ? xcb_window_t(window->winId())
                                      : xcb_window_t{XCB_WINDOW_NONE};
}

// Where the pointer is on the screen of `window`, which buttons are down and which child of
// `window` it lies in; none without an answer.
inline Reply<xcb_query_pointer_reply_t> queryPointer(xcb_connection_t* connection,
                                                     xcb_window_t window) {
    return replyTo(connection, xcb_query_pointer(connection, window), xcb_query_pointer_reply);
}

// Answers one connection gave, kept for as long as it is open. The toolkit's connection is its
// application's: the answers are dropped with the application, not recognised by the
// connection's address alone, since a program that opens one X server's application after
// another (the tests do) can be given a new connection where a closed one was, and would read
// the last server's answers.
template <typename Answers>
class ConnectionAnswers {
  public:
    Answers& of(xcb_connection_t* connection) {
        QCoreApplication* application = QCoreApplication::instance();
        if (application_ != application || connection_ != connection) {
            answers_ = Answers{};
            application_ = application;
            connection_ = connection;
        }
        return answers_;
    }

  private:
    QPointer<QCoreApplication> application_;
    xcb_connection_t* connection_ = nullptr;
    Answers answers_{};
};

// Each name is asked of the server once per connection: each answer is a round trip, and a
// window changes its states around every show.
inline xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    static ConnectionAnswers<std::map<std::string, xcb_atom_t>> answers;
    auto& atoms = answers.of(connection);
    if (const auto known = atoms.find(name); known != atoms.end()) return known->second;
    const auto reply =
        replyTo(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
                xcb_intern_atom_reply);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    atoms.emplace(name, atom);
    return atom;
}

// Adds `events` to what the connection asks of `window` already (the toolkit's own selection
// there stays, of the root or of a window of its own): a connection has one selection a window,
// which a plain change replaces.
inline void selectMoreOf(xcb_connection_t* connection, xcb_window_t window, std::uint32_t events) {
    const auto attributes = replyTo(connection, xcb_get_window_attributes(connection, window),
                                    &xcb_get_window_attributes_reply);
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | events;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

// Holds the X server for the toolkit's connection alone while it lives (a grab). The server
// then answers no other connection, ours included, and opens none: code that would wait for an
// answer on another connection asks `held()` first, or the program would wait for itself.
//
// The server counts no grabs, so holds nest here: the outermost takes the server and lets it
// go. Like Qt's own grabs, none is taken where QT_XCB_NO_GRAB_SERVER is set (a debugger stopped
// within a hold would freeze the whole desktop): the server is then never held.
class ToolkitServerHold {
  public:
    ToolkitServerHold() : connection_(grabsAllowed() ? toolkitXConnection() : nullptr) {
        if (!connection_ || depth()++ > 0) return;
        xcb_grab_server(connection_);
        xcb_flush(connection_);
    }
    ~ToolkitServerHold() {
        if (!connection_ || --depth() > 0) return;
        xcb_ungrab_server(connection_);
        xcb_flush(connection_);
    }
    ToolkitServerHold(const ToolkitServerHold&) = delete;
    ToolkitServerHold& operator=(const ToolkitServerHold&) = delete;

    static bool held() { return depth() > 0; }

  private:
    static bool grabsAllowed() { return qEnvironmentVariableIsEmpty("QT_XCB_NO_GRAB_SERVER"); }
    // The one thread's holds, nested or not.
    static int& depth() {
        static int holds = 0;
        return holds;
    }

    xcb_connection_t* connection_;
};

}  // namespace platform::xcb
