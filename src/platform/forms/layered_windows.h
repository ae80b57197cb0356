#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <memory>
#include <optional>

class QPainter;

namespace forms {

class FormView;
struct LayeredScreen;

// One of our windows on an X11 screen, as the original's window system showed it rather than
// as the X server would by itself:
// - the screen shows the window only while it is shown in the model, seen at its alpha (above
//   the last fade step) and not parked off the screen: a window the program's own code places
//   wholly outside every screen (one faded out and moved off) is unmapped there, since a
//   window manager would keep part of it in view, and mapped again when the program brings it
//   back. A window the window manager or the player moves off, or that a change of the screens
//   leaves outside, stays mapped: it is the desktop's to place. The model's Visible, Left and
//   Top stay as set;
// - a see-through window is blended by the compositing manager when one runs, through its own
//   pixels' alpha: our windows but the main one have an alpha channel from their start, so any
//   of them can become see-through without a new X window. Every compositing manager blends such
//   pixels as they are drawn, whereas the window's opacity property GNOME's mutter on Wayland
//   took in only as it changed on a window already mapped, so that a window carrying it from
//   before its map showed opaque now and then. Without a compositing manager the
//   window blends itself over what our own windows show beneath it (another program's windows
//   it cannot read, so over them it stays opaque), and draws again when that changes. The
//   stacking is followed from the X server's events while a window blends itself, and a window
//   under a see-through one is read from the toolkit's buffer of what it last drew, so a blend
//   asks the server nothing, draws no window again and keeps no copy of any.
class WindowOnScreen {
  public:
    explicit WindowOnScreen(FormView& view);
    ~WindowOnScreen();
    WindowOnScreen(const WindowOnScreen&) = delete;
    WindowOnScreen& operator=(const WindowOnScreen&) = delete;

    // Whether the native window should be mapped now; takes note of a new place the program
    // gave the window.
    bool mapped();
    // The window system moved the window (the model follows it next): wherever that is, the
    // window is not parked.
    void movedByWindowSystem();
    // Whether the window is to have an alpha channel (made so before its X window exists).
    static bool wantsAlphaChannel(const FormView& view);
    // The opacity to ask of the window system: only a compositing manager applies it, and only
    // to a see-through window without an alpha channel (a server without such a visual).
    double nativeOpacity() const;
    // Paints the window at its alpha for the compositing manager, or blended over our windows
    // beneath it; false when it is to draw itself as it is.
    bool paint(QPainter& painter, const QRegion& dirty);
    // The window drew `dirty` (its own pixels) afresh: see-through windows above it follow.
    void drew(const QRegion& dirty);
    // Its place, size, shape, alpha or mapping may have changed: see-through windows over
    // where it was and where it is now draw that part again.
    void placeChanged();

    // The X server's answers the screen's stacking has waited for.
    static std::uint64_t stackingAnswers();
    // The windows' drawings drawn afresh for a blend, where none was read from what a window
    // last drew.
    static std::uint64_t drawingsDrawnAfresh();
    // Whether the screen's windows are being followed (only while one of ours blends itself).
    static bool followingScreen();
    // Whether the stacking is followed from events and the windows under see-through ones are
    // read from what they last drew (the default), or the stacking is asked at every use and
    // each window beneath is drawn again for each blend: a benchmark compares the two.
    static void rememberScreen(bool remember);

  private:
    friend struct LayeredScreen;
    // Drawn by blending here (a see-through window, no compositing manager).
    bool blendsItself() const;
    // The alpha its pixels carry for the compositing manager to blend, if any.
    std::optional<int> alphaForCompositor() const;
    // Its X window has an alpha channel (asked of the server once it exists).
    bool alphaChannel() const;
    // What the window last drew, read in place from the toolkit's buffer of it (no copy), where
    // it has one.
    std::optional<QImage> storedDrawing() const;
    // Its own drawing (no blending) of `area` (its pixels), drawn afresh.
    QImage drawingOf(const QRect& area) const;
    // Where the window lies on the screen, as the model places it.
    QRect modelPlace() const;
    QRect screenPlace() const;

    FormView& view_;
    std::shared_ptr<LayeredScreen> screen_;
    QRegion lastSeen_;  // what it covered on the screen when last told of a change
    QRect placed_;      // the model's place when last mapped or moved by the window system
    bool parked_ = false;
    mutable std::optional<bool> alphaChannel_;

    static inline std::uint64_t drawnAfresh_ = 0;
};

}  // namespace forms
