/*
 * Keeps a one-line field's text, caret, anchor and one step of undo, and works out where caret
 * moves, word selection and deletions land. Every stored position is snapped to a grapheme
 * boundary by a Graphemes object, which is built afresh over the current text for each question.
 * Edits go through replaceRange, which saves the undo snapshot unless typing continues a run. Undo
 * swaps that snapshot with the present state, so a second undo redoes.
 */
#include "platform/forms/text_editing.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace forms {

namespace {

// The edit control's word classes: a word is a run of letters and digits (each Chinese
// character reads as a letter), blanks separate words, anything else stands alone.
enum class CharClass { Blank, Word, Other };

// A character as the player sees it takes the class of its first unit.
CharClass classOf(QChar ch) {
    // Surrogate units count as word units, so any character outside the basic plane joins a word,
    // as does the underscore.
    if (ch.isSpace()) return CharClass::Blank;
    if (ch.isLetterOrNumber() || ch.isSurrogate() || ch == u'_') return CharClass::Word;
    return CharClass::Other;
}

// The boundaries of the characters a player sees (grapheme clusters) in one text. Made once
// per question, so walking a word costs one pass over the text.
class Graphemes {
  public:
    explicit Graphemes(const QString& text)
        : size_(int(text.size())), finder_(QTextBoundaryFinder::Grapheme, text) {}

    // The boundary at or before a position, within the text.
    int snap(int position) {
        position = std::clamp(position, 0, size_);
        if (position == 0 || position == size_) return position;
        finder_.setPosition(position);
        // The text's ends are always boundaries. Inside, a non-boundary moves back to the previous
        // boundary, and a failed search (-1) becomes 0.
        return finder_.isAtBoundary() ? position : std::max(0, int(finder_.toPreviousBoundary()));
    }
    // The boundary at or after a position, within the text.
    int snapForward(int position) {
        const int at = snap(position);
        // Here snap went back from inside a character, so step on to the boundary after it. With a
        // surrogate pair at 0, position 1 snaps to 0 and then moves forward to 2.
        return at < std::clamp(position, 0, size_) ? after(at) : at;
    }
    int before(int position) {
        if (position <= 0) return 0;
        finder_.setPosition(std::min(position, size_));
        return std::max(0, int(finder_.toPreviousBoundary()));
    }
    int after(int position) {
        if (position >= size_) return size_;
        finder_.setPosition(std::max(position, 0));
        const auto next = finder_.toNextBoundary();
        return next < 0 ? size_ : int(next);
    }

  private:
    int size_;
    QTextBoundaryFinder finder_;
};

}  // namespace

int TextEditing::clip(int position) const {
    return Graphemes(text_).snap(position);
}

void TextEditing::setText(const QString& text, int caret) {
    text_ = text;
    // Caret and anchor coincide, so nothing is selected. The undo step and typing run are dropped
    // because they belonged to the replaced text.
    caret_ = anchor_ = clip(caret);
    undo_.reset();
    typingRun_ = false;
}

void TextEditing::select(int start, int length) {
    anchor_ = clip(start);
    caret_ = clip(anchor_ + std::max(0, length));
    typingRun_ = false;
}

void TextEditing::moveCaret(int position, bool extend) {
    caret_ = clip(position);
    if (!extend) anchor_ = caret_;
    typingRun_ = false;
}

int TextEditing::previousPosition(int position) const {
    Graphemes graphemes(text_);
    return graphemes.before(graphemes.snap(position));
}

int TextEditing::nextPosition(int position) const {
    Graphemes graphemes(text_);
    return graphemes.after(graphemes.snap(position));
}

int TextEditing::previousWordStart(int position) const {
    Graphemes graphemes(text_);
    const auto classBefore = [&](int at) { return classOf(text_[graphemes.before(at)]); };
    // In "ab  cd", from 6 the walk goes back over "cd" to 4. From 4, the blanks are skipped to 2,
    // then "ab" is crossed to 0.
    int at = graphemes.snap(position);
    while (at > 0 && classBefore(at) == CharClass::Blank) at = graphemes.before(at);
    if (at == 0) return 0;
    const CharClass kind = classBefore(at);
    // A character of the other class is a word by itself, so only one step back is taken.
    if (kind == CharClass::Other) return graphemes.before(at);
    while (at > 0 && classBefore(at) == kind) at = graphemes.before(at);
    return at;
}

int TextEditing::nextWordStart(int position) const {
    Graphemes graphemes(text_);
    int at = graphemes.snap(position);
    const int end = int(text_.size());
    if (at < end) {
        // The run the position starts on is passed first: a single other character or a whole
        // word, but not blanks. Then the blanks after it are passed. In "ab  cd", from 0 this
        // gives 4.
        const CharClass kind = classOf(text_[at]);
        if (kind == CharClass::Other) {
            at = graphemes.after(at);
        } else if (kind == CharClass::Word) {
            while (at < end && classOf(text_[at]) == kind) at = graphemes.after(at);
        }
    }
    while (at < end && classOf(text_[at]) == CharClass::Blank) at = graphemes.after(at);
    return at;
}

std::pair<int, int> TextEditing::wordAt(int position) const {
    const int end = int(text_.size());
    if (end == 0) return {0, 0};
    Graphemes graphemes(text_);
    int at = graphemes.snap(position);
    if (at == end) at = graphemes.before(at);
    const CharClass kind = classOf(text_[at]);
    if (kind == CharClass::Other) return {at, graphemes.after(at)};
    int first = at;
    while (first > 0 && classOf(text_[graphemes.before(first)]) == kind) {
        first = graphemes.before(first);
    }
    int last = at;
    while (last < end && classOf(text_[last]) == kind) last = graphemes.after(last);
    // A word takes the blanks after it, as a double click in the edit control does.
    if (kind == CharClass::Word) {
        while (last < end && classOf(text_[last]) == CharClass::Blank) {
            last = graphemes.after(last);
        }
    }
    return {first, last};
}

QString TextEditing::fitting(const QString& inserted, int maxLength) const {
    // Room is what MaxLength leaves once the selection is gone. With MaxLength 10, a text of 8 and
    // a selection of 3, room is 5; a longer insert is cut back to its last whole character within
    // 5 units.
    const int room = maxLength - int(text_.size()) + selLength();
    if (maxLength == 0 || inserted.size() <= room) return inserted;
    // Code may set a text longer than MaxLength, so room can be zero or negative, and then nothing
    // fits.
    if (room <= 0) return {};
    return inserted.left(Graphemes(inserted).snap(room));
}

bool TextEditing::replaceSelection(const QString& inserted, bool typing) {
    return replaceRange(selStart(), selLength(), inserted, typing);
}

bool TextEditing::replaceRange(int start, int length, const QString& inserted, bool typing) {
    if (length == 0 && inserted.isEmpty()) return false;
    // Typing on from where the last typing ended stays one step of undo.
    if (!(typing && typingRun_ && length == 0 && start == caret_)) {
        // A snapshot is saved for every edit except typing that continues at the caret right after
        // earlier typing. A typing run keeps the snapshot taken before its first character, so one
        // undo removes the whole run.
        undo_ = Snapshot{text_, caret_, anchor_};
    }
    text_.replace(start, length, inserted);
    caret_ = anchor_ = start + int(inserted.size());
    typingRun_ = typing;
    return true;
}

bool TextEditing::removeForCorrection(int start, int end) {
    Graphemes graphemes(text_);
    const int from = graphemes.snap(start);
    const int to = std::max(from, graphemes.snapForward(end));
    if (from == to) {
        moveCaret(from, false);
        return false;
    }
    replaceRange(from, to - from, {}, false);
    // This is set after replaceRange so that the commit which follows types on in the same undo
    // step as the removal.
    typingRun_ = true;
    return true;
}

bool TextEditing::deleteForward() {
    if (hasSelection()) return replaceSelection({});
    if (caret_ >= text_.size()) return false;
    return replaceRange(caret_, nextPosition(caret_) - caret_, {}, false);
}

bool TextEditing::deleteBackward() {
    if (hasSelection()) return replaceSelection({});
    if (caret_ == 0) return false;
    const int from = previousPosition(caret_);
    return replaceRange(from, caret_ - from, {}, false);
}

bool TextEditing::undo() {
    if (!undo_) return false;
    Snapshot before{text_, caret_, anchor_};
    // Compared before the swap: an undo may restore only the selection, which is no change of
    // text.
    const bool changed = undo_->text != text_;
    text_ = undo_->text;
    caret_ = undo_->caret;
    anchor_ = undo_->anchor;
    undo_ = std::move(before);
    typingRun_ = false;
    return changed;
}

}  // namespace forms
