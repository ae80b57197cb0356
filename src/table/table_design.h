#pragma once

namespace client {
class MainForm;
}

namespace table {

// The table picture as designed, in pixels at the full scale.
inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;

// The table window as designed: the pictures, fonts, sizes and visibility its controls carry
// before any code runs (the design is 1024 x 768 table pixels). The layout at load places and
// scales them, and creates the array members that the design lacks.
void DressTableWindow(client::MainForm& form);

// The parts of the design that come with their own handlers: the skinned frame's pictures,
// caption, caption buttons and drag bar, and the web panes' events.
void DressSkinFrame(client::MainForm& form);
void DressWebPanes(client::MainForm& form);

// The frame's caption (its band, icon, text, buttons and drag bar) where the table picture leaves
// room for it above itself, or, where the table reaches the window's top, only the frame's side
// edges, along the whole height beside the table, and its bottom band in what room the window
// leaves beneath the table: nothing of the caption shows beside it.
void ShowCaptionAboveTable(client::MainForm& form, bool roomAboveTable);

}  // namespace table
