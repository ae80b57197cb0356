// The props plug-in on the table tick and on TimerProp: its work items, the held settlement
// and the floating text.
#include <variant>

#include "chat/table_hooks.h"
#include "client/client.h"
#include "client/main_form.h"
#include "connection/send_queue.h"
#include "platform/text/display_width.h"
#include "props/bao_show.h"
#include "props/props.h"
#include "props/work_items.h"
#include "table/table_layout.h"

namespace props {

namespace {

constexpr qsizetype kSystemLineChars = 45;

// Merges the lambdas into one visitor, so std::visit calls the one whose parameter matches the
// work action's alternative.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

void RunWorkAction(client::Client& c, WorkAction action) {
    auto& form = *c.MainForm;
    std::visit(Overloaded{
                   [&](ChatLineItem& a) { AddPropChatLine(c, a.text); },
                   [&](FloatingText& a) { ShowPropText(c, a); },
                   [&](FrameItem& a) { connection::QueueOutgoingMessage(c.s, a.frame); },
                   [&](SeatClickItem& a) { form.Tou_Click(a.seat); },
                   [&](KeyItem& a) {
                       int keyCode = a.keyCode;
                       form.Pic1_KeyDown(keyCode, 0);
                   },
                   [&](SeatCardItem& a) { form.Tou_MouseMove(a.seat, 0, 0, 0, 0); },
               },
               action);
}

}  // namespace

// Returns false when the plug-in went away while its items ran, or when no plug-in is loaded and
// the held hand is settled here; true otherwise.
bool PropsPolling(client::Client& c) {
    auto& s = c.s;
    if (!s.g_bPropRunning) return true;
    if (s.g_nPropState > 0 && c.g_oPropDll) {
        const std::int16_t waiting = c.g_oPropDll->CheckSendBuff();
        for (std::int16_t i = 0; i < waiting; ++i) {
            // An earlier item can have unloaded the plug-in (by leaving the table, say).
            if (s.g_nPropState < 1 || !c.g_oPropDll) return false;
            // Reset before each fetch so a type from the previous item does not carry over when
            // the plug-in sets none.
            c.propWork.g_nPropWorkType = -1;
            c.g_oPropDll->GetSendBuff(c.propWork);
            if (auto action = CheckWorkItem(c.propWork)) RunWorkAction(c, std::move(*action));
            c.propWork.g_sPropText.clear();
            c.propWork.g_aPropRect.clear();
            c.propWork.g_aPropStyle.clear();
        }
    }
    // A held score waits until GetScoreInfo answers 1; with chests (state 2) the chest show
    // settles the hand later, otherwise it is settled at once.
    if (!s.g_bScorePending) return true;
    if (s.g_nPropState < 1) {
        SettleHeldHand(c);
        return false;
    }
    if (s.g_bPropScorePending) {
        if (!c.g_oPropDll ||
            c.g_oPropDll->GetScoreInfo(s.g_aScoreLines, s.g_aPrizeAmount, s.g_aPrizeInfo) != 1)
            return true;
        s.g_bPropScorePending = false;
        s.g_bScorePending = false;
        s.g_bBaoPicked = false;
        if (s.g_nPropState == 2) {
            PlayBaoXiang(c);
        } else {
            SettleHeldHand(c);
        }
        return true;
    }
    SettleHeldHand(c);
    return true;
}

// rect is width, height, left, top; style is timer interval in ms, repeat count, font size,
// colour, alignment. With an interval of 500 and 6 repeats TimerProp hides the text after about 3
// s; either below 1 leaves it shown.
void ShowPropText(client::Client& c, const FloatingText& t) {
    auto& form = *c.MainForm;
    auto& p = c.propShow;
    auto& label = form.LbProp;
    label.setVisible(false);
    label.move(float(t.rect[2]), float(t.rect[3]), float(t.rect[0]), float(t.rect[1]));
    label.setFontSize(float(t.style[2]));
    label.setForeColor(forms::OleColor(t.style[3]));
    label.setAlignment(forms::Alignment(t.style[4]));
    label.setCaption(t.text);
    label.setVisible(true);
    label.zOrder(0);
    if (t.style[0] >= 1 && t.style[1] >= 1) {
        form.TimerProp.setInterval(t.style[0]);
        p.g_nPropTextRepeat = std::int16_t(t.style[1]);
        p.g_nPropTextTicks = 0;
        p.g_bPropTextShown = true;
        form.TimerProp.setEnabled(true);
    }
}

void AddPropChatLine(client::Client& c, QString& text) {
    chat::AddChatHistoryLine(c, text);
    // The chat history keeps the whole line; the system message gets its first 45 characters.
    text = text.left(kSystemLineChars);
    table::AddSystemMessage(c, text);
}

// Counts single-byte GBK characters as 1 and others as 2, capped at INT16_MAX: nine Chinese
// characters give 18.
std::int16_t TextShowLen(const QString& text) {
    int width = 0;
    for (QChar ch : text) width += platform::isSingleByteGbk(ch) ? 1 : 2;
    return std::int16_t(std::min(width, int(INT16_MAX)));
}

}  // namespace props

namespace client {

void MainForm::TimerProp_Timer() {
    // Each tick disables the timer first and re-enables it only while more ticks are due; the
    // count-up takes precedence over floating text.
    TimerProp.setEnabled(false);
    auto& p = c.propShow;
    if (p.g_bBaoCounting) {
        props::CountUpTick(c);
        return;
    }
    if (!p.g_bPropTextShown) return;
    ++p.g_nPropTextTicks;
    // After the set number of ticks the floating text is cleared and hidden.
    if (p.g_nPropTextTicks >= p.g_nPropTextRepeat) {
        LbProp.setCaption({});
        LbProp.setVisible(false);
        p.g_nPropTextTicks = 0;
        p.g_bPropTextShown = false;
        return;
    }
    TimerProp.setEnabled(true);
}

}  // namespace client
