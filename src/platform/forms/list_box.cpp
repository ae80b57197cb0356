/*
 * Keeps the lines, the selected index and the first line shown, and lays out a scroll bar while
 * the lines outnumber the rows. Edits shift or reset the selection and the stored top so both stay
 * valid, then call changed(). Every change of selection goes through select, which scrolls the
 * line into view and raises Click only when the index moves. Every scroll ends in scrollTo,
 * bounded to 0..lastTopIndex; the arrows, the track, thumb drags and the wheel all reach it, and
 * topIndex() bounds the stored top on each read, so a new size or font never shows empty rows.
 */
#include "platform/forms/list_box.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/input.h"
#include "platform/runtime/failure.h"

namespace forms {

namespace {

[[noreturn]] void invalid(const char* what) {
    platform::fail(platform::RuntimeFailure::Kind::InvalidArgument, what);
}

// The wheel's movement for one notch, and the lines a notch scrolls (the system's default).
constexpr int kWheelNotch = 120;
constexpr int kWheelLines = 3;

}  // namespace

ListBox::ListBox(Container& container, QString name)
    : TextControl(container, std::move(name), Windowed::Yes, kSystemWindowText, kSystemWindow) {}

void ListBox::addItem(const QString& item, std::optional<int> index) {
    const int at = index.value_or(listCount());
    if (at < 0 || at > listCount()) invalid("Invalid procedure call");
    items_.insert(at, item);
    // An insertion at or before the selected line pushes it down one, so the same text stays
    // selected: selected 2, insert at 1, now 3. No selection (-1) is never moved, since `at` is at
    // least 0.
    if (listIndex_ >= at) ++listIndex_;
    changed();
}

void ListBox::removeItem(int index) {
    if (index < 0 || index >= listCount()) invalid("Invalid procedure call");
    items_.removeAt(index);
    // Removing the selected line leaves nothing selected and one above it moves it up one; neither
    // goes through select, so no Click is raised.
    if (listIndex_ == index) {
        listIndex_ = -1;
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    // Fewer lines shorten the scroll range, so the stored top is pulled back within it.
    topIndex_ = std::min(topIndex_, lastTopIndex());
    changed();
}

void ListBox::clear() {
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    changed();
}

QString ListBox::list(int index) const {
    // -1 is accepted and, like any index past the end, reads as an empty text; only indexes below
    // -1 fail.
    if (index < -1) invalid("Invalid property array index");
    return index >= 0 && index < listCount() ? items_[index] : QString();
}

void ListBox::setList(int index, const QString& item) {
    if (index < 0 || index >= listCount()) invalid("Invalid property array index");
    items_[index] = item;
    changed();
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= listCount()) invalid("Invalid property value");
    select(index);
}

void ListBox::select(int index) {
    // Setting the same index again returns before Click, which is what stops lists that follow
    // each other from looping.
    if (index == listIndex_) return;
    listIndex_ = index;
    // The selected line is scrolled into view, as the list does it.
    const int top = topIndex();
    if (index >= 0 && index < top) topIndex_ = index;
    if (index >= 0 && index >= top + visibleRows()) topIndex_ = index - visibleRows() + 1;
    changed();
    onClick.raise();
}

void ListBox::setTopIndex(int index) {
    // Accepts any line up to the last even past the scroll range; scrollTo then bounds it: 10
    // lines, 4 rows, 9 becomes 6.
    if (index < 0 || index > std::max(0, listCount() - 1)) invalid("Invalid property value");
    scrollTo(index);
}

// Read within the scroll range, whatever changed since it was stored: a list never shows empty
// rows below its last line.
int ListBox::topIndex() const {
    return std::min(topIndex_, lastTopIndex());
}

int ListBox::lastTopIndex() const {
    return std::max(0, listCount() - visibleRows());
}

void ListBox::scrollTo(int first) {
    const int bounded = std::clamp(first, 0, lastTopIndex());
    // Compared with the bounded read, so a scroll that moves nothing calls no changed().
    if (bounded == topIndex()) return;
    topIndex_ = bounded;
    changed();
}

int ListBox::visibleRows() const {
    // Only whole rows count: height 100 at 15 pixels a line is 6.67, so 6; a box shorter than one
    // line still counts 1.
    const float rows = rectInContainer().height() / itemHeight();
    return std::max(1, int(std::floor(rows)));
}

std::optional<ScrollBarLayout> ListBox::scrollBar() const {
    return scrollBarIn(rectInContainer().size());
}

std::optional<ScrollBarLayout> ListBox::scrollBarIn(QSizeF box) const {
    if (listCount() <= visibleRows()) return std::nullopt;
    constexpr qreal frame = 1;
    // The bar is laid out inside the one-pixel frame on each side, then its non-empty parts are
    // moved by the frame into the list's pixels.
    const QSizeF inside(std::max(0.0, box.width() - 2 * frame),
                        std::max(0.0, box.height() - 2 * frame));
    ScrollBarLayout bar = layOutScrollBar(inside, topIndex(), visibleRows(), listCount());
    for (QRectF* part : {&bar.bar, &bar.upArrow, &bar.downArrow, &bar.track, &bar.thumb}) {
        if (!part->isEmpty()) part->translate(frame, frame);
    }
    return bar;
}

void ListBox::pressAction(QPointF at, int button, int /*shift*/) {
    if (button != kLeftButton) return;
    const int row = topIndex() + int(std::floor(at.y() / itemHeight()));
    if (row >= 0 && row < listCount()) select(row);
}

bool ListBox::frameAt(QPointF at) const {
    const auto bar = scrollBar();
    return bar && bar->bar.contains(at);
}

void ListBox::framePress(QPointF at) {
    const auto bar = scrollBar();
    if (!bar) return;
    // A page keeps one line of the last one in view.
    const int page = std::max(1, visibleRows() - 1);
    pressedPart_ = bar->partAt(at);
    switch (pressedPart_) {
        case ScrollBarPart::UpArrow:
            scrollTo(topIndex() - 1);
            break;
        case ScrollBarPart::DownArrow:
            scrollTo(topIndex() + 1);
            break;
        case ScrollBarPart::PageUp:
            scrollTo(topIndex() - page);
            break;
        case ScrollBarPart::PageDown:
            scrollTo(topIndex() + page);
            break;
        case ScrollBarPart::Thumb:
            // Keeps the press's distance from the thumb's top, so a drag holds the same point of
            // the thumb under the mouse.
            thumbGrab_ = at.y() - bar->thumb.top();
            break;
        case ScrollBarPart::None:
            break;
    }
    // Called for every press, even on no part, so the part drawn pressed is redrawn.
    changed();
}

void ListBox::frameDrag(QPointF at) {
    if (pressedPart_ != ScrollBarPart::Thumb) return;
    if (const auto bar = scrollBar()) scrollTo(bar->firstLineForThumbAt(at.y() - thumbGrab_));
}

void ListBox::frameRelease() {
    if (pressedPart_ == ScrollBarPart::None) return;
    pressedPart_ = ScrollBarPart::None;
    changed();
}

void ListBox::wheelAction(int delta) {
    // Division truncates toward zero, so what is short of a notch keeps its sign and waits: 200
    // gives one notch and keeps 80; -100 gives none and keeps -100.
    wheelRest_ += delta;
    const int notches = wheelRest_ / kWheelNotch;
    wheelRest_ -= notches * kWheelNotch;
    // Turning the wheel away from the player shows earlier lines.
    if (notches != 0) scrollTo(topIndex() - notches * std::min(kWheelLines, visibleRows()));
}

void ListBox::keyDownAction(int keyCode, int shift) {
    if (items_.isEmpty()) return;
    const int last = listCount() - 1;
    switch (keyCode) {
        case key::Up:
            select(std::max(0, listIndex_ - 1));
            return;
        case key::Down:
            select(std::min(last, listIndex_ + 1));
            return;
        case key::Home:
            select(0);
            return;
        case key::End:
            select(last);
            return;
        case key::PageUp:
            select(std::max(0, listIndex_ - visibleRows()));
            return;
        case key::PageDown:
            select(std::min(last, std::max(0, listIndex_) + visibleRows()));
            return;
        default:
            return;
    }
}

void ListBox::copyPropertiesFrom(const Control& source) {
    TextControl::copyPropertiesFrom(source);
    // `source` must be a ListBox. Only the lines are copied; selection, top and scroll state keep
    // this list's own values.
    items_ = static_cast<const ListBox&>(source).items_;
}

}  // namespace forms
