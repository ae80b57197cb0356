/*
 * Places the exit dialog over the table and passes bank and key notices to the props plug-in.
 * Every plug-in call goes through LoadedPlugin, so nothing reaches the plug-in while g_nPropState
 * is zero or below.
 */
#include "table/table_dialogs.h"

#include "client/client.h"
#include "client/main_form.h"
#include "connection/exit_dialogs.h"
#include "connection/table_window_layout.h"

namespace table {

namespace {

constexpr std::int16_t kBankDialogOpens = 2;

props::PropDll* LoadedPlugin(client::Client& c) {
    // A positive state alone does not make the result non-null: the pointer may still be empty,
    // and both callers test it before calling.
    return c.s.g_nPropState > 0 ? c.g_oPropDll.get() : nullptr;
}

}  // namespace

void CentreOverTable(client::Client& c, forms::Form& window) {
    const QPointF place = connection::CentredOverTable(c, window.width(), window.height());
    window.setTop(float(place.y()));
    window.setLeft(float(place.x()));
}

void ToggleExitDialog(client::Client& c, bool topmost) {
    auto& dialog = *c.frmExit;
    if (dialog.visible()) {
        dialog.hide();
        return;
    }
    // Topmost is only ever switched on here, so a later call with false leaves any earlier setting
    // in place.
    if (topmost) dialog.setTopmost(true);
    CentreOverTable(c, dialog);
    // The warning line is set again at each opening, from the game and spectator flags as they
    // stand at that moment.
    dialog.Label2.setVisible(c.s.g_bGameRunning && !c.s.g_bSpectator);
    dialog.show();
}

void TellBankDialogOpens(client::Client& c) {
    if (auto* plugin = LoadedPlugin(c)) plugin->setbankstate(kBankDialogOpens);
}

void ForwardKeyToPlugin(client::Client& c, std::int16_t keyCode) {
    if (auto* plugin = LoadedPlugin(c)) plugin->SetKeyDown(keyCode);
}

}  // namespace table
