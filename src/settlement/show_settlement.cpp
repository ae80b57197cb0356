/*
 * Gathers a hand's four result frames and settles the hand once the fourth arrives. ShowSettlement
 * stores each frame at position nResultFrames in g_aResultFrames and counts it; on the fourth it
 * decodes every frame, places each by relative seat, builds the sheet and passes it to the score
 * board. Then it reveals other seats' remaining cards, applies each result to its seat and counts
 * the hand before showing the board and closing the hand. StartResultCollection resets the frame
 * count; PutSheetsAway hides both result windows only if they were ever loaded.
 */
#include "settlement/show_settlement.h"

#include "client/client.h"
#include "client/main_form.h"
#include "settlement/hand_result.h"
#include "settlement/hero_window.h"
#include "settlement/score_window.h"
#include "settlement/settlement_steps.h"
#include "settlement/skip_step.h"

namespace settlement {

namespace {

constexpr int FramesPerHand = 4;

void RunSettlement(client::Client& c) {
    auto& s = c.s;
    auto& table = *c.MainForm;
    for (int k = 0; k < 3; ++k) Skipping([&] { table.shanImage[k].setVisible(false); });
    for (int k = 0; k < 4; ++k) Skipping([&] { table.first[k].setVisible(false); });

    std::array<PlacedResult, 4> frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].result = DecodeHandResult(s.g_aResultFrames[i]);
        // Columns are relative to the player's own seat, so column 0 is the player, whose cards
        // are not revealed below.
        frames[i].column = RelativeSeat(frames[i].result.seat, s.custom[0].seat);
    }
    const Sheet sheet = BuildSheetFromHand(c, frames);
    Skipping([&] { WriteSheetToScoreBoard(c, sheet); });
    for (int k = 0; k < 4; ++k) Skipping([&] { c.Hero->sunScore[k].setVisible(true); });

    for (const PlacedResult& f : frames) {
        if (f.column != 0) RevealHandLeft(c, f);
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // sheet.signedFinal is read at the same index as frames, so each seat gets its own signed
        // score.
        ApplyResultToSeat(c, frames[i], sheet.signedFinal[i]);
    }
    Skipping([&] { CountHand(c); });
    // The count goes back to 0 before the board is shown, so the next hand's frames start at slot
    // 0.
    s.nResultFrames = 0;
    ShowScoreBoard(c);
    CloseHand(c);
}

// A sheet that was never opened is not showing, and is not made for hiding.
template <typename Window>
void HideSheet(forms::FormRef<Window>& sheet) {
    if (Window* window = sheet.ifLoaded()) window->hide();
}

}  // namespace

void ShowSettlement(client::Client& c, state::Frame& frame) {
    auto& s = c.s;
    for (int k = 0; k < 4; ++k) Skipping([&] { c.MainForm->Img_bao_shuai[k].setVisible(false); });
    // A count outside 0..3 restarts at 0, so a frame is never stored past the four slots.
    if (s.nResultFrames < 0 || s.nResultFrames >= FramesPerHand) s.nResultFrames = 0;
    s.g_aResultFrames[std::size_t(s.nResultFrames)] = frame;
    ++s.nResultFrames;
    // The first three frames are only stored; the fourth brings the count to 4 and runs the
    // settlement.
    if (s.nResultFrames >= FramesPerHand) RunSettlement(c);
}

void StartResultCollection(client::Client& c) {
    c.s.nResultFrames = 0;
    // Starting a collection also resets g_nPropHandCount.
    c.s.g_nPropHandCount = 0;
}

void PutSheetsAway(client::Client& c) {
    // Each window is hidden only when it was loaded; one never opened is left unopened.
    HideSheet(c.Score);
    HideSheet(c.Hero);
}

}  // namespace settlement
