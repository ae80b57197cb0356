#include "platform/desktop/x11_desktop.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QWidget>
#include <string>

#include "platform/desktop/x11_top_level_windows.h"
#include "platform/xcb/toolkit_connection.h"
#include "platform/xcb/toolkit_x11.h"

// Xlib's macros (None, Bool, Status, ...) clash with Qt's names: its headers come last.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

// A window can vanish between being found and being used; the default Xlib handler would end
// the program for that. Every error here only means the request had no effect.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The X server a display name reaches: the name without its screen.
std::string serverOf(const char* display) {
    std::string name = display ? display : "";
    const auto colon = name.rfind(':');
    const auto dot = name.rfind('.');
    if (colon != std::string::npos && dot != std::string::npos && dot > colon) name.resize(dot);
    return name;
}

// The display Qt's xcb connection opened (a -display argument counts), which this program's
// windows are on; empty off xcb.
std::string toolkitsDisplay() {
    auto* x11 = platform::toolkitX11();
    Display* toolkit = x11 ? x11->display() : nullptr;
    return toolkit ? XDisplayString(toolkit) : std::string();
}

}  // namespace

struct X11Desktop::Connection {
    Display* own = nullptr;
    XErrorHandler previousHandler = nullptr;
    Atom messageAtom = 0;

    ~Connection() {
        if (own) XCloseDisplay(own);
        XSetErrorHandler(previousHandler);
    }

    // The display to ask what waits for an answer: ours, or, while the toolkit's connection
    // holds the server (which then answers no other connection, so a question on ours would
    // wait for good), the toolkit's, where it reaches the same server (whose atoms are the same).
    Display* forQuestions() const {
        auto* x11 = platform::toolkitX11();
        Display* toolkit = x11 ? x11->display() : nullptr;
        const bool sameServer =
            toolkit && serverOf(XDisplayString(toolkit)) == serverOf(XDisplayString(own));
        return sameServer && xcb::ToolkitServerHold::held() ? toolkit : own;
    }
};

class X11Desktop::Receiver : public QAbstractNativeEventFilter {
  public:
    Receiver(X11Desktop& owner, std::uint32_t atom) : owner_(owner), atom_(atom) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->format != 32 || client->type != atom_) return false;
        owner_.arrived(client->window, client->data.data32[0],
                       static_cast<std::int32_t>(client->data.data32[1]),
                       static_cast<std::int32_t>(client->data.data32[2]));
        return true;
    }

  private:
    X11Desktop& owner_;
    std::uint32_t atom_;
};

std::unique_ptr<X11Desktop> X11Desktop::open(Scheduler& scheduler, const std::string& display) {
    auto connection = std::make_unique<Connection>();
    connection->previousHandler = XSetErrorHandler(ignoreXError);
    const std::string name = display.empty() ? toolkitsDisplay() : display;
    connection->own = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!connection->own) return nullptr;
    Display* x = connection->own;
    connection->messageAtom = XInternAtom(x, "_KORVASH_WINDOW_MESSAGE", False);
    return std::unique_ptr<X11Desktop>(new X11Desktop(scheduler, std::move(connection)));
}

X11Desktop::X11Desktop(Scheduler& scheduler, std::unique_ptr<Connection> connection)
    : Desktop(scheduler), connection_(std::move(connection)) {
    receiver_ =
        std::make_unique<Receiver>(*this, static_cast<std::uint32_t>(connection_->messageAtom));
    if (auto* application = QCoreApplication::instance()) {
        application->installNativeEventFilter(receiver_.get());
    }
}

X11Desktop::~X11Desktop() {
    if (auto* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(receiver_.get());
    }
}

std::uint64_t X11Desktop::currentXWindow(WindowHandle window) const {
    const QWidget* widget = ownWidget(window);
    const std::uint64_t now = widget ? xcb::xWindowNow(*widget) : 0;
    return now != 0 ? now : window.value;
}

WindowHandle X11Desktop::attachedHandle(std::uint64_t xWindow) const {
    if (isOwnWindow(WindowHandle{xWindow})) return WindowHandle{xWindow};
    const WindowHandle own = findOwnWindow(
        [xWindow](const QWidget& widget) { return xcb::xWindowNow(widget) == xWindow; });
    return own ? own : WindowHandle{xWindow};
}

WindowHandle X11Desktop::findWindow(const QString& caption) {
    Display* display = connection_->forQuestions();
    const ::Window found = x11::FindTopLevelWindow(display, caption);
    return found != 0 ? attachedHandle(found) : WindowHandle{};
}

bool X11Desktop::windowExists(WindowHandle window) {
    if (!window) return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(connection_->forQuestions(),
                                static_cast<::Window>(currentXWindow(window)), &attributes) != 0;
}

void X11Desktop::send(Display* display, WindowHandle target, std::uint32_t message,
                      std::int32_t wParam, std::int32_t lParam) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<::Window>(currentXWindow(target));
    event.xclient.message_type = connection_->messageAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(message);
    event.xclient.data.l[1] = wParam;
    event.xclient.data.l[2] = lParam;
    event.xclient.data.l[3] = static_cast<long>(currentXWindow(anyOwnWindow()));
    // An empty mask sends it to the program that made the window.
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
}

void X11Desktop::postMessage(WindowHandle target, std::uint32_t message, std::int32_t wParam,
                             std::int32_t lParam) {
    if (!target) return;
    send(connection_->own, target, message, wParam, lParam);
    XFlush(connection_->own);
}

bool X11Desktop::sendSystemCommand(WindowHandle target, SystemCommand command) {
    if (!windowExists(target)) return false;
    Display* display = connection_->forQuestions();
    send(display, target, kSystemCommandMessage, static_cast<std::int32_t>(command), 0);
    XSync(display, False);
    return true;
}

bool X11Desktop::startProgram(const std::filesystem::path& program, const QString& argument) {
    return QProcess::startDetached(QString::fromStdString(program.string()), {argument});
}

void X11Desktop::launchUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

WindowHandle X11Desktop::handleOf(QWidget& window) {
    return WindowHandle{static_cast<std::uint64_t>(window.winId())};
}

void X11Desktop::arrived(std::uint64_t window, std::uint32_t message, std::int32_t wParam,
                         std::int32_t lParam) {
    // Handled as a posted event, outside Qt's processing of the X event queue, so a window
    // procedure may wait and process events itself.
    scheduler_.post([this, alive = std::weak_ptr(alive_), window, message, wParam, lParam] {
        if (alive.expired()) return;
        const WindowHandle handle = attachedHandle(window);
        if (isOwnWindow(handle)) handleNow(handle, message, wParam, lParam);
    });
}

}  // namespace platform
