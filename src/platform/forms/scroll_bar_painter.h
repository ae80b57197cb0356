#pragma once

#include "platform/forms/list_scroll_bar.h"

class QPainter;

namespace forms {

// Draws a scroll bar in the classic toolkit's look: raised arrow buttons and thumb on a
// dithered track, the held arrow drawn flat and its arrow moved by a pixel.
void paintScrollBar(QPainter& painter, const ScrollBarLayout& bar, ScrollBarPart pressed);

}  // namespace forms
