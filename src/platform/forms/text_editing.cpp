#include "platform/forms/text_editing.h"

#include <algorithm>

namespace forms {

namespace {

// The edit control's word classes: a word is a run of letters and digits (each Chinese
// character reads as a letter), blanks separate words, anything else stands alone.
enum class CharClass { Blank, Word, Other };

CharClass classOf(QChar ch) {
    if (ch.isSpace()) return CharClass::Blank;
    if (ch.isLetterOrNumber() || ch.isSurrogate() || ch == u'_') return CharClass::Word;
    return CharClass::Other;
}

}  // namespace

int TextEditing::clip(int position) const {
    position = std::clamp(position, 0, int(text_.size()));
    // Never between the halves of a surrogate pair.
    if (position > 0 && position < text_.size() && text_[position].isLowSurrogate() &&
        text_[position - 1].isHighSurrogate()) {
        --position;
    }
    return position;
}

void TextEditing::setText(const QString& text, int caret) {
    text_ = text;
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
    return clip(position - 1);
}

int TextEditing::nextPosition(int position) const {
    if (position >= text_.size()) return int(text_.size());
    const bool pair = text_[position].isHighSurrogate() && position + 1 < text_.size() &&
                      text_[position + 1].isLowSurrogate();
    return position + (pair ? 2 : 1);
}

int TextEditing::previousWordStart(int position) const {
    int at = clip(position);
    while (at > 0 && classOf(text_[at - 1]) == CharClass::Blank) --at;
    if (at == 0) return 0;
    const CharClass kind = classOf(text_[at - 1]);
    if (kind == CharClass::Other) return previousPosition(at);
    while (at > 0 && classOf(text_[at - 1]) == kind) --at;
    return at;
}

int TextEditing::nextWordStart(int position) const {
    int at = clip(position);
    const int end = int(text_.size());
    if (at < end) {
        const CharClass kind = classOf(text_[at]);
        if (kind == CharClass::Other) {
            at = nextPosition(at);
        } else if (kind == CharClass::Word) {
            while (at < end && classOf(text_[at]) == kind) ++at;
        }
    }
    while (at < end && classOf(text_[at]) == CharClass::Blank) ++at;
    return at;
}

std::pair<int, int> TextEditing::wordAt(int position) const {
    const int end = int(text_.size());
    if (end == 0) return {0, 0};
    int at = clip(position);
    if (at == end) at = previousPosition(at);
    const CharClass kind = classOf(text_[at]);
    if (kind == CharClass::Other) return {at, nextPosition(at)};
    int first = at;
    while (first > 0 && classOf(text_[first - 1]) == kind) --first;
    int last = at;
    while (last < end && classOf(text_[last]) == kind) ++last;
    // A word takes the blanks after it, as a double click in the edit control does.
    if (kind == CharClass::Word) {
        while (last < end && classOf(text_[last]) == CharClass::Blank) ++last;
    }
    return {first, clip(last)};
}

bool TextEditing::replaceSelection(const QString& inserted, bool typing) {
    return replaceRange(selStart(), selLength(), inserted, typing);
}

bool TextEditing::replaceRange(int start, int length, const QString& inserted, bool typing) {
    if (length == 0 && inserted.isEmpty()) return false;
    // Typing on from where the last typing ended stays one step of undo.
    if (!(typing && typingRun_ && length == 0 && start == caret_)) {
        undo_ = Snapshot{text_, caret_, anchor_};
    }
    text_.replace(start, length, inserted);
    caret_ = anchor_ = start + int(inserted.size());
    typingRun_ = typing;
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
    const bool changed = undo_->text != text_;
    text_ = undo_->text;
    caret_ = undo_->caret;
    anchor_ = undo_->anchor;
    undo_ = std::move(before);
    typingRun_ = false;
    return changed;
}

}  // namespace forms
