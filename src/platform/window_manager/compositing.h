#pragma once

// The window manager library's interface: the forms' see-through windows ask it whether a
// compositing manager blends them.

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace window_manager {

// Whether a compositing manager draws the screen: EWMH has it own the selection
// _NET_WM_CM_S<screen>. A manager can start and stop while the program runs, so the owner is
// watched (XFixes tells of every change of the selection's owner) and `changed` runs each
// time the answer changes. The screen is the one Qt's own connection opened (a -display
// argument, a host part in DISPLAY), never one read again from the environment. Only on X11;
// elsewhere there is nothing to watch and no manager.
class CompositingWatch final : public QAbstractNativeEventFilter {
  public:
    explicit CompositingWatch(std::function<void()> changed);
    ~CompositingWatch() override;
    CompositingWatch(const CompositingWatch&) = delete;
    CompositingWatch& operator=(const CompositingWatch&) = delete;

    bool active() const { return active_; }
    // The root window of that screen; 0 off X11.
    std::uint32_t root() const { return root_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

  private:
    bool askOwner() const;

    std::function<void()> changed_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t selection_ = 0;
    std::uint8_t firstXFixesEvent_ = 0;
    bool watchingOwner_ = false;
    bool filtering_ = false;
    bool active_ = false;
};

// Whether the window's X window has a visual with an alpha channel (depth 32), which every
// compositing manager blends by its pixels' own alpha. False off X11 or before it exists.
bool hasAlphaChannel(const QWidget& window);

}  // namespace window_manager
