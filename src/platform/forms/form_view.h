#pragma once

#include <QMenu>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/forms/form.h"
#include "platform/forms/form_observer.h"
#include "platform/forms/text_box_input_method.h"
#include "platform/runtime/scheduler.h"
#include "platform/window_manager/managed_window.h"

class QPainter;

namespace forms {

class Container;
class Control;
class WindowOnScreen;

// The Qt view of one window: a top-level widget that draws the window's controls itself from the
// model, as the window system draws a form's lightweight controls, and repaints where they
// change. A window holds hundreds of controls: a widget each cost milliseconds to make, stack
// and show before the window appeared, and a megabyte. Real input goes to the model's entry
// points, so the model's own hit testing decides who gets it, as in tests.
class FormView final : public QWidget, public FormObserver {
  public:
    // followVisibility false: a view that is never shown on screen (for rendering only).
    explicit FormView(Form& form, bool followVisibility = true);
    ~FormView() override;

    void formChanged() override;
    void surfaceChanged(Container& container) override;
    void controlAdded(Control& control) override;
    void controlRemoved(Control& control) override;
    void controlChanged(Control& control) override;
    void orderChanged(Container& container) override;
    void windowRaised() override;
    quintptr nativeWindow() const override;
    bool startSystemMove() override;
    // Hidden and deaf to the model at once; deleted by the event loop once the event under way
    // (if any) is over. Qt may hold this widget while it delivers an event, as its active or
    // focus window, or as the window it is deactivating while another activates: a window
    // unloaded by a handler of that very event was deleted under it.
    void retire(std::unique_ptr<FormObserver> self) override;

    Form& form() const { return form_; }
    // The window's own drawing (its surface and controls) within `dirty`, in window pixels.
    void paintContent(QPainter& painter, const QRegion& dirty) const;
    void popupMenuOpened() override;
    void popupMenuClosed() override;
    void compositionCompleted() override;
    void monitorsFollowed() override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Where the view tells the input method what changes (tests listen in).
    void setInputMethodLink(std::unique_ptr<InputMethodLink> link) {
        inputMethod_ = std::move(link);
    }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;
    // The X server's notifications of the window itself (its ManagedWindow reads its map).
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    bool focusNextPrevChild(bool next) override { return false; }

  private:
    void addTree(Container& container);
    // Controls over their container from the back to the front, each clipped to its rectangle
    // within its container's visible area, all in window pixels.
    void paintChildren(QPainter& painter, const Container& container, QPoint origin,
                       const QRect& visibleArea, const QRegion& dirty) const;
    // Where a container's client area lies in the window, as its controls' rectangles round.
    QPoint originOf(const Container& container) const;
    // The area a container's drawing covers in the window: all of it for the window itself.
    QRect areaOf(const Container& container) const;
    void updateCursor(QPointF at);
    // Frame and (without native stacking) topmost, changed without remaking the native window,
    // which other programs know the window by from load to unload.
    void applyFlags();
    // The model's window state, where it changed since last applied or heard from the window
    // system, or where the view's own move or resize just ended the full-screen state.
    void applyWindowState(bool fullScreenEndedByResize);
    // Topmost through the window manager's state: before a map always, else when it changed.
    void applyStacking(bool beforeMap);
    // The native window this one belongs to on the screen (0: none). A window that stays above
    // the others or comes up by itself belongs to the main window, and so does every window
    // while the main window fills the screen: a window manager stacks a window that fills the
    // screen above every window not its own (i3 shows no other window at all), and maps a
    // window that takes no keys beneath the one that has them.
    quintptr nativeOwner(bool takesKeys) const;
    // Whether the main window (another one) is minimised on the screen now.
    bool mainWindowMinimised() const;
    // The main window has become the active one: the windows that belonged to it only for
    // having come up by themselves belong to none again, and it goes over them, as a window
    // the player turns to covers the others. A full-screen main window keeps them.
    void releaseArrivals();
    // The main window's view, where this is another window's.
    FormView* mainView() const;
    // The windows the main window (this) owns on the screen lie above it, `arrived` (one of
    // them, being mapped or just mapped by the window manager) over the others: as each is
    // mapped and arrives, and after the main window becomes the active one, as a manager that
    // stacks by the keys alone (i3) moves them beneath it then (and again whenever it restacks
    // them, owned_stacking.h).
    void liftOwnedWindows(const FormView* arrived);
    // The main window was minimised or restored: the windows it owns on the screen go and come
    // back with it. Most managers do so themselves; xfwm4 leaves a window that stays above alone
    // on the desktop.
    void followOwnersMinimise(bool minimised);
    // Whether Qt's input method serves this view now (it holds the keyboard focus).
    bool servesInputMethod() const;
    // Whether the window's own pop-up menu has the keys (the window keeps them).
    bool menuHasKeys() const;
    // Takes the pop-up menu off the screen; Qt deletes it once the event under way is over.
    void closeMenu();
    // The window manager shows the window the program minimised (the player brought it back,
    // or the manager never took it away): the model hears of the restore.
    void restoredByManager();
    // Maps the window a handler shows at the scheduler's next pass, where it stands then, if it
    // still shows then (once the window manager has its place, where it must have it ahead).
    void mapOnceHandled();
    // Asks the full-screen state again as the window becomes active, where the window manager
    // ended it while another window was active, or took it without the keys beneath the panels.
    void askFullScreenAgain();
    // Puts a window that comes back (restored by the player, or with its owner) where the model
    // moved it while it was away.
    void placeOnceBack();
    // Once the window manager has shown the window the program restored from its scratchpad:
    // asks the full-screen state again, or puts the window where the model has it.
    void backFromScratchpad();
    // A full-screen main window stays above the other windows while the program has the keys,
    // where the window manager would otherwise put it beneath the desktop's panels as soon as
    // a window it owns has them (xfwm4): asked as it has the keys itself, the only time xfwm4
    // reads the state so, and let go once the keys went to another program, whose windows then
    // come over it as they would.
    void keepFullScreenOverPanels(bool programActive);
    // Takes the window for restored if, in a moment, the manager shows it with the keys while
    // the toolkit still holds it minimised.
    void confirmRestoreSoon();

    Form& form_;  // not to be touched once retired
    bool retired_ = false;
    bool followVisibility_;
    bool nativeStacking_;
    // The window manager moved the window while the monitors changed: it is put back where
    // the model has it once the program has laid its windows out for them.
    bool movedWhileMonitorsChanged_ = false;
    // The primary monitor's corner the window was last placed from.
    QPoint placedFromCorner_;
    // The window was away (minimised, or in i3's scratchpad) as the model last placed it: it is
    // placed as it comes back.
    bool placeHeld_ = false;
    bool syncing_ = false;
    // The main window was restored and has not had the keys since.
    bool activationOfRestore_ = false;
    // Looks again, once the manager has had time to carry out a minimise asked just before,
    // whether a window that got the keys while held minimised shows.
    std::unique_ptr<platform::Timer> restoreCheck_;
    static constexpr int kRestoreCheckMs = 300;
    std::optional<Qt::WindowFlags> appliedFlags_;
    // What the window manager is told of the window, and what it is told again.
    window_manager::ManagedWindow managed_;
    std::optional<WindowState> appliedState_;
    bool appliedFullScreen_ = false;
    // Full screen asked while another window had the keys: asked again once this one has them.
    bool fullScreenAskedInactive_ = false;
    // Shown in the model at the last change: a window mapped again while it stays shown there
    // (back on the screen, or seen again) takes no focus.
    bool shownInModel_ = false;
    // A map is on its way (mapOnceHandled); and the one that may now map the window.
    bool mapPending_ = false;
    bool mapDue_ = false;
    // On an X11 screen: what the screen shows of the window and how see-through ones blend.
    std::unique_ptr<WindowOnScreen> onScreen_;
    // Where each shown control was last drawn, in its container's pixels: a control that moves
    // or hides leaves that area to be repainted.
    std::unordered_map<const Control*, QRect> drawn_;
    // The pop-up menu a control opened, while it shows.
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<InputMethodLink> inputMethod_ = std::make_unique<InputMethodLink>();
    // The focused control the input method was last told of (compared, never followed).
    const Control* toldFocus_ = nullptr;
    // The window manager was asked to move the window for the press under way.
    bool handedMoveOver_ = false;
};

// Gives a window a view of its own (the program does this for every window as it loads).
void attachView(Form& form);

}  // namespace forms
