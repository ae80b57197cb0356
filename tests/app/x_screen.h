#pragma once

// A person at a private X server, as a test drives another program's windows: finds a window by
// its caption, looks at the screen and clicks with the pointer through the XTest extension, so
// the clicks reach the program as real input.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace app_test {

class XScreen {
  public:
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // Whether the display is open and has the XTest extension.
    bool ready() const { return display_ != nullptr && hasTest_; }

    // A shown (viewable, not minimised) top-level window with exactly this caption (also inside
    // a window manager's frame), or 0.
    unsigned long findWindow(const QString& caption) const;
    // The window's inner corner on the screen, and its place and size there.
    std::optional<QPoint> origin(unsigned long window) const;
    std::optional<QRect> placeOf(unsigned long window) const;
    // The screen's pixels in `area` (clipped to the screen).
    QImage grab(const QRect& area) const;
    QImage grabScreen() const;
    // The pixels in `area` (the whole screen when empty) once drawing there has settled: two
    // grabs a moment apart alike. The last grab after a few seconds of change (a clock that
    // ticks beneath, say).
    QImage settledGrab(const QRect& area = {}) const;
    // A left click at a screen point: the pointer moves there, presses and releases.
    void click(QPoint at);
    // A double click at a screen point: two clicks in quick succession, well within the
    // double-click interval, without moving in between.
    void doubleClick(QPoint at);
    // The window that has the keyboard (0 when none or the pointer's).
    unsigned long focusWindow() const;
    // The window the keys go to: the one that has the keyboard or, where the keyboard follows
    // the pointer (no window manager took it), the program's window beneath the pointer; 0 when
    // they go nowhere.
    unsigned long keyboardWindow() const;
    // The window the window manager names active (_NET_ACTIVE_WINDOW), or 0.
    unsigned long activeWindow() const;
    // Keys as a keyboard presses them: each key of `keysyms` pressed in order and held, then all
    // released in reverse order (Alt then C: {XK_Alt_L, XK_c}; Ctrl+V: {XK_Control_L, XK_v}).
    void pressKeys(std::initializer_list<unsigned long> keysyms);
    // A key pressed and released as another program sends it to `window` (an event the X
    // server passes on, as automation and some input tools make them), not typed.
    void sendKey(unsigned long window, unsigned long keysym);
    // Types printable ASCII text, a key for each character (with Shift where the keyboard
    // needs it), into whatever has the keyboard.
    void typeText(const std::string& text);
    // Moves the pointer out of the way (a hovered card or button changes its look).
    void park();
    // Moves the pointer to a screen point and leaves it there, without a click.
    void hover(QPoint at);
    // A person's drag with the left button: pressed at `from`, moved in small steps to `to`,
    // released there. Where the program hands the drag to the window manager, the pointer moves
    // once the manager has the request, and the release waits until the window dragged (the one
    // beneath `from`) has come as far as the pointer went.
    void drag(QPoint from, QPoint to);
    // Moves a top-level window (a window manager, where one runs, is asked by the request).
    void moveWindow(unsigned long window, QPoint to);
    // Posts a window message to a program's window as the hall does.
    void postMessage(unsigned long window, std::uint32_t message);

    // A right click at a screen point.
    void rightClick(QPoint at);
    // The same by the keys' X key symbol names ("Escape", "F1", "Alt_L"); names X does not
    // know are left out.
    void pressKeys(const std::vector<std::string>& keys);

    // A program's top-level window as the desktop shows it.
    struct ProgramWindow {
        unsigned long id = 0;
        QString caption;
        QRect place;
        bool shown = false;  // viewable and not minimised
    };
    // The windows of the program with this process id (_NET_WM_PID), bottom to top: those the
    // window manager keeps (_NET_CLIENT_LIST_STACKING), then unmanaged ones (popups) above.
    std::vector<ProgramWindow> windowsOf(std::int64_t pid) const;
    // The windows of the program with this process id that a taskbar lists: those the window
    // manager keeps (_NET_CLIENT_LIST) that do not ask to be left out of it
    // (_NET_WM_STATE_SKIP_TASKBAR).
    std::vector<unsigned long> taskbarEntriesOf(std::int64_t pid) const;
    // Whether `upper` lies above `lower` among the windows of the program with this process id,
    // as the X server stacks the windows that hold them (false when either is not among them).
    bool stackedAbove(std::int64_t pid, unsigned long upper, unsigned long lower) const;
    // The shown window of that program with this size, or 0.
    unsigned long windowSized(std::int64_t pid, QSize size) const;
    // The states the window manager keeps for a window (_NET_WM_STATE), by their atoms' names.
    std::vector<std::string> statesOf(unsigned long window) const;
    // The X screen's size in pixels (empty without a display).
    QSize size() const;
    // What the window manager names the work area of the first desktop (the screen less the
    // panels' strips), if it names one.
    std::optional<QRect> workArea() const;
    // Whether the window manager has mapped the window: ICCCM's WM_STATE, which it sets as it
    // maps a window (with the window's other states), reads NormalState.
    bool mappedByWindowManager(unsigned long window) const;
    // Whether the window manager has marked the window as its own (a WM_STATE other than
    // WithdrawnState) or listed it among its windows (_NET_CLIENT_LIST).
    bool takenInByWindowManager(unsigned long window) const;

    // A window on the screen as the X server stacks it: a child of the root that shows, taken as
    // the program's window inside it (a frame's client), with that program's id and name.
    struct StackedWindow {
        unsigned long id = 0;
        std::int64_t pid = 0;  // 0 where the window names none
        QString caption;
        QString program;  // the class of WM_CLASS ("Tint2", "Xfce4-panel"), else the caption
        QRect place;      // the program's window; for a frame of another program, the frame
    };
    // The shown windows (viewable, not minimised, drawn: no input-only window), bottom to top.
    std::vector<StackedWindow> shownStack() const;
    // The program's window (a child of the root, or a frame's client) whose part holds the keys,
    // or 0 where none does (the root, a window manager's own unmapped window).
    unsigned long keysHolder() const;
    // The window that owns `window` (WM_TRANSIENT_FOR), 0 where none does.
    unsigned long ownerOf(unsigned long window) const;
    // The program id a window names (_NET_WM_PID), 0 where none.
    std::int64_t pidOf(unsigned long window) const;

    // Requests to the window manager, as a taskbar or pager makes them (EWMH, source 2).
    void minimise(unsigned long window);
    void activate(unsigned long window);
    void moveTo(unsigned long window, QPoint to);
    void close(unsigned long window);
    // Adds or removes a state the window manager keeps for the window (_NET_WM_STATE_...).
    void setState(unsigned long window, const char* state, bool on);

  private:
    void pressAndRelease(unsigned int button = 1);
    void sendToRoot(unsigned long window, const char* messageType, std::vector<long> data);
    void key(unsigned long keysym, bool down);
    // Waits (at most two seconds) until no program holds the pointer.
    void settlePointer();

    _XDisplay* display_ = nullptr;
    bool hasTest_ = false;
};

// The stand-in hall's window, where it still shows, would lie over the table's left half: it goes
// beside it. (The client minimises the hall as it shows the table; only where no window
// manager runs does the hall stay on the screen.)
void MoveHallAside(XScreen& screen);

}  // namespace app_test
