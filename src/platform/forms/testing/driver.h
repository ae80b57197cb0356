#pragma once

// Drives windows as a person would: pointer moves before presses, presses paired with releases,
// keys as KeyDown / KeyPress / KeyUp. Everything goes through the windows' input entry points,
// the same the Qt view calls.

#include <QClipboard>
#include <QGuiApplication>
#include <QPointF>
#include <QString>
#include <optional>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/text_box.h"

namespace forms::testing {

// A point of a control in its window's client pixels: its centre, or an offset in pixels from
// its top-left corner.
inline QPointF pointOf(const Control& control, std::optional<QPointF> offset = std::nullopt) {
    const QRectF rect = control.rectInForm();
    return offset ? rect.topLeft() + *offset : rect.center();
}

inline void moveTo(Form& form, QPointF at, int buttons = 0, int shift = 0) {
    form.mouseMove(at, buttons, shift);
}

inline void press(Form& form, QPointF at, int button = kLeftButton, int shift = 0) {
    form.mouseMove(at, 0, shift);
    form.mouseDown(at, button, shift);
}

inline void release(Form& form, QPointF at, int button = kLeftButton, int shift = 0) {
    form.mouseUp(at, button, shift);
}

// The window system hands a window that a press's handlers hid nothing more of that press:
// the release goes nowhere. (A window that was never shown, as most in tests, gets it.)
inline void releaseUnlessHidden(Form& form, bool shownAtPress, QPointF at, int button, int shift) {
    if (!shownAtPress || form.visible()) release(form, at, button, shift);
}

inline void click(Form& form, QPointF at, int button = kLeftButton, int shift = 0) {
    const bool shown = form.visible();
    press(form, at, button, shift);
    releaseUnlessHidden(form, shown, at, button, shift);
}

inline void click(Control& control, int button = kLeftButton, int shift = 0) {
    click(control.form(), pointOf(control), button, shift);
}

// Press at one point, drag with the button held, release at another.
inline void drag(Form& form, QPointF from, QPointF to, int button = kLeftButton) {
    press(form, from, button);
    form.mouseMove((from + to) / 2, button, 0);
    form.mouseMove(to, button, 0);
    release(form, to, button);
}

inline void doubleClick(Form& form, QPointF at, int button = kLeftButton, int shift = 0) {
    const bool shown = form.visible();
    click(form, at, button, shift);
    if (shown && !form.visible()) return;  // the first click hid it: no second press reaches it
    form.mouseDoubleClick(at, button, shift);
    releaseUnlessHidden(form, shown, at, button, shift);
}

// Turns the mouse wheel over a point by notches (positive: away from the player).
inline void turnWheel(Form& form, QPointF at, int notches) {
    form.mouseMove(at, 0, 0);
    form.mouseWheel(at, notches * 120);
}

inline void doubleClick(Control& control, int button = kLeftButton) {
    doubleClick(control.form(), pointOf(control), button);
}

inline void moveTo(Control& control, std::optional<QPointF> offset = std::nullopt) {
    control.form().mouseMove(pointOf(control, offset), 0, 0);
}

// A key that makes no character (function keys, arrows, Delete): KeyDown then KeyUp.
inline void pressKey(Form& form, int keyCode, int shift = 0) {
    form.keyDown(keyCode, shift);
    form.keyUp(keyCode, shift);
}

// A key that makes a character: KeyDown, KeyPress, KeyUp.
inline void pressCharacterKey(Form& form, int keyCode, int keyAscii, int shift = 0) {
    form.keyDown(keyCode, shift);
    form.keyPress(keyAscii);
    form.keyUp(keyCode, shift);
}

inline void pressEnter(Form& form) {
    pressCharacterKey(form, key::Return, key::Return);
}
inline void pressBackspace(Form& form) {
    pressCharacterKey(form, key::Backspace, key::Backspace);
}

// Types text into a text box: clicks into it first (giving it the focus), then one key per
// character. Letters and digits carry their key codes; other characters (Chinese text comes
// from the input method) arrive as KeyPress alone.
inline void typeText(TextBox& box, const QString& text) {
    Form& form = box.form();
    if (!box.hasFocus()) click(box);
    for (char32_t ch : text.toUcs4()) {
        const bool hasKey = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                            (ch >= '0' && ch <= '9') || ch == ' ';
        const int keyCode = (ch >= 'a' && ch <= 'z') ? int(ch - 'a' + 'A') : int(ch);
        const int shift = (ch >= 'A' && ch <= 'Z') ? kShiftMask : 0;
        if (hasKey) {
            pressCharacterKey(form, keyCode, int(ch), shift);
        } else {
            form.keyPress(int(ch));
        }
    }
}

// Ctrl with a letter key ('V' pastes in a text box): KeyDown, the control character 1..26 as
// KeyPress, KeyUp, as the edit control sees it.
inline void pressCtrlLetter(Form& form, char letter) {
    form.keyDown(letter, kCtrlMask);
    form.keyPress(letter - 'A' + 1);
    form.keyUp(letter, kCtrlMask);
}

// A point of a text box on the boundary before a character (its first half is left of it).
inline QPointF pointBefore(const TextBox& box, int position) {
    const QRectF area = box.textArea();
    return box.rectInForm().topLeft() +
           QPointF(area.left() + box.advanceTo(position) - box.scrollOffset(), area.center().y());
}

// The clipboard as another program would set and read it.
inline void setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
inline QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

// A right click on a control (a text box opens its edit menu), and picking the entry of the
// window's open pop-up menu whose text is `text`; false when no menu is open or the entry is
// not in it.
inline void rightClick(Control& control, std::optional<QPointF> offset = std::nullopt) {
    click(control.form(), pointOf(control, offset), kRightButton);
}
inline bool chooseMenuEntry(Form& form, const QString& text) {
    const auto& menu = form.popupMenu();
    if (!menu) return false;
    for (std::size_t i = 0; i < menu->entries.size(); ++i) {
        if (menu->entries[i].text == text) {
            form.menuChosenByUser(menu->id, int(i));
            return true;
        }
    }
    return false;
}

}  // namespace forms::testing
