#pragma once

#include <QRectF>
#include <memory>
#include <optional>

#include "platform/forms/popup_menu.h"
#include "platform/forms/text_control.h"
#include "platform/forms/text_editing.h"
#include "platform/forms/text_line_layout.h"

namespace forms {

// A one-line text box: the system's edit control. Change is raised after every change of Text,
// whether typed, pasted, cut, undone or set by code. KeyPress runs before every character that
// is typed or committed by an input method acts, and may change or swallow it; a paste raises
// it once, for Ctrl+V (22), and puts the clipboard's line in at once. The player edits it as the
// edit control lets: the caret and a selection by keys (Shift with the arrows, Home and End;
// Ctrl by words), by a click, a drag or a double click on a word, always by whole characters as
// the player sees them; the clipboard (Ctrl+C/X/V, Ctrl+Insert, Shift+Insert, Shift+Delete);
// Ctrl+Z and the edit menu (a right click, the Menu key or Shift+F10). The text scrolls
// sideways to keep the caret, and an input method's composition, in view; a composition the
// box still shows when the keys go elsewhere or the edit menu opens is committed into it at
// once, with one Change. Text typed at once (an input method's commit) goes in by whole
// characters as far as MaxLength lets.
class TextBox : public TextControl {
  public:
    TextBox(Container& container, QString name);

    ControlKind kind() const override { return ControlKind::TextBox; }

    const QString& text() const { return editing_.text(); }
    void setText(const QString& text);  // the caret goes to the start, as in the original
    // SelStart: where the selection starts (the caret when nothing is selected).
    int selStart() const { return editing_.selStart(); }
    void setSelStart(int position);  // clipped to the text; negative is a run-time failure
    int selLength() const { return editing_.selLength(); }
    void setSelLength(int length);
    // MaxLength: the most characters typing or pasting may make (0: no limit); code may set more.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    bool locked() const { return locked_; }
    void setLocked(bool value);

    // What the view draws and the input method is told.
    int caret() const { return editing_.caret(); }
    // The text an input method is composing, shown at the caret until it commits.
    const QString& composition() const { return composition_; }
    int compositionCaret() const { return compositionCaret_; }
    // The text's area in the box's pixels (inside the frame and margin), and how many pixels of
    // the text are scrolled out at its left.
    QRectF textArea() const;
    qreal scrollOffset() const;
    // How far from the text's start a position lies as the line is drawn (a composition at
    // the caret pushes the positions after it along), in pixels.
    qreal advanceTo(int position) const;
    // The caret as drawn (within the composition while one shows), in the box's pixels.
    QRectF caretRect() const;
    // The character boundary nearest a point of the box (its pixels).
    int positionAt(QPointF at) const;
    // The line as drawn: the text with the composition at the caret, underlined.
    const TextLineLayout& line() const;

    // The input method's later word of the composition the box completed as the keys left it
    // (`held`: what it holds of it now), from keys typed before they left: it replaces what the
    // box kept, where the text is still as the box left it.
    void heldCompositionAction(const QString& held);
    // Whether the box kept a composition as the keys left it, for that later word; until the
    // player acts again or the input method has moved on (the form forgets it).
    bool keepsComposition() const { return kept_.has_value(); }
    void forgetKeptComposition() { kept_.reset(); }

    Event<> onChange;

  protected:
    void copyPropertiesFrom(const Control& source) override;
    void keyDownAction(int keyCode, int shift) override;
    void keyPressAction(int keyAscii) override;
    void pressAction(QPointF at, int button, int shift) override;
    void dragAction(QPointF at) override;
    void doubleClickAction(QPointF at, int button) override;
    void releaseAction(QPointF at, int button) override;
    void menuAction(int entry) override;
    void compositionAction(const QString& text, int caret) override;
    void replacementAction(int from, int length) override;
    void focusAction(bool gained) override;
    void aboutToLoseKeys() override;
    QString fittingInput(const QString& typed) const override;
    bool clicksOnRelease(int button) const override { return button == 1; }
    bool doubleClicks(int button) const override { return button == 1; }

  private:
    // After an edit: keeps the caret in view and tells the view; Change when the text changed.
    void edited(bool textChanged);
    void moveCaret(int position, bool extend);
    void insertTyped(int keyAscii);
    // The composition the box shows goes into its text as the player saw it, with one Change.
    void completeComposition();
    void openEditMenu(QPointF at);
    void copy() const;
    void cut();
    void paste();
    void undo();
    void deleteSelection();
    void keepCaretInView();
    qreal caretAdvance() const;  // the caret's distance from the text's start, composition in
    // Where a position of the text stands in the line as drawn.
    int linePosition(int position) const;

    TextEditing editing_;
    int maxLength_ = 0;
    bool locked_ = false;
    bool selectingByMouse_ = false;
    qreal scroll_ = 0;
    QString composition_;
    int compositionCaret_ = 0;
    // What the box kept of the composition it completed last, from where in its text, and the
    // text it left: the input method's later word of that composition replaces it.
    struct KeptComposition {
        int start = 0;
        QString text;
        QString textAfter;
    };
    std::optional<KeptComposition> kept_;
    mutable std::unique_ptr<TextLineLayout> line_;  // the last line measured, kept while it holds
};

}  // namespace forms
