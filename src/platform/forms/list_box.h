#pragma once

#include <QStringList>

#include "platform/forms/list_scroll_bar.h"
#include "platform/forms/text_control.h"

namespace forms {

// A list box of text lines. Click is raised whenever the selection (ListIndex) changes, by the
// mouse, the keyboard or code; setting the index it already has raises nothing, so lists that
// keep each other in step do not call each other without end.
//
// It scrolls as the original's list box does: only within its scroll range, so TopIndex never
// leaves rows empty below the last line (while every line fits it stays 0), and a vertical
// scroll bar shows once the lines outnumber the rows. The bar's arrows, its track, dragging its
// thumb and the mouse wheel scroll the list; presses on the bar raise no mouse events.
class ListBox : public TextControl {
  public:
    ListBox(Container& container, QString name);

    ControlKind kind() const override { return ControlKind::ListBox; }

    // AddItem: at the end, or before `index` (0..ListCount; else a run-time failure).
    void addItem(const QString& item, std::optional<int> index = std::nullopt);
    void removeItem(int index);  // 0..ListCount-1, else a run-time failure
    void clear();
    int listCount() const { return int(items_.size()); }
    // List(i): the line; an index past the end reads as an empty text, as in the original.
    QString list(int index) const;
    void setList(int index, const QString& item);
    const QStringList& items() const { return items_; }

    int listIndex() const { return listIndex_; }  // -1 when nothing is selected
    void setListIndex(int index);                 // -1..ListCount-1, else a run-time failure
    // The first line shown, within the scroll range (0 .. ListCount - rows that fit).
    int topIndex() const;
    // 0..ListCount-1 (0 when empty), else a run-time failure; a line past the scroll range
    // scrolls to the last page.
    void setTopIndex(int index);

    // The rows that fit (at least one), and the scroll bar in the list's own pixels while the
    // lines outnumber them.
    int visibleRows() const;
    std::optional<ScrollBarLayout> scrollBar() const;
    // The same for the list drawn at `box` pixels (the view rounds its size). The bar lies
    // inside the list's one-pixel frame.
    std::optional<ScrollBarLayout> scrollBarIn(QSizeF box) const;
    // The part of the bar the mouse holds down, drawn pressed.
    ScrollBarPart pressedPart() const { return pressedPart_; }

    // The height of one line in pixels, for drawing and for finding the line under the mouse.
    float itemHeight() const { return lineHeight(font()); }

  protected:
    void copyPropertiesFrom(const Control& source) override;
    void keyDownAction(int keyCode, int shift) override;
    void pressAction(QPointF at, int button, int shift) override;
    bool clicksOnRelease(int button) const override { return false; }
    bool doubleClicks(int button) const override { return button == 1; }
    bool frameAt(QPointF at) const override;
    void framePress(QPointF at) override;
    void frameDrag(QPointF at) override;
    void frameRelease() override;
    void wheelAction(int delta) override;
    void sizeChanged() override { keepTopInRange(); }
    void fontChanged() override { keepTopInRange(); }

  private:
    void select(int index);  // changes the selection, raising Click when it moved
    int lastTopIndex() const;
    // More rows shorten the scroll range: the first line shown is held within it, so lines
    // added later do not scroll the list back to where it was.
    void keepTopInRange() { topIndex_ = topIndex(); }
    void scrollTo(int first);  // bounded by the scroll range

    QStringList items_;
    int listIndex_ = -1;
    int topIndex_ = 0;
    ScrollBarPart pressedPart_ = ScrollBarPart::None;
    qreal thumbGrab_ = 0;  // where in the thumb it was taken, while it is dragged
    int wheelRest_ = 0;    // wheel movement short of a notch, kept for the next turn
};

}  // namespace forms
