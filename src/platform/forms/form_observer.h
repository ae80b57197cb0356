#pragma once

#include <QtGlobal>
#include <memory>

namespace forms {

class Container;
class Control;

// What a view of a window hears from the model. The model tells it what changed; the view reads
// everything else from the model itself. No widget type appears here, so the model runs
// without any.
class FormObserver {
  public:
    virtual ~FormObserver() = default;

    virtual void formChanged() = 0;                         // caption, geometry, state, style
    virtual void surfaceChanged(Container& container) = 0;  // picture or drawing of a container
    virtual void controlAdded(Control& control) = 0;
    virtual void controlRemoved(Control& control) = 0;
    virtual void controlChanged(Control& control) = 0;
    virtual void orderChanged(Container& container) = 0;  // z-order of its children
    virtual void windowRaised() = 0;                      // ZOrder 0 of the window
    // The native window, for the desktop layer (0 when the view has none).
    virtual quintptr nativeWindow() const = 0;
    // Hands a drag of the window by the pressed button to the window system (only while the
    // button is still held; a tap's move ends at once, and counts as handed over); false when
    // the view has no window system behind it or the window manager refuses.
    virtual bool startSystemMove() { return false; }
    // The window is gone and its view with it. The view hears nothing more of the model from
    // here on. It is given itself to end: by default at once; a view that the window system
    // may be delivering an event to at this moment (a window manager's activation, say) ends
    // once that delivery is over.
    virtual void retire(std::unique_ptr<FormObserver> self) { self.reset(); }
    // A control opened a pop-up menu (Form::popupMenu): the view shows it and reports the pick
    // or the closing through the window's entry points, naming the menu.
    virtual void popupMenuOpened() {}
    // The window closed its pop-up menu itself: the view takes it off the screen.
    virtual void popupMenuClosed() {}
    // The program laid its windows out for the monitors as they are now (Forms::monitorsFollowed):
    // the view puts its window where the model has it, where the window manager moved it
    // meanwhile.
    virtual void monitorsFollowed() {}
    // The focused control completed an input method's composition itself: the view tells the
    // input method to drop its own.
    virtual void compositionCompleted() {}
};

}  // namespace forms
