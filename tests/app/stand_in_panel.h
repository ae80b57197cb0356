#pragma once

// A desktop's panel as window managers know it: a dock window along one edge of a monitor that
// reserves its strip of the X screen over that monitor's width (_NET_WM_STRUT_PARTIAL), as GNOME's
// top bar, KDE's, Xfce's and tint2's panels do. The window manager then names what is left for
// other windows (_NET_WORKAREA).
#include <QRect>
#include <QRgb>
#include <QSize>
#include <optional>
#include <string>

struct _XDisplay;

namespace app_test {

class StandInPanel {
  public:
    enum class Edge { Top, Bottom };
    // The panel's plain colour, which nothing of the table shows.
    static constexpr QRgb kColour = 0xffff00ff;

    // Maps the panel, `thickness` pixels, along `edge` of `monitor`, on an X screen of `screen`'s
    // size.
    StandInPanel(const std::string& display, QSize screen, QRect monitor, Edge edge, int thickness);
    ~StandInPanel();
    StandInPanel(const StandInPanel&) = delete;
    StandInPanel& operator=(const StandInPanel&) = delete;

    bool shown() const { return window_ != 0; }
    // Asks for it to be mapped again.
    void askToShow();
    // Whether the window manager has let it show (some managers list no dock among their windows).
    bool viewable() const;
    // Where it lies on the screen.
    QRect place() const { return place_; }
    // What the window manager names the work area of the first desktop, if it names one.
    std::optional<QRect> workArea() const;

  private:
    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    QRect place_;
};

}  // namespace app_test
