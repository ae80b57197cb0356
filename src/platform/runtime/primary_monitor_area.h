#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/runtime/scheduler.h"

struct xcb_connection_t;

namespace platform {

// The primary monitor and what the desktop's panels leave of it for windows, both on the X
// screen. Qt names each monitor's whole size available where there is more than one: the
// panels' own reservations (the struts of the windows the window manager lists or frames) are
// read for the monitor instead; with a single monitor the desktop's work area counts too, which
// also takes in a panel that reserves no strut (GNOME Shell's top bar).
struct MonitorArea {
    QRect place;
    QRect workArea;
};

// None where no GUI application or no screen exists.
std::optional<MonitorArea> primaryMonitorArea();

// Calls `changed` once the monitors or the panels may have changed and settled: a monitor
// added, removed, resized or made the primary one, another program's window listed or gone, or the
// desktop's work area named anew (a laptop docked or undocked, a panel added or moved). Most of
// these change nothing that counts (any program's window comes and goes): `changed` finds out. It
// runs as the scheduler runs every handler, by the settling timer. `monitorsChanging`, where
// given, is called at once at each notice of the monitors themselves, before they settle.
class ScreenChanges : public QObject, public QAbstractNativeEventFilter {
  public:
    ScreenChanges(Scheduler& scheduler, std::function<void()> changed,
                  std::function<void()> monitorsChanging = {});
    ~ScreenChanges() override;
    ScreenChanges(const ScreenChanges&) = delete;
    ScreenChanges& operator=(const ScreenChanges&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void watchScreen(const QScreen* screen);
    void noticed();
    void monitorsNoticed();
    // The windows the manager lists that other programs made, in order of their ids.
    std::vector<std::uint32_t> othersListed(xcb_connection_t* connection) const;

    std::function<void()> changed_;
    std::function<void()> monitorsChanging_;
    Timer settle_;
    std::uint32_t clientListAtom_ = 0;
    std::uint32_t workAreaAtom_ = 0;
    std::uint32_t root_ = 0;
    // The ids the X server hands this connection's windows: (base, mask).
    std::pair<std::uint32_t, std::uint32_t> ownIds_;
    std::vector<std::uint32_t> listedOthers_;
};

}  // namespace platform
