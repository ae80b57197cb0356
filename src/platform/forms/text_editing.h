#pragma once

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace forms {

// The editing state of a one-line edit field, as the system's edit control keeps it: the
// text, the caret and the anchor of the selection (the selection lies between them), and one
// step of undo. Positions count UTF-16 units, as the original's do, and never fall inside a
// character as the player sees it (a letter with its combining marks, an emoji with its
// modifiers and joiners). Nothing here knows fonts, widgets or events.
class TextEditing {
  public:
    const QString& text() const { return text_; }
    int caret() const { return caret_; }
    int anchor() const { return anchor_; }
    int selStart() const { return std::min(caret_, anchor_); }
    int selLength() const { return std::abs(caret_ - anchor_); }
    bool hasSelection() const { return caret_ != anchor_; }
    QString selectedText() const { return text_.mid(selStart(), selLength()); }

    // The text set as a whole (by code): caret at `caret`, nothing selected, nothing to undo.
    void setText(const QString& text, int caret);
    // Selects `length` from `start` (both clipped), the caret at the selection's end.
    void select(int start, int length);
    // Moves the caret; `extend` keeps the anchor, so the selection grows or shrinks.
    void moveCaret(int position, bool extend);
    void selectAll() { select(0, int(text_.size())); }

    // Where the caret goes with Left or Right (one whole character; with Ctrl one word).
    int previousPosition(int position) const;
    int nextPosition(int position) const;
    int previousWordStart(int position) const;
    int nextWordStart(int position) const;
    // The word (or run of blanks, or single other character) around a position: start, end.
    std::pair<int, int> wordAt(int position) const;

    // Replaces the selection with `inserted`, the caret after it. Consecutive typing is one
    // step of undo, as in the edit control. Returns whether the text changed.
    bool replaceSelection(const QString& inserted, bool typing = false);
    // The longest start of `inserted` that ends on a whole character and leaves the text at
    // most `maxLength` units long once it replaces the selection (0: no limit).
    QString fitting(const QString& inserted, int maxLength) const;
    // An input method's correction: the units from `start` to `end`, widened to whole
    // characters, go at once, and what it commits next types on in the same step of undo, so
    // one undo puts the corrected word back. Returns whether the text changed.
    bool removeForCorrection(int start, int end);
    // Delete and Backspace: the selection, else the character after or before the caret.
    bool deleteForward();
    bool deleteBackward();

    bool canUndo() const { return undo_.has_value(); }
    // Puts back the text and selection as they were before the last edit; a second undo
    // redoes it. Returns whether the text changed.
    bool undo();

  private:
    struct Snapshot {
        QString text;
        int caret = 0;
        int anchor = 0;
    };
    // Within the text and on a character's boundary (the one before, inside a character).
    int clip(int position) const;
    // Replaces `length` units from `start`; the caret lands after the inserted text.
    bool replaceRange(int start, int length, const QString& inserted, bool typing);

    QString text_;
    int caret_ = 0;
    int anchor_ = 0;
    std::optional<Snapshot> undo_;
    bool typingRun_ = false;  // the last edit was typing that ended at the caret
};

}  // namespace forms
