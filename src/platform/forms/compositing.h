#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

struct xcb_connection_t;

namespace forms {

// Whether a compositing manager draws the screen: EWMH has it own the selection
// _NET_WM_CM_S<screen>. A manager can start and stop while the program runs, so the owner is
// watched (XFixes tells of every change of the selection's owner) and `changed` runs each
// time the answer changes. Only on X11; elsewhere there is nothing to watch and no manager.
class CompositingWatch final : public QAbstractNativeEventFilter {
  public:
    explicit CompositingWatch(std::function<void()> changed);
    ~CompositingWatch() override;
    CompositingWatch(const CompositingWatch&) = delete;
    CompositingWatch& operator=(const CompositingWatch&) = delete;

    bool active() const { return active_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

  private:
    bool askOwner() const;

    std::function<void()> changed_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t selection_ = 0;
    std::uint8_t firstXFixesEvent_ = 0;
    bool watching_ = false;
    bool active_ = false;
};

}  // namespace forms
