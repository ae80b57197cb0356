/*
 * Builds the rows the window-placement test runs through: each row names a window, opens it the
 * game's way on a loaded client, and works out where it should stand against the table picture's
 * corner on the framed table. Group helpers add centred dialogs, information cards, chat windows,
 * speech bubbles and zoom windows to one vector, built on the first call and kept in a
 * function-local static. Openers drive the client through toolbar clicks, key presses, hover
 * handlers, dispatch calls or reloaded forms. Each expectation is a function of Framed and the
 * window's own size, so the same rows serve every layout scale.
 */
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cards/display/chu_pai.h"
#include "chat/huifu.h"
#include "chat/speak_box.h"
#include "chat/talk.h"
#include "client/client.h"
#include "client/main_form.h"
#include "connection/exit_dialogs.h"
#include "connection/reconnection.h"
#include "dispatch/handlers.h"
#include "dispatch/table_closing.h"
#include "settlement/hero_window.h"
#include "settlement/information_window.h"
#include "settlement/score_window.h"
#include "settlement/settlement_steps.h"
#include "sound/vos_set.h"
#include "support/server_frames.h"
#include "video/zoom_window.h"
#include "video/zoom_windows.h"
#include "windows_over_the_table.h"

namespace windows_over_the_table_test {

namespace {

// Indices passed to AnNiu_Click; 27, 18 and 67 are the Windows virtual-key codes for Esc, Alt and
// C, fed to Pic1_KeyDown.
constexpr int kChatButton = 1;
constexpr int kSettingsButton = 3;
constexpr int kScoreButton = 5;
constexpr int kHistoryButton = 6;
constexpr int kExitButton = 8;
constexpr int kKeyEsc = 27;
constexpr int kKeyAlt = 18;
constexpr int kKeyC = 67;
// kZoomButton is an offset within each pane's group of four ImCmd_Click indices (pane 2 gives
// 4*2+1 = 9); kEnlarge and kShrink go to the zoom window's ImgCmd_Click.
constexpr int kZoomButton = 1;
constexpr int kEnlarge = 1;
constexpr int kShrink = 2;

// Only scales below 1 count as reduced, such as the 0.78125 layout; the framed scale of 1 does
// not.
bool Reduced(const Framed& f) {
    return f.k < 1.0f;
}

// A window the game loads anew, placing it in its load.
template <typename T>
forms::Form* Reloaded(forms::FormRef<T>& ref) {
    // Unloading first makes get() load the form again, so the placement its load performs runs
    // against the current table.
    ref.unload();
    return &ref.get();
}

// Returns the form the button is expected to show, not anything the click reports, so a wrong form
// fails on its position.
forms::Form* PressButton(client::Client& c, int button, forms::Form& shows) {
    c.MainForm->AnNiu_Click(button);
    return &shows;
}

forms::Form* PressKeys(client::Client& c, std::initializer_list<int> keys, forms::Form& shows) {
    for (int key : keys) c.MainForm->Pic1_KeyDown(key, 0);
    return &shows;
}

// Every seat entry gets a non-empty nickname before a card opener hovers over it.
void SeatPlayers(client::Client& c) {
    for (auto& player : c.s.g_aPlayerInfo) player.nickname = QStringLiteral("seated");
}

// Only the offset is set; fromScreensCorner and acrossOnly keep their false defaults.
Expected Centred(const Framed& f, QSizeF own) {
    return {f.centred(own)};
}

// The chat history from its label or button: at the reduced scale counted from the screen's
// corner.
Expected ChatHistoryPlace(const Framed& f, QSizeF) {
    // At scale 1 the full-size place is (0.3*15600 - 120, 0.66*11940 - 300) = (4560, 7580.4) twips
    // from the picture's corner.
    if (Reduced(f)) {
        return {f.fromTheWindowsCorner({0.27f * f.width, 0.6f * f.height}), true};
    }
    return {f.fromTheWindowsCorner({0.3f * f.width, 0.66f * f.height})};
}

// Same point as the full-size case, but counted from the screen's corner at every scale.
Expected ChatHistoryFromTheScreensCorner(const Framed& f, QSizeF) {
    return {f.fromTheWindowsCorner({0.3f * f.width, 0.66f * f.height}), true};
}

void AddCentredDialogs(std::vector<WindowCase>& rows) {
    // Every row added here expects a window centred on the framed table; a score window w twips
    // wide at scale 1 lies (15600 - w)/2 - 120 across.
    const auto centred = [&rows](std::string name, auto open) {
        rows.push_back({std::move(name), open, Centred});
    };
    centred("ScoreFromTheToolbar",
            [](client::Client& c) { return PressButton(c, kScoreButton, *c.Score); });
    centred("HistoryFromTheToolbar",
            [](client::Client& c) { return PressButton(c, kHistoryButton, *c.Hero); });
    centred("ExitFromTheToolbar",
            [](client::Client& c) { return PressButton(c, kExitButton, *c.frmExit); });
    centred("ExitByEsc", [](client::Client& c) { return PressKeys(c, {kKeyEsc}, *c.frmExit); });
    centred("ScoreAtLoad", [](client::Client& c) { return Reloaded(c.Score); });
    centred("HistoryAtLoad", [](client::Client& c) { return Reloaded(c.Hero); });
    centred("PlayedCardsAtLoad", [](client::Client& c) { return Reloaded(c.ChuPai); });
    centred("ScoreBoardAfterAHand", [](client::Client& c) {
        settlement::ShowScoreBoard(c);
        return &*c.Score;
    });
    centred("ClosingDialog", [](client::Client& c) {
        dispatch::ShowOtherExitDialog(c);
        return &*c.frmOtherExit;
    });
    // The player's own removal for lack of gold: the score sheet, then the closing dialog.
    const auto removeThePlayer = [](client::Client& c) {
        // The own custom entry and the frame's removedSeats both take 1, so the hand start removes
        // the local player; each row returns one of the two windows that follow.
        c.s.custom[0].seat = 1;
        state::Frame removal = support::BuildHandStart({.startPhase = 3, .removedSeats = 1});
        dispatch::HandleHandStart(c, removal);
    };
    centred("ScoreAtTheOwnRemoval", [removeThePlayer](client::Client& c) {
        removeThePlayer(c);
        return &*c.Score;
    });
    centred("ClosingDialogAtTheOwnRemoval", [removeThePlayer](client::Client& c) {
        removeThePlayer(c);
        return &*c.frmOtherExit;
    });
    centred("ClosingDialogWhenReconnectingGivesUp", [](client::Client& c) {
        connection::frmReconnect& reconnect = *c.frmReconnect;
        // With the count already at the limit, one timer tick gives up rather than trying again
        // and shows the closing dialog.
        c.s.ReconnectCount = connection::MaxReconnectAttempts;
        reconnect.TimerCount_Timer();
        return &*c.frmOtherExit;
    });
}

using Hover = void (client::MainForm::*)(int, int, int, float, float);

// The information card from the pointer resting on seat `seat` of `hover`.
WindowCase Card(const std::string& name, Hover hover, int seat,
                std::function<Expected(const Framed&)> place) {
    // The seat is appended to the name ("InformationCard2"); the window's own size is ignored
    // because the card's place depends only on the seat.
    return {name + std::to_string(seat),
            [hover, seat](client::Client& c) -> forms::Form* {
                SeatPlayers(c);
                (c.MainForm.get().*hover)(seat, 0, 0, 0, 0);
                return &*c.Information;
            },
            [place](const Framed& f, QSizeF) { return place(f); }};
}

// The opponents' cards a third of the framed table's width apart, a share of its height down;
// the player's own lower, on the reduced table from the screen's corner.
void AddInformationCards(std::vector<WindowCase>& rows) {
    // No side or caption is subtracted, so the offset counts straight from the picture's corner:
    // at scale 1, seat 2 lies 5200 twips across and 0.11*11940 = 1313.4 down.
    const auto opponent = [](int seat, float down) {
        return [seat, down](const Framed& f) -> Expected {
            return {{float(seat - 1) * f.width / 3, down * f.height}};
        };
    };
    for (int seat = 1; seat < 4; ++seat) {
        rows.push_back(
            Card("InformationCard", &client::MainForm::Tou_MouseMove, seat, opponent(seat, 0.11f)));
        rows.push_back(Card("VideoPaneCard", &client::MainForm::vshow1_PaneMouseMove, seat,
                            opponent(seat, 0.14f)));
    }
    // Seat 0 at the reduced scale: 0.3*9328.125 - 234.375 = 2564.0625 twips down from the screen's
    // corner.
    rows.push_back(
        Card("InformationCard", &client::MainForm::Tou_MouseMove, 0, [](const Framed& f) {
            if (Reduced(f)) return Expected{{0, 0.3f * f.height - f.caption}, true};
            return Expected{{0, 0.42f * f.height}};
        }));
}

void AddChatWindows(std::vector<WindowCase>& rows) {
    rows.push_back({"ChatHistoryFromTheToolbar",
                    [](client::Client& c) { return PressButton(c, kChatButton, *c.Talk); },
                    ChatHistoryPlace});
    rows.push_back({"ChatHistoryFromItsLabel",
                    [](client::Client& c) -> forms::Form* {
                        c.MainForm->Lbchat_Click();
                        return &*c.Talk;
                    },
                    ChatHistoryPlace});
    rows.push_back({"ChatHistoryAtLoad", [](client::Client& c) { return Reloaded(c.Talk); },
                    ChatHistoryFromTheScreensCorner});
    rows.push_back({"ChatHistoryByAltThenC",
                    [](client::Client& c) {
                        return PressKeys(c, {kKeyAlt, kKeyC}, *c.Talk);
                    },
                    ChatHistoryFromTheScreensCorner});
    rows.push_back({"QuickPhrases",
                    [](client::Client& c) -> forms::Form* {
                        c.MainForm->imgword1_Click();
                        return &*c.huifu;
                    },
                    [](const Framed& f, QSizeF) -> Expected {
                        // The reduced case scales the framed window's size, while the full-size
                        // case uses the picture's: 0.3*15360 = 4608 across and 0.66*11520 = 7603.2
                        // down.
                        if (Reduced(f)) return {{0.27f * f.width, 0.6f * f.height}};
                        return {{0.3f * f.pictureWidth, 0.66f * f.pictureHeight}};
                    }});
    rows.push_back(
        {"SoundSettings",
         [](client::Client& c) { return PressButton(c, kSettingsButton, *c.VosSet); },
         [](const Framed& f, QSizeF own) -> Expected {
             // Aligned to the picture's bottom-right corner, then raised by 1700 twips times the
             // scale.
             return {{f.pictureWidth - own.width(), f.pictureHeight - own.height() - 1700 * f.k}};
         }});
}

// Each seat's bubble as it speaks (the bottom seat's and the opposite one's from the framed
// window's corner, the side seats' a little below the picture's top); as made, the right seat's
// stands in its place and the opposite one's is parked above the screen.
void AddSpeechBubbles(std::vector<WindowCase>& rows) {
    const auto bubble = [](int seat, bool speaks) {
        return [seat, speaks](client::Client& c) -> forms::Form* {
            // A box FindSpeakBox does not return stays null and fails the test's null check; only
            // speaking rows show the box and give it text.
            chat::InitSpeakBox(c, std::int16_t(seat));
            chat::frmSpeakBox* box = chat::FindSpeakBox(c, seat);
            if (box && speaks) {
                box->setVisible(true);
                box->showMe(std::int16_t(seat), QStringLiteral("x"), 210, 8, 4, 2000);
            }
            return box;
        };
    };
    // Framed twips at scale 1, scaled by f.k: seat 2 gives (6150 - 120, 1050 - 300) = (6030, 750)
    // from the picture's corner.
    constexpr std::array<std::pair<float, float>, 4> kSpeaking{
        {{1500, 8550}, {1050 - 400, 0}, {6150, 1050}, {11175 - 400, 0}}};
    for (int seat = 0; seat < 4; ++seat) {
        const auto [across, down] = kSpeaking.at(std::size_t(seat));
        // Odd seats are the side seats: they keep their across value, but their down value is
        // replaced by 0.11 of the picture's height plus 80 twips times the scale.
        const bool side = seat % 2 == 1;
        const auto place = [across, down, side](const Framed& f) {
            const QPointF atTheWindow = f.fromTheWindowsCorner({across * f.k, down * f.k});
            if (!side) return atTheWindow;
            return QPointF(atTheWindow.x(), 0.11f * f.pictureHeight + 80 * f.k);
        };
        rows.push_back({"SpeechBubble" + std::to_string(seat), bubble(seat, true),
                        [place](const Framed& f, QSizeF) -> Expected { return {place(f)}; }});
        // As-made rows exist for seats 2 and 3 only, and only seat 2's row checks just the across
        // position.
        if (seat < 2) continue;
        rows.push_back({"SpeechBubbleAsMade" + std::to_string(seat), bubble(seat, false),
                        [place, seat](const Framed& f, QSizeF) -> Expected {
                            return {place(f), false, seat == 2};
                        }});
    }
}

// The zoom windows around the framed table's centre when opened; when resized, the small and
// middle steps around it (the right pane's where the left one's goes) and the large step near
// a corner.
void AddZoomWindows(std::vector<WindowCase>& rows) {
    // Fractions of the framed size added to the centred place: pane 1 opened at scale 1 moves by
    // (-0.25*15600, -0.2*11940) = (-3900, -2388).
    constexpr std::array<std::pair<float, float>, 4> kOpen{
        {{-0.2f, 0.2f}, {-0.25f, -0.2f}, {0, -0.2f}, {0.25f, -0.2f}}};
    constexpr std::array<std::pair<float, float>, 4> kResized{
        {{-0.2f, 0.2f}, {-0.2f, -0.2f}, {0.2f, -0.2f}, {-0.2f, -0.2f}}};
    const auto around = [](std::pair<float, float> by) {
        return [by](const Framed& f, QSizeF own) -> Expected {
            return {f.centred(own) + QPointF(by.first * f.width, by.second * f.height)};
        };
    };
    // Clicks go only to a zoom window that loaded; otherwise null is returned and the test fails
    // on it.
    const auto zoomed = [](int pane, std::vector<int> clicks) {
        return [pane, clicks](client::Client& c) -> forms::Form* {
            c.MainForm->ImCmd_Click(4 * pane + kZoomButton);
            auto* window = video::ZoomWindowOf(c, pane).ifLoaded();
            for (int click : clicks) {
                if (window) window->ImgCmd_Click(click);
            }
            return window;
        };
    };
    for (int pane = 0; pane < 4; ++pane) {
        const std::string name = std::to_string(pane);
        const auto p = std::size_t(pane);
        rows.push_back({"ZoomOpened" + name, zoomed(pane, {}), around(kOpen.at(p))});
        rows.push_back({"ZoomSmall" + name, zoomed(pane, {kShrink}), around(kResized.at(p))});
        rows.push_back(
            {"ZoomMiddle" + name, zoomed(pane, {kShrink, kEnlarge}), around(kResized.at(p))});
        rows.push_back({"ZoomLarge" + name, zoomed(pane, {kShrink, kEnlarge, kEnlarge}),
                        [pane](const Framed& f, QSizeF own) -> Expected {
                            // Pane 2 sits 5% of the width from the right edge and the others 5%
                            // from the left; pane 0 sits 7% of the height from the bottom and the
                            // others 7% from the top. Pane 1 at scale 1 gives (780 - 120, 835.8 -
                            // 300) = (660, 535.8).
                            const float left = pane == 2 ? f.width - own.width() - 0.05f * f.width
                                                         : 0.05f * f.width;
                            const float top = pane == 0 ? f.height - own.height() - 0.07f * f.height
                                                        : 0.07f * f.height;
                            return {f.fromTheWindowsCorner({left, top})};
                        }});
    }
}

}  // namespace

const std::vector<WindowCase>& WindowsPlacedFromTheTable() {
    // Built once on the first call; later calls return the same vector, so the row order stays
    // fixed: dialogs, cards, chat, bubbles, zoom.
    static const std::vector<WindowCase> rows = [] {
        std::vector<WindowCase> all;
        AddCentredDialogs(all);
        AddInformationCards(all);
        AddChatWindows(all);
        AddSpeechBubbles(all);
        AddZoomWindows(all);
        return all;
    }();
    return rows;
}

}  // namespace windows_over_the_table_test
