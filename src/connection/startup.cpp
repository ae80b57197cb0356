// Start-up and shutdown of the table window.
#include <QWidget>
#include <cstdio>
#include <string>

#include "cards/display/chu_pai.h"
#include "chat/huifu.h"
#include "chat/speak_box.h"
#include "chat/talk.h"
#include "client/client.h"
#include "client/main_form.h"
#include "connection/command_line.h"
#include "connection/exit_dialogs.h"
#include "connection/hall_link.h"
#include "connection/reconnection.h"
#include "connection/send_queue.h"
#include "connection/socks5.h"
#include "connection/table_window_layout.h"
#include "connection/video_switch.h"
#include "platform/desktop/desktop.h"
#include "platform/files/dir_lookup.h"
#include "platform/forms/units.h"
#include "platform/runtime/message_box.h"
#include "props/props.h"
#include "settlement/hero_window.h"
#include "settlement/information_window.h"
#include "settlement/score_window.h"
#include "sound/sound_playback.h"
#include "sound/vos_set.h"
#include "table/table_design.h"
#include "table/table_layout.h"
#include "video/zoom_windows.h"

namespace connection {

namespace {

// The table window's unload takes the others down in one fixed order, the speech bubbles
// last; a window that is not open stays unopened.
void UnloadOtherWindows(Client& c) {
    c.ChuPai.unload();
    video::UnloadZoomWindows(c);
    c.frmExit.unload();
    c.frmOtherExit.unload();
    c.frmReconnect.unload();
    c.Hero.unload();
    c.huifu.unload();
    c.Information.unload();
    c.Score.unload();
    c.Talk.unload();
    c.VosSet.unload();
    for (forms::Form* box : chat::OpenSpeakBoxes(c)) box->unload();
}

using forms::kTwipsPerPixel;
using platform::RuntimeFailure;
using state::Channel;

using table::kDesignHeight;
using table::kDesignWidth;
// The reduced table is the design scaled 800/1024 = 0.78125 across and 600/768 = 0.78125 down, so
// its proportions stay the same.
constexpr float kSmallScaleX = 800.0f / 1024.0f;
constexpr float kSmallScaleY = 600.0f / 768.0f;
constexpr std::int32_t kTableMusicVolume = 3000;

// The scale goes by the monitor, whatever its panels leave: the reduced table only on a monitor
// smaller than the design.
void FixScreenScale(Client& c, MainForm& form, QSize screenPixels) {
    // The twips are divided back by kTwipsPerPixel, so the test really compares pixels with the
    // design size. Either side falling short is enough: a monitor short only in width still gets
    // both reduced scales.
    const float screenHeight = float(screenPixels.height()) * kTwipsPerPixel;
    const float screenWidth = float(screenPixels.width()) * kTwipsPerPixel;
    if (screenHeight / kTwipsPerPixel < kDesignHeight ||
        screenWidth / kTwipsPerPixel < kDesignWidth) {
        c.s.g_fScaleY = kSmallScaleY;
        c.s.g_fScaleX = kSmallScaleX;
        form.Pic1.setPicture({});
        form.Pic1.paintPicture(form.Pic2.picture(), 0, 0);
        form.Pic1.zOrder(1);
        // The two system-message lists take a smaller font to fit the reduced table.
        form.Sysmsg[0].setFontSize(8);
        form.Sysmsg[1].setFontSize(8);
    } else {
        // Full size. ResourceIds at the later InitImageIds call are built from g_fScaleX, so this
        // scale must be set before then.
        c.s.g_fScaleY = 1.0f;
        c.s.g_fScaleX = 1.0f;
    }
}

// Sound paths are set before InitSound ties the sound to the table window. Any sound still playing
// is stopped, then the table music starts looping (the true flag) at kTableMusicVolume.
void StartSound(Client& c, MainForm& form) {
    sound::SoundContext& snd = c.sound;
    sound::InitSoundPaths(snd);
    sound::InitSound(snd, form.nativeWindow());
    sound::StopSound(snd);
    sound::PlaySoundFile(snd, c.soundState.g_aSoundFile[sound::SoundTableMusic], true);
    sound::SetSoundVolume(snd, kTableMusicVolume);
}

// The form is attached with restore and minimise actions. MainWndProc then replaces its window
// procedure, and the old one is kept in g_nOldWndProc. MainWndProc's default case forwards to it,
// and Form_Unload puts it back.
void HookWindowProcedure(Client& c, MainForm& form) {
    auto* widget = dynamic_cast<QWidget*>(form.view());
    if (!widget) return;  // a window without a view receives no messages from other programs
    platform::Desktop& desktop = c.sys.desktop;
    form.hWnd = desktop.attachWindow(
        *widget, {[&form] { form.setWindowState(forms::WindowState::Normal); },
                  [&form] { form.setWindowState(forms::WindowState::Minimized); }});
    form.g_nOldWndProc = desktop.setWindowProcedure(
        form.hWnd,
        [&c](platform::WindowHandle window, std::uint32_t message, std::int32_t wParam,
             std::int32_t lParam) { return MainWndProc(c, window, message, wParam, lParam); });
}

// Steps 2 to 27 of the load; any run-time failure in them ends the start-up.
void LoadTable(Client& c, MainForm& form) {
    state::SharedState& s = c.s;

    // Without the single-instance lock the player is told why: the lock cannot be used at all, or
    // another copy is running. The hall is then restored and the program ends.
    if (!c.instanceLock.acquired()) {
        if (c.instanceLock.outcome() == platform::SingleInstanceLock::Outcome::Unusable) {
            // No copy runs: the player is told what is wrong, and where.
            const std::string& problem = c.instanceLock.problem();
            std::fprintf(stderr, "korvash: %s.\n", problem.c_str());
            c.sys.boxes.show(QStringLiteral("Korvash无法启动：") + QString::fromStdString(problem),
                             QStringLiteral("警告"));
        } else {
            c.sys.boxes.show(QStringLiteral("Korvash已经运行！"), QStringLiteral("警告"));
        }
        RestoreHall(c);
        platform::endProgram();
    }

    // The ring buffers are emptied before anything can connect and fill them.
    ResetRingBuffers(s);

    s.g_bBossKeyPressed = false;
    s.g_nTurnSeconds = 10;
    s.g_bBossKey = false;
    s.g_bResultShown = false;
    s.g_bRandomSeats = false;
    form.WebBrowser2.setVisible(false);
    form.m_bCaptionButtonsNormal = true;

    // The layout is kept so FollowScreenChanges, the last step, can track screen changes from it.
    const TableLayout laidOut = LayOutTableWindow(form, c.sys.env);
    FixScreenScale(c, form, c.sys.env.screenSize);

    form.P2PSocket1->Visible = false;
    s.g_vWeb1Failed = false;
    s.g_bWeb2Failed = false;

    // These are the same channels that leaving a table stops. The disconnect and stopwatch tick
    // counts are zeroed with them, so no clock carries a count into the first table.
    for (Channel k : {state::ChannelSend, state::ChannelReceive, state::ChannelChatFlash,
                      state::ChannelLogin, state::ChannelDisconnect, state::ChannelTurnClock,
                      state::ChannelReadyClock, state::ChannelStopwatch, state::ChannelBubble}) {
        s.channels.check[k] = false;
    }
    s.channels.g_aCheckTicks[state::ChannelDisconnect] = 0;
    s.channels.g_aCheckTicks[state::ChannelStopwatch] = 0;

    s.g_bChatAllowed = true;
    s.g_bTurnOpen = false;
    s.g_bConnected = false;
    s.g_bAutoPlay = false;
    c.soundState.g_bMusicOn = true;
    c.soundState.g_bEffectsOn = true;
    c.soundState.g_bSoundOn = true;
    s.g_bAltBackground = false;
    s.g_bReadyPending = true;
    s.g_bChatPrefixPut = false;

    StartSound(c, form);

    s.g_nIdleRounds = 0;
    s.Inited = false;
    s.g_nChatFlashCount = 0;
    s.Player_num = 0;
    s.g_bHandStarted = false;
    s.g_bReadyPressed = false;

    // The picture ids depend on the scale fixed above, and the seat controls are arranged from
    // them.
    c.ids = resources::InitImageIds(s.g_fScaleX);
    table::ArrangeSeatControls(c);

    s.g_bAutoReconnect = false;
    s.g_aOtherNames = {};
    s.g_nShuffleIndex = 0;
    form.TimerShuffle.setEnabled(false);
    form.LblShuffle.setVisible(false);
    form.ImgShuffle.setVisible(false);
    s.g_bShuffleArmed = false;
    s.g_bShuffling = false;
    s.g_aShuffleText = {QStringLiteral("正在随机换座中.."), QStringLiteral("正在随机换座中..."),
                        QStringLiteral("正在随机换座中...."),
                        QStringLiteral("正在随机换座中.....")};
    form.P2PSocket1->Visible = false;

    s.g_nHandCount = 0;

    // The command line is read before the login frame is built and before ConnectByProxyType reads
    // ProxyType.
    ReadCommandLine(c);
    ReadVideoSwitch(c, form);

    form.Sysmsg[0].clear();
    form.Sysmsg[0].addItem(QStringLiteral("正在连接服务器..."));

    form.TimerBong.setEnabled(false);
    s.g_bDirectData = true;

    {
        // The password is copied into a local string, and only that copy is cleared once the login
        // frame holds it. g_sPropPassword keeps its value.
        QString password = s.g_sPropPassword;
        s.g_aLoginFrame = BuildLoginFrame(s.custom[0].name, password);
        password.clear();
    }

    ConnectByProxyType(c);

    // With its own captions, the table takes the caption from the command line and a 15-second
    // turn. g_sHallCaption is left as it stands, and a blank one makes every hall lookup find
    // nothing.
    if (s.g_bCustomCaptions) {
        form.setCaption(s.g_sOwnCaption);
        s.g_nTurnSeconds = 15;
    } else {
        s.g_sHallCaption = QString::fromUtf8(kDefaultHallCaption);
    }

    // The caption is now settled. With no window of that caption the program ends here.
    RestoreHall(c);
    form.show();
    table::ArrangePlayAreaControls(c);

    s.custom[0].seat = 0;
    s.g_bReconnecting = false;

    // The procedure is hooked last, so hall messages reach MainWndProc only once the table state
    // is fully set up.
    HookWindowProcedure(c, form);
    FollowScreenChanges(c, form, laidOut);
}

}  // namespace

// The login flag is cleared so the armed login channel sends the login frame once this socket is
// up.
void ConnectDirect(Client& c) {
    MainForm& form = *c.MainForm;
    form.Winsock1.setRemoteHost(c.s.g_sGameHost);
    form.Winsock1.setRemotePort(c.s.g_nGamePort);
    c.s.g_bLoginSentOnConnection = false;
    form.Winsock1.connect();
    form.TimerBong.setEnabled(true);
    c.s.channels.arm(state::ChannelLogin);
}

void ConnectByProxyType(Client& c) {
    switch (c.s.ProxyType) {
        case 0:
            ConnectDirect(c);
            break;
        // Through SOCKS5 the login waits: its channel is disarmed while the proxy handshake runs.
        case 5:
            c.s.channels.check[state::ChannelLogin] = false;
            c.s.g_bLoginSentOnConnection = false;
            ConnectToSock5Server(c);
            break;
        default:
            break;  // no connection until the hall asks for one
    }
}

}  // namespace connection

namespace client {
using namespace connection;

// The deal phases are reset even if loading fails. Any run-time failure in the load hands control
// back to the hall and ends the program.
void MainForm::Form_Load() {
    c.s.g_bDealPhase1 = false;
    c.s.g_bDealPhase2 = false;
    try {
        LoadTable(c, *this);
    } catch (const RuntimeFailure&) {
        RestoreHall(c);
        platform::endProgram();
    }
}

void MainForm::Form_Activate() {
    try {
        Chat.setFocus();
    } catch (const RuntimeFailure&) {
        // A chat line that cannot take the focus (hidden, say) is left without it.
    }
}

// While minimised, the speech boxes are hidden and visible zoom windows unloaded, and nothing else
// runs.
void MainForm::Form_Resize() {
    if (windowState() == forms::WindowState::Minimized) {
        for (forms::Form* box : chat::OpenSpeakBoxes(c)) box->hide();
        video::UnloadVisibleZoomWindows(c);
        return;
    }
    // Setting topmost and clearing it again brings the table to the front without leaving it above
    // other windows.
    setTopmost(true);
    setTopmost(false);
    MinimizeHall(c);
    // Coming back from the boss key resets its flags and the 10-second turn, as the load does.
    if (c.s.g_bBossKey) {
        c.s.g_bBossKeyPressed = false;
        c.s.g_nTurnSeconds = 10;
        c.s.g_bBossKey = false;
    }
    if (c.s.g_nPropState > 0 && c.g_oPropDll) c.g_oPropDll->FixBuffPos();
    c.s.g_nTimeoutCount = 0;
    c.s.g_bAutoPlay = false;
    // Each open speech box is faded out: its fade-in stops, it goes fully transparent and hidden,
    // and it stays topmost for when it reappears.
    for (forms::Form* box : chat::OpenSpeakBoxes(c)) {
        if (auto* speakBox = dynamic_cast<chat::frmSpeakBox*>(box))
            speakBox->tmrFadeIn.setEnabled(false);
        chat::SetWindowAlpha(*box, 0);
        box->hide();
        chat::SetWindowTopMost(*box, true);
    }
}

// The unload is never cancelled. The old window procedure goes back first, so no hall message
// reaches MainWndProc while the windows come down.
void MainForm::Form_Unload(bool& cancel) {
    (void)cancel;
    if (hWnd) c.sys.desktop.setWindowProcedure(hWnd, g_nOldWndProc);
    if (c.soundState.g_bMusicOn) sound::StopMusic(c.sound);
    if (c.soundState.g_bSoundOn) sound::StopSound(c.sound);
    // The prop DLL exits with code 1 here; leaving a table uses code 0 and drops held settlement.
    if (c.s.g_nPropState > 0) {
        std::int16_t code = 1;
        props::ExitGameDll(c, code);
    }
    c.g_oPropDll.reset();
    P2PSocket1->ServerLogout();
    // The capture device is stopped and closed only when local video was running.
    if (c.s.g_bLocalVideoOk) {
        ziva1->StopCapture();
        ziva1->CloseCapture();
    }
    UnloadOtherWindows(c);
    platform::endProgram();
}

// The file exists only when the first name matching path equals fileName exactly. A failed lookup
// counts as no file.
bool MainForm::Is_File_Exist(const QString& path, const QString& fileName) {
    try {
        return platform::firstMatchingFileName(path) == fileName;
    } catch (const RuntimeFailure&) {
        return false;
    }
}

}  // namespace client
