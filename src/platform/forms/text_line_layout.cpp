/*
 * Measures and draws one unwrapped line for a text box, with an optional underlined range. Without
 * real fonts, it builds a table of grapheme boundaries with their summed advances from
 * textAdvance, and x and positionAt search that table. Otherwise a single left-to-right
 * QTextLayout line keeps trailing spaces and answers both questions. lays reports whether the
 * built line still matches a given text, font and underline.
 */
#include "platform/forms/text_line_layout.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// Wider than any line a text box holds: a one-line layout never wraps.
constexpr qreal kUnboundedWidth = 1e7;

}  // namespace

TextLineLayout::TextLineLayout(const QString& text, const FontSpec& font, int underlineFrom,
                               int underlined)
    : text_(text), font_(font), underlineFrom_(underlineFrom), underlined_(underlined) {
    if (!measuresWithRealFonts()) {
        // The display width adds up character by character.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_);
        // The table starts at position 0 with no width, so every lookup finds an entry at or
        // before its position.
        boundaries_.emplace_back(0, 0.0);
        // toNextBoundary returns -1 at the end, which stops the loop. Each width is the previous
        // width plus the advance of the character between the two boundaries.
        for (auto at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
            const int from = boundaries_.back().first;
            const int to = int(at);
            boundaries_.emplace_back(
                to, boundaries_.back().second + textAdvance(text_.mid(from, to - from), font_));
        }
        return;
    }
    layout_ = std::make_unique<QTextLayout>(text_, toQFont(font_));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    // Trailing spaces count toward the width, so the caret after typed blanks moves right.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    if (underlined_ > 0) {
        QTextLayout::FormatRange underline;
        underline.start = underlineFrom_;
        underline.length = underlined_;
        underline.format.setFontUnderline(true);
        layout_->setFormats({underline});
    }
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    // createLine may give an invalid line. x, positionAt and draw check for this and answer 0 or
    // draw nothing.
    if (line.isValid()) line.setLineWidth(kUnboundedWidth);
    layout_->endLayout();
}

TextLineLayout::~TextLineLayout() = default;

bool TextLineLayout::lays(const QString& text, const FontSpec& font, int underlineFrom,
                          int underlined) const {
    return text == text_ && font == font_ && underlineFrom == underlineFrom_ &&
           underlined == underlined_;
}

qreal TextLineLayout::x(int position) const {
    position = std::clamp(position, 0, int(text_.size()));
    if (layout_) {
        const QTextLine line = layout_->lineAt(0);
        return line.isValid() ? line.cursorToX(position) : 0.0;
    }
    const auto after = std::upper_bound(
        boundaries_.begin(), boundaries_.end(), position,
        [](int wanted, const std::pair<int, qreal>& boundary) { return wanted < boundary.first; });
    // This takes the last boundary at or before the position, so a position inside a character
    // gets the width at that character's start.
    return std::prev(after)->second;
}

int TextLineLayout::positionAt(qreal x) const {
    if (layout_) {
        const QTextLine line = layout_->lineAt(0);
        return line.isValid() ? line.xToCursor(x, QTextLine::CursorBetweenCharacters) : 0;
    }
    const auto right = std::lower_bound(boundaries_.begin(), boundaries_.end(), x,
                                        [](const std::pair<int, qreal>& boundary, qreal wanted) {
                                            return boundary.second < wanted;
                                        });
    if (right == boundaries_.end()) return boundaries_.back().first;
    if (right == boundaries_.begin()) return right->first;
    const auto left = std::prev(right);
    // Between two boundaries the nearer one wins, and a tie goes left. With widths 0 and 10, x = 5
    // gives the left boundary.
    return x - left->second <= right->second - x ? left->first : right->first;
}

void TextLineLayout::draw(QPainter& painter, qreal left, qreal top, qreal height,
                          const QList<QTextLayout::FormatRange>& selections) const {
    if (!layout_ || text_.isEmpty()) return;
    const QTextLine line = layout_->lineAt(0);
    if (!line.isValid()) return;
    // The line is centred vertically within the given height.
    layout_->draw(&painter, QPointF(left, top + (height - line.height()) / 2), selections);
}

}  // namespace forms
