#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

#include "platform/forms/event.h"
#include "platform/forms/picture.h"
#include "platform/forms/popup_menu.h"

namespace forms {

class Container;
class Form;

enum class ControlKind { PictureBox, Image, Label, TextBox, ListBox };

// A visible control of a window. Every property is kept exactly as set (positions are Singles
// in the container's scale) and read back unchanged; the view rounds only for display.
//
// A window class declares its controls as members, containers before what they hold:
//     forms::PictureBox Pic1{*this, "Pic1"};
//     forms::Image Tou{Pic1, "Tou"};
class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    virtual ControlKind kind() const = 0;
    // Controls with a window of their own take the focus and lie above those without.
    bool isWindowed() const { return windowed_; }

    const QString& name() const { return name_; }
    int index() const { return index_; }  // the Index within its control array, -1 when none
    Form& form() const { return *form_; }
    Container* container() const { return container_; }

    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    void setLeft(float value);
    void setTop(float value);
    void setWidth(float value);  // negative sizes are a run-time failure
    void setHeight(float value);
    // Move: the arguments left out keep their values.
    void move(float left, std::optional<float> top = std::nullopt,
              std::optional<float> width = std::nullopt,
              std::optional<float> height = std::nullopt);

    bool visible() const { return visible_; }  // the control's own flag, not its window's
    void setVisible(bool value);
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);

    // ZOrder: 0 brings the control to the front of its layer, 1 sends it to the back.
    void zOrder(int position = 0);

    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int kind);
    const Picture& mouseIcon() const { return mouseIcon_; }
    void setMouseIcon(Picture icon);
    const QString& toolTipText() const { return toolTipText_; }
    void setToolTipText(const QString& text);
    const QString& tag() const { return tag_; }
    void setTag(const QString& text) { tag_ = text; }

    // SetFocus: only a windowed control, shown and enabled on a shown window, takes the focus;
    // anything else is a run-time failure, as in the original.
    void setFocus();
    bool hasFocus() const;
    // Whether the control can take the focus now: windowed, shown and enabled (with every
    // container) on a shown window.
    bool canTakeFocus() const;
    // Where the control stands in the order its window made its controls (the first to take
    // the focus comes first).
    int creationOrder() const { return creationOrder_; }

    // Where the control lies, in its container's client pixels and in the window's.
    QRectF rectInContainer() const;
    QRectF rectInForm() const;
    // Shown, with every container up to the window shown too.
    bool isShownInForm() const;
    // Shown on a shown window: what a person can see.
    bool isInView() const;

    Event<> onClick;
    Event<> onDblClick;
    Event<int, int, float, float> onMouseDown;  // Button, Shift, X, Y (twips from the corner)
    Event<int, int, float, float> onMouseMove;
    Event<int, int, float, float> onMouseUp;
    Event<int&, int> onKeyDown;  // KeyCode (set it to 0 to swallow the key), Shift
    Event<int&> onKeyPress;      // KeyAscii (0 swallows the character)
    Event<int&, int> onKeyUp;
    Event<> onGotFocus;
    Event<> onLostFocus;

  protected:
    enum class Windowed { No, Yes };
    Control(Container& container, QString name, Windowed windowed);

    // Tells the view that something of this control changed.
    void changed();
    // The properties a control array copies into a member loaded at run time.
    virtual void copyPropertiesFrom(const Control& source);
    // The control came into view or left it: its own Visible, a containing picture box's or
    // its window's changed. Only controls that react to being seen override it.
    virtual void shownChanged(bool shown) {}
    // Called after the control's width or height was set.
    virtual void sizeChanged() {}

    // The control's own reactions to input, after its handlers ran.
    virtual void keyDownAction(int keyCode, int shift) {}
    virtual void keyPressAction(int keyAscii) {}
    // A press on the control at a point in its own pixels; list boxes select there, text boxes
    // put the caret there.
    virtual void pressAction(QPointF at, int button, int shift) {}
    // The pointer moved with the left button held since a press on the control (its pixels).
    virtual void dragAction(QPointF at) {}
    // The second press of a double click, after DblClick ran.
    virtual void doubleClickAction(QPointF at, int button) {}
    // The button of a press on the control was released, after MouseUp ran.
    virtual void releaseAction(QPointF at, int button) {}
    // The player picked an entry of the pop-up menu the control opened.
    virtual void menuAction(int entry) {}
    // An input method composes text (empty: the composition ended) while the control has the
    // focus; `caret` is where its cursor stands within that text.
    virtual void compositionAction(const QString& text, int caret) {}
    // An input method replaces `length` units from `from` units after the caret with what it
    // commits next (which comes as typed characters); a length of 0 replaces nothing.
    virtual void replacementAction(int from, int length) {}
    // The control gained or lost the keyboard focus.
    virtual void focusAction(bool gained) {}
    // The keys are about to go elsewhere: the focus moves on, or the control's window or the
    // program stops being the active one. The control still has the focus.
    virtual void aboutToLoseKeys() {}
    // How much of a text typed at once (an input method's commit) the control takes: a start
    // of it that ends on a whole character.
    virtual QString fittingInput(const QString& typed) const { return typed; }
    // Whether a press and release of this button inside the control raise Click.
    virtual bool clicksOnRelease(int button) const { return true; }
    // Whether a double click of this button raises DblClick.
    virtual bool doubleClicks(int button) const { return true; }
    // The control's own frame (a list's scroll bar) under a point of its pixels. The window
    // system works the frame itself: a press there, what the held button drags and its release
    // go to these alone and raise no mouse events.
    virtual bool frameAt(QPointF at) const { return false; }
    virtual void framePress(QPointF at) {}
    virtual void frameDrag(QPointF at) {}
    virtual void frameRelease() {}
    // The mouse wheel turned over the control, in the window system's units (120 a notch,
    // positive away from the player).
    virtual void wheelAction(int delta) {}

    // Opens a pop-up menu at a point of the control's pixels; the pick comes to menuAction.
    void openPopupMenu(std::vector<MenuEntry> entries, QPointF at);

  private:
    friend class Container;
    friend class Form;
    template <typename T>
    friend class ControlArray;

    void containerGone() { container_ = nullptr; }
    // Tells the control, and every shown control it holds, that it came into view or left it.
    void viewChanged(bool inView);
    static void viewChangedBelow(const Container& container, bool inView);
    // Lets input routing see that a handler destroyed the control it was raised on.
    std::shared_ptr<bool> aliveFlag() const { return alive_; }
    void setIndex(int index) { index_ = index; }

    bool windowed_;  // known before the derived part exists: the container layers by it
    Container* container_;
    Form* form_;
    QString name_;
    int index_ = -1;
    int creationOrder_;  // the window's order of making its controls: where the focus goes first
    float left_ = 0;
    float top_ = 0;
    float width_ = 0;
    float height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    int mousePointer_ = 0;
    Picture mouseIcon_;
    QString toolTipText_;
    QString tag_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace forms
