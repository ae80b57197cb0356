#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "platform/forms/font.h"

class QPainter;

namespace forms {

// One line of a text box laid out in its font: where each boundary between the characters a
// player sees stands, and which boundary lies nearest a point. Everything is measured on the
// whole line as it is drawn, so the caret, a click and the glyphs agree. Qt's text layout does
// the work where a GUI application exists; without one (the model alone) the text's display
// width stands in, as it does for measureText.
class TextLineLayout {
  public:
    // `underlined` units from `underlineFrom` are drawn underlined (an input method's
    // composition).
    TextLineLayout(const QString& text, const FontSpec& font, int underlineFrom = 0,
                   int underlined = 0);
    ~TextLineLayout();
    TextLineLayout(const TextLineLayout&) = delete;
    TextLineLayout& operator=(const TextLineLayout&) = delete;

    // Whether this layout is the one for that text, font and underline.
    bool lays(const QString& text, const FontSpec& font, int underlineFrom, int underlined) const;

    qreal width() const { return x(int(text_.size())); }
    // How far a position stands from the line's start (inside a character: its start).
    qreal x(int position) const;
    // The boundary nearest a distance from the line's start.
    int positionAt(qreal x) const;

    // Draws the line with its left edge at `left`, centred in `height` from `top`; each
    // selection gets its own colours.
    void draw(QPainter& painter, qreal left, qreal top, qreal height,
              const QList<QTextLayout::FormatRange>& selections) const;

  private:
    QString text_;
    FontSpec font_;
    int underlineFrom_;
    int underlined_;
    std::unique_ptr<QTextLayout> layout_;  // with a GUI application
    // Without one: every boundary with its distance from the start, in order.
    std::vector<std::pair<int, qreal>> boundaries_;
};

}  // namespace forms
