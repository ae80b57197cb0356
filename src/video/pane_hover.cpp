// The pointer resting on a remote pane or on the local seat's label: the information card and
// the props plug-in's player video.
#include "video/pane_hover.h"

#include "client/client.h"
#include "client/main_form.h"
#include "connection/table_window_layout.h"
#include "platform/forms/units.h"
#include "platform/runtime/conversions.h"
#include "props/props.h"
#include "settlement/information_window.h"

namespace video {

namespace {

// The card's top sits this share of the table's height below the picture's top, about a seventh.
constexpr float kPaneCardTopShare = 0.14f;

}  // namespace

table::CardPlace VideoPaneCardPlace(int index, const forms::TwipsRect& table, float pic1Left,
                                    float pic1Top) {
    table::CardPlace place;
    place.top = pic1Top + table.top + kPaneCardTopShare * table.height;
    // Example: for index 2 and a table 10001 twips wide, (2 - 1) * 10001 rounds to 10001, and
    // integer division by 3 gives 3333. Index 1 gives no offset, and each later pane moves a third
    // of the width to the right.
    const auto across = static_cast<std::int32_t>(
        platform::roundHalfEven(static_cast<float>(index - 1) * table.width));
    place.left = pic1Left + table.left + static_cast<float>(across / 3);
    return place;
}

}  // namespace video

namespace client {

void MainForm::vshow1_PaneMouseMove(int Index, int Button, int Shift, float X, float Y) {
    (void)Button;
    (void)Shift;
    auto& card = *c.Information;
    const state::PlayerInfo& info = c.s.g_aPlayerInfo.at(std::size_t(Index));
    // While the card shows, further moves leave it where it first opened. A seat with no nickname
    // opens no card.
    if (card.visible() || info.nickname.isEmpty()) return;
    const connection::PlaceOverTable over = connection::TablePlaceForWindows(c);
    const table::CardPlace place =
        video::VideoPaneCardPlace(Index, over.window, over.picture.left, over.picture.top);
    card.setTop(place.top);
    card.setLeft(place.left);
    const auto values = table::InformationCardValues(info);
    // Each value fills the Inf label of the same index, so the card needs at least as many labels
    // as there are values.
    for (int k = 0; k < static_cast<int>(values.size()); ++k) card.Inf[k].setCaption(values[k]);
    card.show();
    const video::VShow& pane = vshow1[Index];
    // X and Y are in twips. Any move opens the card, but only a point strictly inside the pane's
    // pixel size asks for the video, so zero coordinates are excluded.
    if (X > 0 && Y > 0 && forms::twipsToPixels(X) < pane.Width &&
        forms::twipsToPixels(Y) < pane.Height) {
        props::AskPlayerVideo(c, std::int16_t(Index));
    }
}

void MainForm::Proponeself_MouseMove(int Button, int Shift, float X, float Y) {
    (void)Button;
    (void)Shift;
    const auto pixels = [](float twips) {
        // Converts twips to pixels at 15 to the pixel, rounding half to even and then truncating.
        // Example: 44.6 rounds to 45, giving 3 pixels; 29 gives 1.
        return static_cast<std::int32_t>(platform::roundHalfEven(twips)) / 15;
    };
    if (X > 0 && Y > 0 && static_cast<float>(pixels(X)) < Proponeself.width() &&
        static_cast<float>(pixels(Y)) < Proponeself.height()) {
        // The local seat asks with index 0.
        props::AskPlayerVideo(c, 0);
    }
}

}  // namespace client
