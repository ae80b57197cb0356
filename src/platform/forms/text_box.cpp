#include "platform/forms/text_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/runtime/failure.h"

namespace forms {

namespace {

// The frame and the margin inside it, in pixels.
constexpr qreal kTextMargin = 2;

// The edit control's characters for its clipboard and undo keys (Ctrl with C, V, X, Z).
constexpr int kCopyCharacter = 3;
constexpr int kPasteCharacter = 22;
constexpr int kCutCharacter = 24;
constexpr int kUndoCharacter = 26;

// The edit menu's entries, in order.
enum EditMenuEntry { Undo, Cut, Copy, Paste, Delete, SelectAll };

QClipboard* clipboard() {
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

// What a one-line edit takes of a pasted text: everything up to the first line break, without
// the control characters no key could type into it.
QString pastedLine(QString text) {
    const auto end =
        std::find_if(text.begin(), text.end(), [](QChar ch) { return ch == u'\r' || ch == u'\n'; });
    text.truncate(end - text.begin());
    text.removeIf([](QChar ch) { return ch.unicode() < 32 || ch.unicode() == 127; });
    return text;
}

}  // namespace

TextBox::TextBox(Container& container, QString name)
    : TextControl(container, std::move(name), Windowed::Yes, kSystemWindowText, kSystemWindow) {}

void TextBox::setText(const QString& text) {
    const bool different = text != editing_.text();
    editing_.setText(text, 0);
    edited(different);
}

void TextBox::setSelStart(int position) {
    if (position < 0) {
        platform::fail(platform::RuntimeFailure::Kind::InvalidArgument, "Invalid property value");
    }
    moveCaret(position, false);
}

void TextBox::setSelLength(int length) {
    if (length < 0) {
        platform::fail(platform::RuntimeFailure::Kind::InvalidArgument, "Invalid property value");
    }
    editing_.select(editing_.selStart(), length);
    edited(false);
}

void TextBox::setMaxLength(int length) {
    if (length < 0) {
        platform::fail(platform::RuntimeFailure::Kind::InvalidArgument, "Invalid property value");
    }
    maxLength_ = length;
}

void TextBox::setLocked(bool value) {
    locked_ = value;
}

void TextBox::edited(bool textChanged) {
    keepCaretInView();
    changed();
    if (textChanged) onChange.raise();
}

void TextBox::moveCaret(int position, bool extend) {
    editing_.moveCaret(position, extend);
    edited(false);
}

void TextBox::insertTyped(int keyAscii) {
    if (keyAscii < 32 || keyAscii > 0x10FFFF) return;  // Enter, Esc, Tab: a one-line box ignores
    const char32_t code = char32_t(keyAscii);
    const QString inserted = editing_.fitting(QString::fromUcs4(&code, 1), maxLength_);
    if (inserted.isEmpty()) return;
    edited(editing_.replaceSelection(inserted, true));
}

void TextBox::keyPressAction(int keyAscii) {
    switch (keyAscii) {
        case kCopyCharacter:
            return copy();
        case kCutCharacter:
            return cut();
        case kPasteCharacter:
            return paste();
        case kUndoCharacter:
            return undo();
        case key::Backspace:
            if (!locked_) edited(editing_.deleteBackward());
            return;
        default:
            if (!locked_) insertTyped(keyAscii);
            return;
    }
}

void TextBox::keyDownAction(int keyCode, int shift) {
    const bool extend = (shift & kShiftMask) != 0;
    const bool byWord = (shift & kCtrlMask) != 0;
    const int caret = editing_.caret();
    switch (keyCode) {
        case key::Delete:
            if (extend) return cut();
            if (!locked_) edited(editing_.deleteForward());
            return;
        case key::Insert:
            if (byWord) return copy();
            if (extend) return paste();
            return;
        case key::Left:
        case key::Up:
            if (!extend && !byWord && editing_.hasSelection()) {
                return moveCaret(editing_.selStart(), false);
            }
            return moveCaret(
                byWord ? editing_.previousWordStart(caret) : editing_.previousPosition(caret),
                extend);
        case key::Right:
        case key::Down:
            if (!extend && !byWord && editing_.hasSelection()) {
                return moveCaret(editing_.selStart() + editing_.selLength(), false);
            }
            return moveCaret(byWord ? editing_.nextWordStart(caret) : editing_.nextPosition(caret),
                             extend);
        case key::Home:
            return moveCaret(0, extend);
        case key::End:
            return moveCaret(int(editing_.text().size()), extend);
        case key::Apps:
            return openEditMenu(caretRect().bottomLeft());
        case key::F10:
            if (extend) openEditMenu(caretRect().bottomLeft());
            return;
        default:
            return;
    }
}

void TextBox::copy() const {
    if (QClipboard* board = clipboard(); board && editing_.hasSelection()) {
        board->setText(editing_.selectedText());
    }
}

void TextBox::cut() {
    if (locked_ || !editing_.hasSelection()) return;
    copy();
    deleteSelection();
}

void TextBox::deleteSelection() {
    if (!locked_) edited(editing_.replaceSelection({}));
}

// The clipboard's line goes in at once, as much of it as MaxLength lets, as one step of undo
// with one Change. KeyPress saw only the key that pasted (Ctrl+V), never the pasted text.
void TextBox::paste() {
    QClipboard* board = clipboard();
    if (locked_ || !board) return;
    const QString inserted = editing_.fitting(pastedLine(board->text()), maxLength_);
    if (!inserted.isEmpty()) edited(editing_.replaceSelection(inserted));
}

void TextBox::undo() {
    if (!locked_) edited(editing_.undo());
}

void TextBox::pressAction(QPointF at, int button, int shift) {
    if (button != kLeftButton) return;
    selectingByMouse_ = true;
    moveCaret(positionAt(at), (shift & kShiftMask) != 0);
}

void TextBox::dragAction(QPointF at) {
    if (selectingByMouse_) moveCaret(positionAt(at), true);
}

void TextBox::doubleClickAction(QPointF at, int button) {
    if (button != kLeftButton) return;
    const auto [first, last] = editing_.wordAt(positionAt(at));
    editing_.select(first, last - first);
    edited(false);
}

void TextBox::releaseAction(QPointF at, int button) {
    selectingByMouse_ = false;
    if (button == kRightButton) openEditMenu(at);
}

// A composition is completed first, as the edit control completes one at a click: the menu's
// entries act on the line as the player sees it.
void TextBox::openEditMenu(QPointF at) {
    completeComposition();
    const bool selection = editing_.hasSelection();
    const bool editable = !locked_;
    const QClipboard* board = clipboard();
    const bool canPaste = editable && board && !board->text().isEmpty();
    const bool allSelected = editing_.selLength() == editing_.text().size();
    openPopupMenu({{QStringLiteral("撤消(U)"), editable && editing_.canUndo()},
                   {QStringLiteral("剪切(T)"), editable && selection, true},
                   {QStringLiteral("复制(C)"), selection},
                   {QStringLiteral("粘贴(P)"), canPaste},
                   {QStringLiteral("删除(D)"), editable && selection},
                   {QStringLiteral("全选(A)"), !allSelected, true}},
                  at);
}

void TextBox::menuAction(int entry) {
    switch (entry) {
        case Undo:
            return undo();
        case Cut:
            return cut();
        case Copy:
            return copy();
        case Paste:
            return paste();
        case Delete:
            return deleteSelection();
        case SelectAll:
            editing_.selectAll();
            return edited(false);
        default:
            return;
    }
}

void TextBox::compositionAction(const QString& text, int caret) {
    composition_ = text;
    compositionCaret_ = std::clamp(caret, 0, int(text.size()));
    edited(false);
}

// The range goes at once; what the input method commits then comes in where it was, in the
// same step of undo.
void TextBox::replacementAction(int from, int length) {
    if (locked_) return;
    const int start = editing_.caret() + from;
    edited(editing_.removeForCorrection(start, start + std::max(0, length)));
}

void TextBox::focusAction(bool /*gained*/) {
    selectingByMouse_ = false;
}

// The keys go elsewhere (the focus moves on, the box hides or is disabled, its window or the
// program stops being the active one): what the player saw composed stays, as the edit control
// completes a composition when it loses the focus.
void TextBox::aboutToLoseKeys() {
    completeComposition();
}

// The input method is told to drop its own composition first, so that nothing it commits of it
// is typed anywhere. It is told also where the box shows none: the last keys typed may not have
// come back from it yet, and it would go on composing with them at the next keys.
void TextBox::completeComposition() {
    const QString composed = std::exchange(composition_, {});
    compositionCaret_ = 0;
    form().compositionCompleted(composed);
    const QString kept = locked_ ? QString() : editing_.fitting(composed, maxLength_);
    const int start = editing_.selStart();
    edited(!kept.isEmpty() && editing_.replaceSelection(kept));
    kept_ = KeptComposition{start, kept, editing_.text()};
}

// What the input method holds replaces what the box kept, where the text is still as the box
// left it.
void TextBox::heldCompositionAction(const QString& held) {
    if (!kept_ || locked_ || editing_.text() != kept_->textAfter) return;
    editing_.select(kept_->start, int(kept_->text.size()));
    const QString kept = editing_.fitting(held, maxLength_);
    const bool changed = editing_.replaceSelection(kept);
    kept_ = KeptComposition{kept_->start, kept, editing_.text()};
    edited(changed);
}

QString TextBox::fittingInput(const QString& typed) const {
    return locked_ ? typed : editing_.fitting(typed, maxLength_);
}

QRectF TextBox::textArea() const {
    const QSizeF size = rectInContainer().size();
    return QRectF(kTextMargin, 0, std::max<qreal>(0, size.width() - 2 * kTextMargin),
                  size.height());
}

const TextLineLayout& TextBox::line() const {
    const QString& text = editing_.text();
    const int caret = editing_.caret();
    const int composing = int(composition_.size());
    const QString shown = composing == 0 ? text : text.left(caret) + composition_ + text.mid(caret);
    if (!line_ || !line_->lays(shown, font(), caret, composing)) {
        line_ = std::make_unique<TextLineLayout>(shown, font(), caret, composing);
    }
    return *line_;
}

int TextBox::linePosition(int position) const {
    return position <= editing_.caret() ? position : position + int(composition_.size());
}

qreal TextBox::advanceTo(int position) const {
    return line().x(linePosition(position));
}

qreal TextBox::caretAdvance() const {
    return line().x(editing_.caret() + compositionCaret_);
}

// The edit control scrolls only as far as it must: the caret stays in view, and no room is left
// empty at the right while text is scrolled out at the left. A composition is kept in view as
// typing it would be: its end, then its start where it fits, then the caret within it.
qreal TextBox::scrollOffset() const {
    const qreal room = std::max<qreal>(0, textArea().width() - 1);  // the caret's own pixel
    const TextLineLayout& shown = line();
    qreal scroll = std::min(scroll_, std::max<qreal>(0, shown.width() - room));
    if (!composition_.isEmpty()) {
        const int start = editing_.caret();
        const qreal end = shown.x(start + int(composition_.size()));
        if (end - scroll > room) scroll = end - room;
        scroll = std::min(scroll, shown.x(start));
    }
    const qreal caret = caretAdvance();
    if (caret - scroll > room) scroll = caret - room;
    if (caret < scroll) scroll = caret;
    return std::max<qreal>(0, scroll);
}

void TextBox::keepCaretInView() {
    scroll_ = scrollOffset();
}

QRectF TextBox::caretRect() const {
    const QRectF area = textArea();
    const qreal height = std::min(area.height(), measureText(QString(), font()).height());
    const qreal x = area.left() + caretAdvance() - scrollOffset();
    return QRectF(std::floor(x), area.top() + (area.height() - height) / 2, 1, height);
}

int TextBox::positionAt(QPointF at) const {
    const int shown = line().positionAt(at.x() - textArea().left() + scrollOffset());
    // Within the composition: the caret, where it stands.
    const int caret = editing_.caret();
    if (shown <= caret) return shown;
    return std::max(caret, shown - int(composition_.size()));
}

void TextBox::copyPropertiesFrom(const Control& source) {
    TextControl::copyPropertiesFrom(source);
    const auto& box = static_cast<const TextBox&>(source);
    editing_.setText(box.editing_.text(), 0);
    maxLength_ = box.maxLength_;
    locked_ = box.locked_;
}

}  // namespace forms
