#pragma once

#include <QRect>
#include <QRegion>
#include <memory>

class QPainter;

namespace forms {

class FormView;
struct LayeredScreen;

// One of our windows on an X11 screen, as the original's window system showed it rather than
// as the X server would by itself:
// - the screen shows the window only while it is shown in the model, seen at its alpha (above
//   the last fade step) and not wholly off every screen (a window manager keeps part of any
//   window in view, so a window parked off the screen is unmapped there and mapped again when
//   it comes back); the model's Visible, Left and Top stay as set;
// - a see-through window is blended by the compositing manager when one runs; without one the
//   window blends itself over what our own windows show beneath it (another program's windows
//   it cannot read, so over them it stays opaque), and draws again when that changes.
class WindowOnScreen {
  public:
    explicit WindowOnScreen(FormView& view);
    ~WindowOnScreen();
    WindowOnScreen(const WindowOnScreen&) = delete;
    WindowOnScreen& operator=(const WindowOnScreen&) = delete;

    // Whether the native window should be mapped now.
    bool mapped() const;
    // The opacity to ask of the window system: only a compositing manager applies it.
    double nativeOpacity() const;
    // Paints the window blended over our windows beneath it; false when it draws as it is.
    bool paint(QPainter& painter, const QRegion& dirty);
    // The window drew `dirty` (its own pixels) afresh: see-through windows above it follow.
    void drew(const QRegion& dirty);
    // Its place, size, shape, alpha or mapping may have changed: see-through windows over
    // where it was and where it is now draw that part again.
    void placeChanged();

  private:
    friend struct LayeredScreen;
    // Drawn by blending here (a see-through window, no compositing manager).
    bool blendsItself() const;
    // Where the window lies on the screen, as the model places it.
    QRect modelPlace() const;
    QRect screenPlace() const;

    FormView& view_;
    std::shared_ptr<LayeredScreen> screen_;
    QRegion lastSeen_;  // what it covered on the screen when last told of a change
};

}  // namespace forms
