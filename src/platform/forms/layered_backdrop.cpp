/*
 * Finds which parts of the program's own windows lie beneath a see-through window, and paints
 * pictures of them over the window's finished drawing at the complement of its alpha.
 */
#include "platform/forms/layered_backdrop.h"

#include <QPainter>

namespace forms {

using window_manager::StackedWindow;

// No alpha means opaque, so seen; alpha 2 is unseen, 3 is seen.
bool seenAtAlpha(std::optional<int> alpha) {
    return !alpha || *alpha > kUnseenAlpha;
}

bool whollyOffScreen(const QRect& window, const std::vector<QRect>& screens) {
    for (const QRect& screen : screens) {
        if (screen.intersects(window)) return false;
    }
    return true;
}

std::vector<BackdropPiece> piecesBeneath(const std::vector<StackedWindow>& stack,
                                         std::size_t self) {
    std::vector<BackdropPiece> pieces;
    if (self >= stack.size()) return pieces;
    const QRegion wanted = stack[self].content;
    QRegion covered;
    // Walks down from the window just beneath self, stopping once nothing of self's content is
    // left uncovered.
    for (std::size_t i = self; i-- > 0;) {
        const StackedWindow& window = stack[i];
        if (window.view >= 0) {
            const QRegion shows = (window.content & wanted) - covered;
            if (!shows.isEmpty()) pieces.push_back({window.view, shows});
            // A shaped window of ours covers its shape, and its decorations, nothing more.
            covered |= window.content | (QRegion(window.frame) - QRegion(window.client));
        } else {
            // Another program's window hides its whole frame, so nothing of ours beneath it shows
            // there.
            covered |= window.frame;
        }
        if ((wanted - covered).isEmpty()) break;
    }
    return pieces;
}

void blendOver(QPainter& painter, int alpha, const std::vector<BackdropLayer>& beneath) {
    for (const BackdropLayer& layer : beneath) {
        painter.save();
        painter.setClipRegion(layer.area);
        // Alpha 255 draws the layer not at all; alpha 0 draws it fully over the window.
        painter.setOpacity((255 - alpha) / 255.0);
        painter.drawImage(layer.at, layer.picture);
        painter.restore();
    }
}

}  // namespace forms
