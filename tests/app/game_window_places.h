#pragma once

// Where the game's rules put its windows over the table, worked out from the table picture's
// place on the screen, as a person sees the table: not read back from what the client asked of
// the window system, so that a wrong rule in the client shows. The client counts these places
// from the framed table around the picture (its frame 8 pixels beside the picture, its caption
// band 20 above it, at the table's scale) wherever the layout put the picture.
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>

namespace app_test {

// The table picture on the screen: its corner, and the table's scale (1 for the full table of
// 1024 x 768, 800 / 1024 for the reduced one).
struct TablePicture {
    QPoint corner;
    double scale = 1;

    // The framed table's corner and size around the picture.
    QPointF frame() const { return QPointF(corner) - QPointF(8, 20) * scale; }
    QSizeF framedSize() const { return QSizeF(1040, 796) * scale; }
};

// A seat's bubble (0 the person's own, then the left, opposite and right seats): across from
// the framed table's side; down, the person's and the opposite seat's from its top, the side
// seats' a little below the picture's top.
inline QPointF BubblePlace(const TablePicture& picture, int seat) {
    const double k = picture.scale;
    const QPointF frame = picture.frame();
    const double sideSeatTop = picture.corner.y() + (0.11 * 768 + 80 / 15.0) * k;
    switch (seat) {
        case 0:
            return frame + QPointF(100, 570) * k;
        case 1:
            return {frame.x() + 650 / 15.0 * k, sideSeatTop};
        case 2:
            return frame + QPointF(410, 70) * k;
        default:
            return {frame.x() + 10775 / 15.0 * k, sideSeatTop};
    }
}

// A window centred over the framed table, as the score sheet, the history, the dialogs and the
// notices stand.
inline QPointF CentredPlace(const TablePicture& picture, QSize window) {
    const QSizeF room = picture.framedSize() - QSizeF(window);
    return picture.frame() + QPointF(room.width() / 2, room.height() / 2);
}

// On the full table, whose corner `picture` is (the reduced table counts these two from the
// screen's corner instead): the chat window the toolbar or the chat label opens, 0.3 of the
// framed table across and 0.66 of it down; and the left player's card, at the picture's left
// edge, 0.11 of the framed table's height below the picture's top.
inline QPointF ChatWindowPlace(QPoint picture) {
    return TablePicture{picture}.frame() + QPointF(0.3 * 1040, 0.66 * 796);
}
inline QPointF LeftPlayersCardPlace(QPoint picture) {
    return QPointF(picture) + QPointF(0, 0.11 * 796);
}

// Where the chat window first loads and where Alt then C opens it: as the toolbar puts it on
// the full table, but counted as though the framed table lay with the table window at the
// screen's corner (the reduced table's toolbar opens it so too, 0.27 across and 0.6 down).
inline QPointF ChatWindowPlaceFromTheCorner(const TablePicture& picture, QPoint tableWindow,
                                            double across = 0.3, double down = 0.66) {
    const QSizeF framed = picture.framedSize();
    return picture.frame() - QPointF(tableWindow) +
           QPointF(across * framed.width(), down * framed.height());
}

// A seat's information card (0 the person's own, then the left, opposite and right seats): the
// opponents' along the top, 0.11 of the framed table's height below the picture's top, a third
// of the framed table's width apart from the picture's left edge; the person's own at that edge,
// 0.42 of the height down (on the reduced table 0.3 of it down from where the framed table's top
// would lie with the table window at the screen's corner).
inline QPointF InformationCardPlace(const TablePicture& picture, int seat, QPoint tableWindow) {
    const QSizeF framed = picture.framedSize();
    const QPointF corner(picture.corner);
    if (seat >= 1 && seat <= 3)
        return corner + QPointF((seat - 1) * framed.width() / 3, 0.11 * framed.height());
    if (picture.scale < 1)
        return {corner.x(), picture.frame().y() - tableWindow.y() + 0.3 * framed.height()};
    return corner + QPointF(0, 0.42 * framed.height());
}

// The sound settings at the table picture's bottom right, raised 1700 twips (at the table's
// scale) off its bottom edge.
inline QPointF SoundSettingsPlace(const TablePicture& picture, QSize window) {
    const QPointF pictureEnd = QPointF(picture.corner) + QPointF(1024, 768) * picture.scale;
    return pictureEnd - QPointF(window.width(), window.height()) -
           QPointF(0, 1700 / 15.0 * picture.scale);
}

// The quick phrases over the picture: 0.3 of its width across and 0.66 of its height down on
// the full table; on the reduced one 0.27 and 0.6 of the framed table's.
inline QPointF QuickPhrasesPlace(const TablePicture& picture) {
    const QPointF corner(picture.corner);
    if (picture.scale < 1) {
        const QSizeF framed = picture.framedSize();
        return corner + QPointF(0.27 * framed.width(), 0.6 * framed.height());
    }
    return corner + QPointF(0.3 * 1024, 0.66 * 768);
}

}  // namespace app_test
