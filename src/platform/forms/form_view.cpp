#include "platform/forms/form_view.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/control_painter.h"
#include "platform/forms/forms.h"
#include "platform/forms/input.h"
#include "platform/forms/key_codes.h"
#include "platform/forms/keyboard_focus.h"
#include "platform/forms/layered_windows.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/placement.h"
#include "platform/forms/popup_menu_view.h"
#include "platform/forms/text_box.h"
#include "platform/forms/text_box_input_method.h"
#include "platform/window_manager/compositing.h"
#include "platform/window_manager/owned_stacking.h"
#include "platform/window_manager/primary_monitor.h"
#include "platform/window_manager/system_move.h"
#include "platform/window_manager/window_stacking.h"

namespace forms {

using window_manager::cancelWindowManagerMove;
using window_manager::fillsItsMonitor;
using window_manager::leftButtonHeldNow;
using window_manager::nativeStackingAvailable;
using window_manager::primaryMonitorCorner;

namespace {

int rounded(float pixels) {
    return int(std::lround(pixels));
}

QRect displayRect(const QRectF& rect) {
    return QRect(rounded(float(rect.x())), rounded(float(rect.y())), rounded(float(rect.width())),
                 rounded(float(rect.height())));
}

Qt::CursorShape cursorShape(int pointer) {
    switch (pointer) {
        case pointer::Cross:
            return Qt::CrossCursor;
        case pointer::IBeam:
            return Qt::IBeamCursor;
        case pointer::SizeAll:
            return Qt::SizeAllCursor;
        case pointer::Custom:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

// The events that the view's handlers hand to the model (a retired view drops them).
bool reachesModel(QEvent::Type type) {
    switch (type) {
        case QEvent::Paint:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::InputMethodQuery:
        case QEvent::ContextMenu:
        case QEvent::Close:
        case QEvent::WindowStateChange:
        case QEvent::Move:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::ToolTip:
        case QEvent::Enter:
        case QEvent::Leave:
            return true;
        default:
            return false;
    }
}

QCursor cursorFor(const Control& control) {
    if (control.mousePointer() == pointer::Custom && !control.mouseIcon().isEmpty()) {
        return QCursor(QPixmap::fromImage(control.mouseIcon().image()), 12, 4);
    }
    return QCursor(cursorShape(control.mousePointer()));
}

}  // namespace

FormView::FormView(Form& form, bool followVisibility)
    : QWidget(nullptr),
      form_(form),
      followVisibility_(followVisibility),
      nativeStacking_(followVisibility && nativeStackingAvailable()),
      managed_(*this, form.forms().scheduler()) {
    setMouseTracking(true);
    // paintEvent covers the whole window, with the form's colour or its opaque picture: Qt need
    // not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    if (nativeStacking_) {
        onScreen_ = std::make_unique<WindowOnScreen>(*this);
        // Asked for before the X window exists: its visual is chosen as it is made.
        if (WindowOnScreen::wantsAlphaChannel(*this)) setAttribute(Qt::WA_TranslucentBackground);
    }
    addTree(form_);
    formChanged();
    if (nativeStacking_) {
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive) keepFullScreenOverPanels(false);
                });
    }
}

FormView::~FormView() = default;

void FormView::addTree(Container& container) {
    for (Control* control : container.children()) {
        if (control->visible()) drawn_[control] = displayRect(control->rectInContainer());
        if (auto* box = dynamic_cast<PictureBox*>(control)) addTree(*box);
    }
}

QPoint FormView::originOf(const Container& container) const {
    const auto* control = dynamic_cast<const Control*>(&container);
    if (!control || !control->container()) return {0, 0};
    return originOf(*control->container()) + displayRect(control->rectInContainer()).topLeft();
}

QRect FormView::areaOf(const Container& container) const {
    const auto* control = dynamic_cast<const Control*>(&container);
    if (!control || !control->container()) return rect();
    return displayRect(control->rectInContainer()).translated(originOf(*control->container()));
}

void FormView::controlAdded(Control& control) {
    controlChanged(control);
}

// The control's container may already be gone: the whole window repaints.
void FormView::controlRemoved(Control& control) {
    if (drawn_.erase(&control)) update();
}

void FormView::controlChanged(Control& control) {
    const QPoint origin = originOf(*control.container());
    if (const auto was = drawn_.find(&control); was != drawn_.end()) {
        update(was->second.translated(origin));
        drawn_.erase(was);
    }
    if (!control.visible()) return;
    const QRect now = displayRect(control.rectInContainer());
    drawn_[&control] = now;
    update(now.translated(origin));
    // The input method follows the focused control's caret, and the focus itself: also where
    // the control it last heard of lost the focus to none.
    const Control* focused = form_.activeControl();
    if ((&control == focused || &control == toldFocus_) && servesInputMethod()) {
        toldFocus_ = focused;
        inputMethod_->update(Qt::ImQueryAll);
    }
}

void FormView::orderChanged(Container& container) {
    update(areaOf(container));
}

void FormView::surfaceChanged(Container& container) {
    update(areaOf(container));
}

void FormView::formChanged() {
    syncing_ = true;
    setWindowTitle(form_.caption());
    applyFlags();
    const QRect place = screenPlaceOf(form_);
    placedFromCorner_ = primaryMonitorCorner();
    // Qt's X11 plug-in asks the window manager to end a window's full-screen state at each
    // change of its place or size the program makes, and the toolkit's own state forgets it.
    const bool heldFullScreen = windowState() & Qt::WindowFullScreen;
    // A window held away keeps its place and size on the screen till it comes back (the table
    // laid out anew for the monitors meanwhile): Qt's X11 plug-in shows a minimised window it
    // moves or resizes, which the model would take for the player's restore, and i3 ignores a
    // move of a window in its scratchpad, which the toolkit would take as made.
    const bool restoring =
        appliedState_ == WindowState::Minimized && form_.windowState() != WindowState::Minimized;
    placeHeld_ =
        ((windowState() & Qt::WindowMinimized) && !restoring) || managed_.awayWhereMovesGoUnheard();
    if (!placeHeld_) {
        if (!managed_.placement().movedByManagerAlone()) move(place.topLeft());
        managed_.setSize(place.size());
    }
    const bool fullScreenEndedByResize = heldFullScreen && !(windowState() & Qt::WindowFullScreen);
    if (onScreen_) {
        setWindowOpacity(onScreen_->nativeOpacity());
    } else {
        setWindowOpacity(form_.alpha() ? *form_.alpha() / 255.0 : 1.0);
    }
    if (form_.region()) {
        setMask(*form_.region());
    } else {
        clearMask();
    }
    if (!form_.icon().isEmpty()) setWindowIcon(QIcon(QPixmap::fromImage(form_.icon().image())));
    if (followVisibility_) {
        const bool mapped = onScreen_ ? onScreen_->mapped() : form_.visible();
        if (mapped && !isVisible() && !mapDue_ && form_.forms().scheduler().handling()) {
            mapOnceHandled();
        } else if (mapped && !isVisible()) {
            // A window manager forgets a withdrawn window's states, possibly only after the
            // window is mapped again: told before the map and once more after it.
            applyStacking(true);
            // Mapped again while it stays shown in the model (back on the screen, seen again),
            // a window takes no keys; shown there, it takes them when the model says so.
            const bool takesKeys = !shownInModel_ && form_.takesKeysWhenShown();
            quintptr owner = nativeOwner(takesKeys);
            bool ownedForItsArrival =
                owner != 0 && !form_.topmost() && !form_.tooltipLike() && !takesKeys;
            // Shown while the window it belongs to is minimised, it comes up with that window.
            const bool minimised = owner != 0 && mainWindowMinimised();
            // One that takes the keys beside the framed table belongs to it while it arrives,
            // so that it comes up over the program's other windows with the keys, as on the
            // system the game was made for. Of no owner, a manager that prevents focus stealing
            // maps it beneath the window with the keys where a window staying above would
            // cover it (mutter), or lifts the table with its own windows over it as one of
            // them comes (KWin, as a speech bubble comes).
            if (owner == 0 && takesKeys && !mainWindowMinimised() &&
                window_manager::ManagedWindow::managerMayMapWithoutTheKeysAsked()) {
                owner = nativeOwner(false);
                ownedForItsArrival = owner != 0;
            }
            managed_.map({.takesKeys = takesKeys,
                          .ownTaskbarEntry = !mainView(),
                          .owner = owner,
                          .minimised = minimised},
                         ownedForItsArrival);
            // Among the windows the main window keeps above it from now on, also while the
            // program sleeps before it hears of the map.
            if (FormView* main = owner != 0 ? mainView() : nullptr) main->liftOwnedWindows(this);
        }
        if (!mapped && isVisible()) managed_.unmap();
        // Not yet on the screen, it comes up there as shown anew.
        if (!mapPending_) shownInModel_ = form_.visible();
        applyWindowState(fullScreenEndedByResize);
        if (isVisible()) applyStacking(false);
        if (isVisible()) managed_.placement().placedAt(place.topLeft());
    }
    update();
    if (onScreen_) onScreen_->placeChanged();
    syncing_ = false;
}

void FormView::mapOnceHandled() {
    if (std::exchange(mapPending_, true)) return;
    // A window a handler shows comes up once that handler is done, where the handler left it:
    // the game shows a window and only then moves it (a quick phrase's bubble, then moved to
    // its seat), and loads some windows only to read or to hide them (the illegal-play notice),
    // whose brief map the window managers took for one to keep: marco brought the minimised
    // table back with it, xfwm4 mapped it again, empty, at each restore of the table.
    form_.forms().scheduler().post([view = QPointer<FormView>(this)] {
        if (!view || view->retired_) return;
        const bool mapped = view->onScreen_ ? view->onScreen_->mapped() : view->form_.visible();
        if (!mapped) {
            view->mapPending_ = false;
            view->shownInModel_ = view->form_.visible();
            return;
        }
        // sway centres a window as it maps it: it hears of the place first.
        view->managed_.placement().placeBeforeMap(screenPlaceOf(view->form_).topLeft(), [view] {
            if (!view || view->retired_) return;
            view->mapPending_ = false;
            view->mapDue_ = true;
            view->formChanged();
            view->mapDue_ = false;
        });
    });
}

void FormView::applyWindowState(bool fullScreenEndedByResize) {
    const bool fullScreen = form_.borderless() && fillsItsMonitor(geometry());
    // A full-screen table laid out anew for a monitor of another size (1024 x 768, then
    // 1366 x 768) stays full-screen: it asks for the state again.
    const bool askedAgain = fullScreen && fullScreenEndedByResize;
    if (appliedState_ == form_.windowState() && appliedFullScreen_ == fullScreen && !askedAgain) {
        return;
    }
    const bool wasMinimised = appliedState_ == WindowState::Minimized;
    const bool restoredByProgram = wasMinimised && form_.windowState() != WindowState::Minimized &&
                                   nativeStacking_ && isVisible() && !form_.neverTakesKeys() &&
                                   managed_.minimisedByManager();
    appliedState_ = form_.windowState();
    if (nativeStacking_ && isVisible() && !window_manager::ManagedWindow::managerMinimises()) {
        if (appliedState_ == WindowState::Minimized && !wasMinimised) {
            managed_.minimiseToScratchpad([view = QPointer<FormView>(this)] {
                if (view && !view->retired_) view->restoredByManager();
            });
        } else if (appliedState_ != WindowState::Minimized && wasMinimised) {
            // A full-screen window is placed by the manager over its monitor.
            managed_.restoreFromScratchpad(
                [view = QPointer<FormView>(this)] {
                    if (view && !view->retired_) view->backFromScratchpad();
                },
                fullScreen ? std::nullopt : std::optional(screenPlaceOf(form_).topLeft()));
        }
    }
    appliedFullScreen_ = fullScreen;
    // A maximise the window manager made of itself stays: the program's restore lifts only a
    // minimise (its own or the player's). A borderless window its monitor's size covers the
    // panels there, as it would the taskbar on Windows.
    Qt::WindowStates state = windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen);
    if (fullScreen) state |= Qt::WindowFullScreen;
    // Where the manager minimises nothing, the toolkit's state stays that of a window shown (the
    // scratchpad took it away), which the windows it owns would otherwise come up with.
    if (appliedState_ == WindowState::Minimized &&
        window_manager::ManagedWindow::managerMinimises()) {
        state |= Qt::WindowMinimized;
    }
    if (appliedState_ == WindowState::Maximized) state |= Qt::WindowMaximized;
    if (windowState() != state) setWindowState(state);
    if (restoredByProgram) managed_.activateOnceRestored();
    fullScreenAskedInactive_ = fullScreen && !isActiveWindow();
    if (!fullScreen) managed_.stayAboveWhileActive(false);
}

void FormView::keepFullScreenOverPanels(bool programActive) {
    if (retired_ || !nativeStacking_ || form_.forms().mainForm() != &form_) return;
    managed_.stayAboveWhileActive(programActive && appliedFullScreen_ &&
                                  window_manager::fullScreenCoversPanelsOnlyWithTheKeys());
}

void FormView::askFullScreenAgain() {
    const bool askedInactive = std::exchange(fullScreenAskedInactive_, false);
    if (!appliedFullScreen_ || !nativeStacking_) return;
    // i3 ends a full-screen window's state when it activates another window (a window of ours
    // over it clicked, which the toolkit asks i3 to activate); the table takes the state again
    // as it has the keys back, which i3 leaves it then.
    const bool toolkitHolds = windowState() & Qt::WindowFullScreen;
    if (toolkitHolds && !managed_.heldFullScreen()) {
        // The toolkit missed the end: i3 ended the state as it took the window to the
        // scratchpad, the state the toolkit was given meanwhile went unheard there, and the
        // toolkit tells of a state's change only against the last one it heard. Only added, as
        // from the scratchpad.
        managed_.askFullScreen();
        return;
    }
    const bool endedByManager = !toolkitHolds;
    // xfwm4 lifts a full-screen window over the panels only when it takes the state with the
    // keys; one that gets the keys later stays beneath them.
    const bool beneathPanels =
        askedInactive && window_manager::fullScreenCoversPanelsOnlyWithTheKeys();
    if (!endedByManager && !beneathPanels) return;
    const bool wasSyncing = syncing_;
    syncing_ = true;
    if (!endedByManager) setWindowState(windowState() & ~Qt::WindowFullScreen);
    setWindowState(windowState() | Qt::WindowFullScreen);
    syncing_ = wasSyncing;
}

void FormView::backFromScratchpad() {
    if (appliedState_ == WindowState::Minimized) return;
    // What the model changed while the window was away and i3 ignored (its size, the table laid
    // out anew for the monitors) is asked now that it shows.
    formChanged();
    if (!appliedFullScreen_) return;
    // i3 ends the state of a window it takes to the scratchpad, and may end it again as it
    // shows it: the toolkit's request, which went as the show was asked, can reach it first and
    // be lost. Asked once the show is done, and only added: a request to end it first would
    // have i3 float the window where it likes meanwhile.
    managed_.askFullScreen();
}

void FormView::applyFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (form_.borderless()) flags |= Qt::FramelessWindowHint;
    if (form_.topmost() && !nativeStacking_) flags |= Qt::WindowStaysOnTopHint;
    // Never given the keys by any window manager (ICCCM's input hint off): a click on such a
    // window, or the pointer entering it where the keys follow the pointer (i3), leaves them
    // where they are, and the toolkit asks no activation of it.
    if (form_.neverTakesKeys()) flags |= Qt::WindowDoesNotAcceptFocus;
    if (flags == appliedFlags_) return;
    appliedFlags_ = flags;
    QWindow* window = windowHandle();
    if (!window || !window->handle()) {
        setWindowFlags(flags);
        return;
    }
    // QWidget::setWindowFlags would hide the window and rebuild it: the new flags go to the
    // native window as it is (the frame through the window manager's hints).
    overrideWindowFlags(flags);
    window->setFlags(flags);
    // Qt's flags carry no stacking here, and it tells the window manager so: said again after.
    managed_.stackingForgotten();
}

void FormView::applyStacking(bool beforeMap) {
    if (!nativeStacking_) return;
    managed_.stayAbove(form_.topmost(), beforeMap, nativeOwner(true));
}

quintptr FormView::nativeOwner(bool takesKeys) const {
    const Form* main = form_.forms().mainForm();
    if (!nativeStacking_ || !main || main == &form_) return 0;
    const auto* mainView = dynamic_cast<const FormView*>(main->view());
    const bool mainFillsTheScreen = mainView && mainView->appliedFullScreen_;
    if (!form_.topmost() && !form_.tooltipLike() && takesKeys && !mainFillsTheScreen) return 0;
    return main->nativeWindow();
}

bool FormView::mainWindowMinimised() const {
    const FormView* view = mainView();
    return view && (view->windowState() & Qt::WindowMinimized);
}

void FormView::releaseArrivals() {
    // A full-screen main window keeps them: the manager stacks it over every window but its own
    // (openbox in a layer of its own), and one released would lie beneath it.
    if (appliedFullScreen_) return;
    bool released = false;
    for (Form* other : form_.forms().openForms()) {
        auto* view = dynamic_cast<FormView*>(other->view());
        if (!view || view == this || !view->managed_.ownedForItsArrival()) continue;
        view->managed_.releaseFromOwner();
        released = true;
    }
    if (released) raise();
}

FormView* FormView::mainView() const {
    const Form* main = form_.forms().mainForm();
    auto* view = main ? dynamic_cast<FormView*>(main->view()) : nullptr;
    return view && view != this && !view->retired_ ? view : nullptr;
}

void FormView::liftOwnedWindows(const FormView* arrived) {
    const quintptr owner = nativeWindow();
    std::vector<quintptr> owned;
    for (Form* other : form_.forms().openForms()) {
        auto* view = dynamic_cast<FormView*>(other->view());
        if (!view || view == this || view->retired_ || view->managed_.owner() != owner ||
            !view->isVisible() || (view->windowState() & Qt::WindowMinimized)) {
            continue;
        }
        owned.push_back(view->nativeWindow());
    }
    window_manager::liftAboveOwner(form_.forms().scheduler(), owner, owned,
                                   arrived ? arrived->nativeWindow() : 0);
}

void FormView::followOwnersMinimise(bool minimised) {
    const quintptr owner = nativeWindow();
    for (Form* other : form_.forms().openForms()) {
        auto* view = dynamic_cast<FormView*>(other->view());
        if (!view || view == this || view->retired_ || view->managed_.owner() != owner) continue;
        if (minimised) {
            view->managed_.minimiseWithOwner();
        } else {
            view->managed_.restoreWithOwner();
            view->placeOnceBack();
        }
    }
}

void FormView::placeOnceBack() {
    if (!placeHeld_) return;
    form_.forms().scheduler().post([view = QPointer<FormView>(this)] {
        if (view && !view->retired_ && view->placeHeld_) view->formChanged();
    });
}

void FormView::windowRaised() {
    raise();
    // Brought forward by itself, a window leaves the keys with the one that has them. One
    // being mapped to take them gets them from the window manager as it maps it; asked to
    // activate it besides, i3 ends the full-screen state of the window that fills the screen.
    if (form_.forms().activeForm() == &form_ && !managed_.arriving()) activateWindow();
}

quintptr FormView::nativeWindow() const {
    return quintptr(winId());
}

bool FormView::startSystemMove() {
    QWindow* window = windowHandle();
    if (!window || !window->isVisible()) return false;
    // A tap (press and release together): the move ends at once, as the original's move loop
    // does when it finds the button up.
    if (!leftButtonHeldNow(*this)) return true;
    handedMoveOver_ = window->startSystemMove();
    return handedMoveOver_;
}

void FormView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!onScreen_ || !onScreen_->paint(painter, event->region())) {
        paintContent(painter, event->region());
    }
    if (onScreen_) onScreen_->drew(event->region());
}

void FormView::paintContent(QPainter& painter, const QRegion& dirty) const {
    if (!form_.surface().covers(size())) painter.fillRect(rect(), toQColor(form_.backColor()));
    form_.surface().drawOn(painter);
    paintChildren(painter, form_, QPoint(0, 0), rect(), dirty);
}

void FormView::paintChildren(QPainter& painter, const Container& container, QPoint origin,
                             const QRect& visibleArea, const QRegion& dirty) const {
    for (const Control* child : container.children()) {
        if (!child->visible()) continue;
        const QRect area = displayRect(child->rectInContainer()).translated(origin);
        const QRect shown = area & visibleArea;
        if (shown.isEmpty() || !dirty.intersects(shown)) continue;
        // Each control starts from a fresh painter's state, as a widget of its own would.
        painter.save();
        painter.setClipRect(shown);
        painter.translate(area.topLeft());
        paintControl(painter, *child, QRectF(0, 0, area.width(), area.height()));
        painter.restore();
        if (const auto* box = dynamic_cast<const PictureBox*>(child)) {
            paintChildren(painter, *box, area.topLeft(), shown, dirty);
        }
    }
}

void FormView::updateCursor(QPointF at) {
    const Control* control = form_.controlAt(at);
    setCursor(control ? cursorFor(*control) : QCursor(Qt::ArrowCursor));
}

void FormView::mousePressEvent(QMouseEvent* event) {
    handedMoveOver_ = false;
    // A click makes its window the active one, which takes the keys: the window manager's
    // click to focus, done here where no window manager runs. A window that never takes the
    // keys never becomes active, so it asks for nothing.
    if (followVisibility_ && !isActiveWindow() && !form_.neverTakesKeys()) activateWindow();
    form_.mouseDown(event->position(), toolkitButton(event->button()),
                    toolkitShift(event->modifiers()));
}

void FormView::mouseMoveEvent(QMouseEvent* event) {
    form_.mouseMove(event->position(), toolkitButtons(event->buttons()),
                    toolkitShift(event->modifiers()));
    if (form_.isLoaded()) updateCursor(event->position());
}

void FormView::mouseReleaseEvent(QMouseEvent* event) {
    // The window manager takes the release of a move it runs: one that reaches the program came
    // before the manager began, which would then move the window until the next click.
    if (std::exchange(handedMoveOver_, false)) cancelWindowManagerMove(*this);
    form_.mouseUp(event->position(), toolkitButton(event->button()),
                  toolkitShift(event->modifiers()));
}

void FormView::mouseDoubleClickEvent(QMouseEvent* event) {
    form_.mouseDoubleClick(event->position(), toolkitButton(event->button()),
                           toolkitShift(event->modifiers()));
}

void FormView::wheelEvent(QWheelEvent* event) {
    if (const int delta = event->angleDelta().y()) form_.mouseWheel(event->position(), delta);
    event->accept();
}

void FormView::keyPressEvent(QKeyEvent* event) {
    const int shift = toolkitShift(event->modifiers());
    if (const int code = toolkitKeyCode(*event)) form_.keyDown(code, shift);
    // Ctrl with a letter makes the control character 1..26 (Ctrl+V, 22, pastes in a text box);
    // Alt with a key makes none.
    const bool ctrl = (shift & kCtrlMask) != 0;
    const bool alt = (shift & kAltMask) != 0;
    if (ctrl && !alt) {
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
            form_.keyPress(event->key() - Qt::Key_A + 1);
        }
        return;
    }
    if (alt) return;
    // The characters the key makes, as KeyPress codes (Enter, Backspace, Esc, Tab included).
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return form_.keyPress(key::Return);
        case Qt::Key_Backspace:
            return form_.keyPress(key::Backspace);
        case Qt::Key_Escape:
            return form_.keyPress(key::Escape);
        case Qt::Key_Tab:
            return form_.keyPress(key::Tab);
        default:
            break;
    }
    QString typed = event->text();
    typed.removeIf([](QChar ch) { return ch.unicode() < 32 || ch.unicode() == 127; });
    if (!typed.isEmpty()) form_.textByUser(typed);
}

void FormView::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;  // the original repeats KeyDown only
    if (const int code = toolkitKeyCode(*event)) {
        form_.keyUp(code, toolkitShift(event->modifiers()));
    }
}

void FormView::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
    // What an input method sends to a view that no longer has the keys (it finishes the
    // composition as the focus leaves), or its late commit of a composition a box completed
    // itself, is not typed: the box committed what it showed, into itself.
    if (!form_.takesInputMethodText(event->preeditString(), event->commitString())) return;
    // The window's own pop-up menu leaves the keys with it, though Qt's input method serves the
    // menu meanwhile (one commits the composition into the window as the menu takes over).
    if (!servesInputMethod() && !menuHasKeys()) return form_.keysLeftProgramByUser();
    // A composition cleared with nothing committed while another program already has the keys:
    // the input method let it go for the focus change the toolkit has yet to report.
    const auto* box = dynamic_cast<const TextBox*>(form_.activeControl());
    const bool cleared = event->preeditString().isEmpty() && event->commitString().isEmpty();
    if (cleared && box && !box->composition().isEmpty() && keyboardFocusElsewhere(*this)) {
        return form_.keysLeftProgramByUser();
    }
    // The composition shows at the caret, with the caret where the input method's cursor
    // stands, until it commits; what it commits replaces the range it names around the caret
    // and is typed.
    int caret = int(event->preeditString().size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) caret = attribute.start;
    }
    form_.compositionByUser(event->preeditString(), caret);
    if (event->replacementStart() != 0 || event->replacementLength() != 0) {
        form_.replacementByUser(event->replacementStart(), event->replacementLength());
    }
    if (!event->commitString().isEmpty()) form_.textByUser(event->commitString());
}

bool FormView::servesInputMethod() const {
    return QGuiApplication::focusObject() == this;
}

bool FormView::menuHasKeys() const {
    return menu_ && QApplication::activePopupWidget() == menu_.get();
}

void FormView::compositionCompleted() {
    if (servesInputMethod()) inputMethod_->reset();
}

QVariant FormView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const auto* box = dynamic_cast<const TextBox*>(form_.activeControl());
    if (!box) return query == Qt::ImEnabled ? QVariant(false) : QWidget::inputMethodQuery(query);
    return textBoxInputMethodQuery(*box, box->rectInForm().topLeft(), query);
}

void FormView::popupMenuOpened() {
    const auto& menu = form_.popupMenu();
    if (!menu) return;
    closeMenu();
    // The pick and the closing come later, from the event loop: a window gone by then hears
    // neither, and they name their menu, so a later one opened meanwhile is left alone.
    menu_ = makePopupMenu(*this, *menu, [this, id = menu->id](int entry) {
        if (!retired_) form_.menuChosenByUser(id, entry);
    });
    // A pick comes after the menu hides: the closing is told once the pick had its turn.
    connect(
        menu_.get(), &QMenu::aboutToHide, this,
        [this, id = menu->id] {
            if (!retired_) form_.menuClosedByUser(id);
        },
        Qt::QueuedConnection);
    menu_->popup(mapToGlobal(menu->at.toPoint()));
}

void FormView::popupMenuClosed() {
    closeMenu();
}

// The menu may be the one whose pick runs now: it goes once that event is over.
void FormView::closeMenu() {
    if (!menu_) return;
    menu_->hide();
    menu_.release()->deleteLater();
}

void FormView::closeEvent(QCloseEvent* event) {
    event->ignore();  // the model decides; unloading hides this view
    form_.closeByUser();
}

void FormView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && onScreen_) onScreen_->placeChanged();
    if (event->type() != QEvent::WindowStateChange || !followVisibility_) return;
    const auto oldState = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const bool fullScreenEnded =
        (oldState & Qt::WindowFullScreen) && !(windowState() & Qt::WindowFullScreen);
    // Ended by the manager, not asked (the table it shows still fills its monitor): it stays
    // in its place meanwhile, where the game's windows over it are placed.
    if (fullScreenEnded && !syncing_ && appliedFullScreen_ && isVisible() &&
        appliedState_ != WindowState::Minimized) {
        managed_.placement().fullScreenEndedByManager(screenPlaceOf(form_).topLeft());
    }
    const bool minimised = windowState() & Qt::WindowMinimized;
    const bool wasMinimised = oldState & Qt::WindowMinimized;
    if (nativeStacking_ && minimised != wasMinimised && form_.forms().mainForm() == &form_) {
        followOwnersMinimise(minimised);
        // The windows that came up meanwhile come back over the main window with it: the
        // activation that comes with the restore is their arrival's, not the next one that lets
        // them go of their owner (let go then, they lay beneath the table as often as not:
        // openbox restores them and lifts the table as it pleases).
        activationOfRestore_ = !minimised;
    }
    if (wasMinimised && !minimised) placeOnceBack();
    if (syncing_ || minimised == wasMinimised) return;
    // A window that belongs to the main window goes down with it and comes back with it: the
    // manager's minimise of it is the owner's, not the player's. Heard late (the toolkit reads
    // the state as it handles the notice, when the owner may already be back), the model would
    // ask it of the manager again, and openbox minimises a window's owner with it.
    if (minimised && managed_.owner() != 0 && mainView()) return;
    // A window without a sizing border that shows maximised was maximised by the window manager
    // of itself, not by the player: the model hears only of the minimise and the restore (not
    // of i3's ending the full-screen state of a window it takes to its scratchpad).
    const WindowState state = minimised ? WindowState::Minimized : WindowState::Normal;
    appliedState_ = state;
    form_.windowStateChangedByUser(state);
}

void FormView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (onScreen_) onScreen_->placeChanged();
    // The player moves no window the manager holds minimised, nor any while the monitors change:
    // those moves are the manager's own (openbox and i3 keeping windows on the monitors left
    // after a change of them), and taken for the player's, the window would stand off the table
    // after the table's layout moved it along. The layout puts them back (monitorsFollowed).
    if (!syncing_ && followVisibility_ && isVisible() && form_.forms().monitorsChanging()) {
        movedWhileMonitorsChanged_ = true;
        return;
    }
    if (!syncing_ && followVisibility_ && isVisible() &&
        !managed_.placement().answerReportedPlace(pos()) && !managed_.minimisedByManager()) {
        if (onScreen_) onScreen_->movedByWindowSystem();
        form_.movedByUser(QPointF(pos() - primaryMonitorCorner()));
    }
}

void FormView::monitorsFollowed() {
    const bool movedByManager = std::exchange(movedWhileMonitorsChanged_, false);
    // The model's places count from the primary monitor's corner: where that moved, so does the
    // window, though its place in the model (and the table's beneath it) stayed.
    if (!movedByManager && placedFromCorner_ == primaryMonitorCorner()) return;
    if (retired_ || !isVisible() || managed_.minimisedByManager()) return;
    if (pos() != screenPlaceOf(form_).topLeft()) formChanged();
}

bool FormView::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (!retired_ && followVisibility_ && managed_.nativeEvent(eventType, message) &&
        managed_.owner() != 0) {
        if (auto* owner = mainView(); owner && owner->nativeWindow() == managed_.owner()) {
            owner->liftOwnedWindows(this);
        }
    }
    if (!retired_ && managed_.takeBroughtBack()) restoredByManager();
    return QWidget::nativeEvent(eventType, message, result);
}

void FormView::confirmRestoreSoon() {
    if (!restoreCheck_) {
        restoreCheck_ = std::make_unique<platform::Timer>(form_.forms().scheduler());
        restoreCheck_->onTimer = [this] {
            restoreCheck_->setEnabled(false);
            if (retired_ || !(windowState() & Qt::WindowMinimized)) return;
            if (!window_manager::shownWithTheKeys(*this)) return;
            // Restored as the restore's own notice would have it; its activation has passed.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            activationOfRestore_ = false;
        };
    }
    restoreCheck_->setInterval(kRestoreCheckMs);
    restoreCheck_->setEnabled(true);
}

void FormView::restoredByManager() {
    if (syncing_ || appliedState_ != WindowState::Minimized) return;
    appliedState_ = WindowState::Normal;
    form_.windowStateChangedByUser(WindowState::Normal);
}

void FormView::retire(std::unique_ptr<FormObserver> self) {
    retired_ = true;
    drawn_.clear();
    // Out of the screen's see-through bookkeeping first: nothing may draw this view's window
    // beneath another any more.
    onScreen_.reset();
    menu_.reset();
    hide();
    // From here on Qt owns the widget: it deletes it when control is back in the event loop
    // below the delivery that retired it.
    static_cast<FormView*>(self.release())->deleteLater();
}

bool FormView::event(QEvent* event) {
    if (retired_ && reachesModel(event->type())) {
        // A close the window manager asks for is refused: the window is already gone.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Control* control = form_.controlAt(QPointF(help->pos()));
        if (control && !control->toolTipText().isEmpty()) {
            QToolTip::showText(help->globalPos(), control->toolTipText(), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    if (event->type() == QEvent::WindowActivate && !syncing_) {
        // Held minimised by the toolkit as it gets the keys: either a restore the toolkit has
        // not heard of yet (openbox gives the table the keys before it names it normal, and the
        // toolkit then may never hear of the restore), or the keys' notice of a moment before
        // the program minimised the window itself (the boss key right after a click). Which one
        // shows once the manager has done what was asked of it: confirmRestoreSoon. Either
        // way, nothing that came meanwhile is let go of its owner now.
        const bool heldMinimised = followVisibility_ && (windowState() & Qt::WindowMinimized);
        if (heldMinimised) confirmRestoreSoon();
        const bool restoring = std::exchange(activationOfRestore_, false) || heldMinimised;
        askFullScreenAgain();
        keepFullScreenOverPanels(true);
        form_.activateByUser();
        if (!retired_ && nativeStacking_ && form_.forms().mainForm() == &form_) {
            if (!restoring) releaseArrivals();
            liftOwnedWindows(nullptr);
        }
    }
    // The keys went elsewhere (another program, or another window before it activates); a
    // pop-up menu of the window's own leaves them where they are.
    if (event->type() == QEvent::FocusOut && followVisibility_ &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        form_.keysLeftProgramByUser();
    }
    return QWidget::event(event);
}

void attachView(Form& form) {
    form.setView(std::make_unique<FormView>(form));
}

}  // namespace forms
