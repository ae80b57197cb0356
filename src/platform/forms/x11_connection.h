#pragma once

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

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

}  // namespace forms
