/*
 * Routes the peer socket's, the capture component's and each video pane's callbacks to the table
 * form's handlers. Every lambda holds the form by raw pointer, so the form must outlive these
 * components. Each pane's lambda also captures its own index, so one handler serves every pane
 * from kFirst to kLast.
 */
#include "video/video_events.h"

#include "client/main_form.h"

namespace video {

void BindVideoEvents(client::MainForm& form) {
    client::MainForm* table = &form;
    form.P2PSocket1->ServerState = [table](std::int16_t code) {
        table->P2PSocket1_ServerState(code);
    };
    form.P2PSocket1->PeerState = [table](std::int16_t slot, std::int16_t state) {
        table->P2PSocket1_PeerState(slot, state);
    };
    form.P2PSocket1->FrameArrival = [table](std::int16_t slot, const QByteArray& data) {
        table->P2PSocket1_FrameArrival(slot, data);
    };
    form.ziva1->FrameCaptured = [table](const QByteArray& data) {
        table->ziva1_FrameCaptured(data);
    };
    for (int k = VShowArray::kFirst; k <= VShowArray::kLast; ++k) {
        // The index is captured by value, so each pane keeps its own k after the loop ends.
        form.vshow1[k].PaneMouseMove = [table, k](std::int16_t button, std::int16_t shift, float x,
                                                  float y) {
            table->vshow1_PaneMouseMove(k, button, shift, x, y);
        };
    }
}

}  // namespace video
