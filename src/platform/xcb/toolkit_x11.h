#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

namespace platform {

// Qt's X11 application: the Xlib display and the xcb connection Qt opened (a -display argument
// counts). nullptr off X11, and where no Qt GUI application exists (a test's core application).
inline QNativeInterface::QX11Application* toolkitX11() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return application ? application->nativeInterface<QNativeInterface::QX11Application>()
                       : nullptr;
}

}  // namespace platform
