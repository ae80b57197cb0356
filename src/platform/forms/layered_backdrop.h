#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/window_manager/stacked_window.h"

class QPainter;

// How a see-through (layered) window looks where no compositing manager blends it: the window
// system of the original drew a layered window over whatever lay beneath it, at its alpha. Here
// the program draws that itself for what it knows, its own windows, and the window stays
// opaque over another program's. Pure geometry and painting, no window system.
namespace forms {

// The alpha at or below which a layered window shows nothing at all: the last step of a fading
// window's fade. (Blended by hand, a step of 2 would still leave the window's outline.)
inline constexpr int kUnseenAlpha = 2;
bool seenAtAlpha(std::optional<int> alpha);

// Whether a window's rectangle lies wholly outside every screen (an empty window is nowhere).
bool whollyOffScreen(const QRect& window, const std::vector<QRect>& screens);

// A part of the screen beneath a window where one of our windows shows.
struct BackdropPiece {
    int view = -1;
    QRegion area;  // screen pixels
};

// What of our own windows shows beneath stack[self] within its content, from the nearest
// down: each piece is the part of a lower window of ours that no window between covers.
// Where another program's window (or a frame) lies nearer, nothing of ours shows.
std::vector<BackdropPiece> piecesBeneath(const std::vector<window_manager::StackedWindow>& stack,
                                         std::size_t self);

// A picture of what lies beneath a layered window, in the window's own pixels.
struct BackdropLayer {
    QImage picture;
    QPoint at;     // where the picture's corner lies
    QRegion area;  // the part it shows
};

// Blends a layered window over what lies beneath it, once its own drawing (opaque) is painted:
// each layer within its area shows through at 255 - `alpha`, which for opaque pictures is the
// window's drawing at `alpha` over the layer. So no copy of the window's drawing is needed.
void blendOver(QPainter& painter, int alpha, const std::vector<BackdropLayer>& beneath);

}  // namespace forms
