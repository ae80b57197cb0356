// MsgPlayerInfo: a player takes a seat (the local player too). The frame fills the seat's
// record and profile, and the table shows the player: badge, avatar, labels, score heads, the
// props plug-in's copy, the video link, the camera, the wealth multiplier; at four players the
// table is prepared and the chat voices are handed out.
#include "dispatch/seating.h"

#include <algorithm>

#include "client/client.h"
#include "client/main_form.h"
#include "connection/hall_link.h"
#include "connection/resource_pictures.h"
#include "dispatch/frame_reader.h"
#include "dispatch/handlers.h"
#include "dispatch/player_info.h"
#include "platform/runtime/failure.h"
#include "props/prop_dll.h"
#include "props/props.h"
#include "settlement/hero_window.h"
#include "settlement/score_window.h"
#include "state/relative_seat.h"
#include "table/local_camera.h"
#include "table/table_layout.h"
#include "table/wealth_label.h"
#include "video/video_component.h"

namespace dispatch {

namespace {

namespace bytes = player_info_bytes;

// Picture numbers are offsets from these bases: a badge adds the wealth level (0 to 2), and an
// avatar adds AvatarIndex (0 to 19).
constexpr std::int16_t FirstBadgePicture = 280;
constexpr std::int16_t FirstAvatarPicture = 240;
constexpr std::int16_t VideoPaneKind = 2;
constexpr std::int16_t LocalPane = 0;
constexpr std::int16_t NotConnected = 10;
constexpr std::int16_t SlotFree = 1;
constexpr int ReadyButton = 2;

// Returns at once when the timer is off, the label hidden and nothing armed; otherwise it stops
// and hides everything and clears both flags.
void StopSeatChangeScreen(client::Client& c) {
    auto& form = *c.MainForm;
    if (!form.TimerShuffle.enabled() && !form.LblShuffle.visible() && !c.s.g_bShuffleArmed) return;
    form.TimerShuffle.setEnabled(false);
    form.LblShuffle.setVisible(false);
    form.ImgShuffle.setVisible(false);
    c.s.g_bShuffleArmed = false;
    c.s.g_bShuffling = false;
}

// A digit of the avatar code; anything else fails the frame, as a number conversion would.
int FaceDigit(QChar ch) {
    // QChar::isDigit also accepts digits of other scripts, and all of those lie above '9', so
    // together the two tests accept exactly '0' to '9'.
    if (!ch.isDigit() || ch.unicode() > '9') {
        platform::fail(platform::RuntimeFailure::Kind::TypeMismatch, "Type mismatch");
    }
    return ch.unicode() - '0';
}

// A relay slot already holding the account wins at once. Otherwise s starts at T and moves to each
// k whose state is below SlotFree while slot s lacks the account, so the last such k wins. Video
// is requested only if that slot is below NotConnected and no higher than SlotCount.
void AskForSeatVideo(client::Client& c, int T) {
    video::P2PSocket& relay = *c.MainForm->P2PSocket1;
    QString& account = c.s.custom[T].name;
    std::int16_t s = static_cast<std::int16_t>(T);
    for (std::int16_t k = 1; k <= 3; ++k) {
        if (relay.UserID(k) == account) {
            s = k;
            break;
        }
        if (relay.UserID(s) != account && relay.SlotState(k) < SlotFree) s = k;
    }
    if (relay.SlotState(s) < NotConnected && relay.SlotCount >= s) relay.RequestVideo(s, account);
}

// Setting ID_num to 5 keeps the ID_num == 4 test in HandlePlayerInfo from firing again, since
// later player frames only raise it.
void HandOutVoices(client::Client& c) {
    auto& s = c.s;
    s.ID_num = 5;
    s.g_aMaleVoiceTaken.fill(false);
    s.g_aFemaleVoiceTaken.fill(false);
    // The client's one random source was seeded at start-up (from the clock in the program).
    static const QString VoiceIds[] = {QStringLiteral("10"), QStringLiteral("20"),
                                       QStringLiteral("30"), QStringLiteral("40")};
    for (auto& info : s.g_aPlayerInfo) {
        // A sex other than 0 or 1 gets no voice and keeps its previous voice fields.
        std::array<bool, 4>* taken = info.sex == 1   ? &s.g_aMaleVoiceTaken
                                     : info.sex == 0 ? &s.g_aFemaleVoiceTaken
                                                     : nullptr;
        if (!taken) continue;
        // The draw is scaled to 0 to 3 and clipped at 3, e.g. 0.6 gives 2. A taken voice moves to
        // the first free one of the same sex; if all four are taken, the drawn one is reused.
        int j = std::min(3, static_cast<int>(c.random.next() * 4));
        if ((*taken)[j]) {
            const auto free = std::find(taken->begin(), taken->end(), false);
            if (free != taken->end()) j = static_cast<int>(free - taken->begin());
        }
        (*taken)[j] = true;
        info.voiceCode = QStringLiteral("27");
        info.voiceId = VoiceIds[j];
        // Only sexes 0 and 1 reach here, so slot 3 goes to sex 1 and slot 2 to sex 0.
        info.voiceSlot = info.sex != 0 ? 3 : 2;
    }
}

}  // namespace

// A face of two or three characters gives the number after its first character minus one. A result
// of 10 or more becomes 0, and a leading 'w' adds 10. So "w3" gives 12, "m12" gives 0 and "m0"
// gives -1. Other lengths keep wealthLevel.
int AvatarIndex(const QString& face, int wealthLevel) {
    int A = wealthLevel;
    if (face.size() == 2) {
        A = FaceDigit(face[1]) - 1;
    } else if (face.size() == 3) {
        A = 10 * FaceDigit(face[1]) + FaceDigit(face[2]) - 1;
    }
    if (A >= 10) A = 0;
    if (face.startsWith(QLatin1Char('w'))) A += 10;
    return A;
}

// Gold of 19999 gives 0, 20000 to 59999 give 1, and 60000 or more gives 2.
int WealthLevel(double gold) {
    if (gold < 20000) return 0;
    return gold < 60000 ? 1 : 2;
}

void HandlePlayerInfo(client::Client& c, state::Frame& message) {
    auto& s = c.s;
    auto& form = *c.MainForm;

    StopSeatChangeScreen(c);
    form.WebBrowser2.setVisible(false);
    const QString account = AccountText(message, bytes::Account, bytes::AccountWidth);
    ++s.ID_num;

    // The local absolute seat comes from the first frame and is kept while it is nonzero. Each
    // frame's player seat is then made relative to it, with T = 0 meaning the local player.
    if (s.custom[0].seat == 0) s.custom[0].seat = ReadByte(message, bytes::Seat) & 15;
    const std::uint8_t playerSeat = ReadByte(message, bytes::PlayerSeat) & 15;
    const int T = state::RelativeSeat(playerSeat, s.custom[0].seat);
    if (T == 0) s.g_aAnNiuState[ReadyButton] = false;
    ++s.Player_num;

    if (s.Player_num == 4 && !s.g_bHandStarted) {
        form.setWindowState(forms::WindowState::Normal);
        connection::MinimizeHall(c);
        form.setFocus();
    }

    // The props plug-in drops the seat's previous occupant before the new account is stored.
    if (T >= 1) props::PropsOnPlayerGone(c, static_cast<std::int16_t>(T));
    s.custom[T].name = account;
    if (T >= 1) s.custom[T].seat = playerSeat;

    if (T == 0 && !s.g_bLocalVideoOk) table::StartLocalCamera(c, 7 * s.g_fScaleX);

    state::PlayerInfo& info = s.g_aPlayerInfo[T];
    DecodePlayerInfo(info, message);
    const int L = WealthLevel(info.gold);

    // When the plug-in takes the player, the form's own avatar is hidden and disabled.
    if (props::PropsOnPlayerInfo(c, message, static_cast<std::int16_t>(T))) {
        form.Tou[T].setVisible(false);
        form.Tou[T].setEnabled(false);
        if (T == 0 && s.g_bLocalVideoOk && c.g_oPropDll) {
            c.g_oPropDll->rec_state(VideoPaneKind, false, LocalPane);
        }
    }

    connection::ShowResourcePicture(c, static_cast<std::int16_t>(FirstBadgePicture + L),
                                    form.OK[T]);
    // The badge picture is always loaded, but it is shown only when the Ready byte is 1.
    if (ReadByte(message, bytes::Ready) == 1) {
        form.OK[T].setVisible(true);
        form.OK[T].zOrder(0);
    }
    // When all three other seats are ready before a hand, the table is prepared and Inited is set,
    // so the four-player block below skips its own preparation.
    if (form.OK[1].visible() && form.OK[2].visible() && form.OK[3].visible() && !s.g_bHandStarted) {
        table::ResetTableForNewHand(c);
        table::ResetPlayersOnLeave(c);
        s.Inited = true;
    }

    const int A = AvatarIndex(info.face, L);
    // Indices below 0, e.g. from face "m0", fail with the resource error, as anything above 19
    // would.
    if (A < 0 || A > 19) {
        platform::fail(platform::RuntimeFailure::Kind::InvalidArgument, "Resource not found");
    }
    const auto avatarPicture = static_cast<std::int16_t>(FirstAvatarPicture + A);
    connection::ShowResourcePicture(c, avatarPicture, form.Tou[T]);

    form.Nid[T].setCaption(QStringLiteral("[") + info.tag + QStringLiteral("] ") + info.nickname);
    form.Cash[T].setCaption(QString::number(info.gold, 'f', 0) + QStringLiteral("金币"));
    form.Level[T].setCaption(info.levelTitle);
    form.Nid[T].zOrder(0);
    form.Cash[T].zOrder(0);
    form.Level[T].zOrder(0);

    c.Score->ID[T].setCaption(info.nickname);
    connection::ShowResourcePicture(c, avatarPicture, c.Score->Tou[T]);
    c.Hero->ID[T].setCaption(info.nickname);
    connection::ShowResourcePicture(c, avatarPicture, c.Hero->Tou[T]);
    // The score heads keep the avatar index as text beside the nickname.
    s.g_aScoreHeads[T].avatarIndex = QString::number(A);
    s.g_aScoreHeads[T].nickname = info.nickname;

    if (T >= 1 && s.g_bVideoRequested) AskForSeatVideo(c, T);

    if (s.Player_num == 4 && !s.Inited) {
        table::ResetTableForNewHand(c);
        table::ResetPlayersOnLeave(c);
        s.Inited = true;
        form.Sysmsg[0].clear();
        form.Sysmsg[0].addItem(QStringLiteral("游戏将在15秒内开始"));
    }

    // Voices are handed out once ID_num reaches 4.
    if (s.ID_num == 4) HandOutVoices(c);

    // The wealth field is read on every frame. A nonzero value is stored for seat T, and the label
    // shows whatever table::MinWealthMultiplier returns.
    s.beishu = ReadInt32LE(message, bytes::Wealth);
    if (s.beishu != 0) {
        for (int k = 0; k <= 2; ++k) form.lbfont[k].setVisible(true);
        s.g_aSeatBeishu[T] = s.beishu;
        table::ShowWealthMultiplier(c, table::MinWealthMultiplier(c));
    } else {
        form.Imgwealth.setVisible(false);
        form.lbwealth.setVisible(false);
    }
}

}  // namespace dispatch
