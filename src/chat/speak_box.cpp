/*
 * Builds and runs the speech bubble windows, at most one per seat. InitSpeakBox creates a
 * frmSpeakBox and lets MakeSpeakBoxShape tag it with the seat and cut it to the seat's bubble
 * picture. It then loads the bubble at its seat's starting place and sizes the phrase label to fit
 * inside. showMe later moves the bubble beside its seat, sets the phrase and starts the fade
 * timer. The timer's ticks raise the window's alpha, hold it, then lower it and park the bubble
 * off the screen. Bubbles are found again by their shared caption (OpenSpeakBoxes) or by their
 * seat's tag (FindSpeakBox).
 */
#include "chat/speak_box.h"

#include <memory>

#include "chat/bubble_shape.h"
#include "client/client.h"
#include "client/main_form.h"
#include "connection/dialog_look.h"
#include "connection/table_window_layout.h"
#include "platform/forms/color.h"
#include "platform/forms/units.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/failure.h"
#include "resources/design_names.h"

namespace chat {

namespace {

using connection::PlaceOverTable;
using platform::skipFailure;

// The constructor loads these into imgSpeakBox in this order, and MakeSpeakBoxShape takes the
// picture at the seat's index.
const std::array<resources::design::DesignPicture, 5> kBubblePictures{
    resources::design::kSpeakBox0, resources::design::kSpeakBox1, resources::design::kSpeakBox2,
    resources::design::kSpeakBox3, resources::design::kSpeakBox4};

// Where the bubbles of the left and right seats stand: a little below the top of the table
// picture.
float SideSeatTop(client::Client& c) {
    const PlaceOverTable over = connection::TablePlaceForWindows(c);
    // The window's top plus the picture's top, plus 11% of the picture's height, plus 80 scaled
    // units.
    return over.window.top + over.picture.top + 0.11f * over.picture.height + 80 * c.s.g_fScaleY;
}

}  // namespace

frmSpeakBox::frmSpeakBox(forms::Forms& forms, client::Client& client) : Form(forms), c(client) {
    // OpenSpeakBoxes matches this caption, so every bubble shares it.
    setCaption(QString::fromLatin1(kCaption));
    setBorderless(true);
    // A bubble comes and goes beside the seat while the player may be typing.
    setTooltipLike(true);
    for (std::size_t i = 0; i < kBubblePictures.size(); ++i) {
        auto& picture = imgSpeakBox[int(i)];
        picture.setVisible(false);
        picture.setPicture(connection::DesignPicture(kBubblePictures[i]));
    }
    picSplash.setVisible(false);
    labPhrase.setTransparent(true);
    labPhrase.setFontName(QStringLiteral("宋体"));
    labPhrase.setFontSize(9);
    labPhrase.setForeColor(0x204080);
    tmrFadeIn.onTimer.bind(this, &frmSpeakBox::tmrFadeIn_Timer);
}

// A seat outside 0..3 leaves the window where it is, but its fade still starts.
void frmSpeakBox::showMe(std::int16_t seat, const QString& phrase, std::int16_t perc,
                         std::int16_t fadeIn, std::int16_t fadeOut, std::int16_t showTime) {
    const forms::TwipsRect table = connection::TablePlaceForWindows(c).window;
    const float sx = c.s.g_fScaleX;
    const float sy = c.s.g_fScaleY;
    switch (seat) {
        case 0:
            move(table.left + 1500 * sx, table.top + 8550 * sy);
            break;
        case 1:
            // The side seats' bubbles stand 400 scaled units left of their design point.
            move(table.left + (1050 - 400) * sx, SideSeatTop(c));
            break;
        case 2:
            move(table.left + 6150 * sx, table.top + 1050 * sy);
            break;
        case 3:
            move(table.left + (11175 - 400) * sx, SideSeatTop(c));
            break;
        default:
            break;
    }
    m_nPerc = perc;
    m_nFadeIn = fadeIn;
    m_nFadeOut = fadeOut;
    m_nShowTime = showTime;
    m_nSeat = seat;
    labPhrase.setCaption(phrase);
    tmrFadeIn.setEnabled(true);
    // The counter restarts at 0, so each phrase fades in from the bottom again.
    m_nCounter = 0;
}

// Each tick adds fadeIn to the counter and sets the counter as alpha while it is below perc; once
// the counter passes perc + showTime, perc itself drops by fadeOut each tick. With perc 200,
// fadeIn 20, showTime 100 and fadeOut 20, alpha climbs from 20 to 180 over nine ticks and holds
// until the counter reaches 320 on the sixteenth tick. It then falls 180, 160, ..., and the timer
// stops at 0 on the twenty-fifth tick.
void frmSpeakBox::tmrFadeIn_Timer() {
    m_nCounter = platform::checkedInteger(std::int64_t{m_nCounter} + m_nFadeIn);
    if (m_nCounter < m_nPerc) SetWindowAlpha(*this, m_nCounter);
    if (m_nCounter > std::int64_t{m_nPerc} + m_nShowTime) {
        m_nPerc = platform::checkedInteger(std::int64_t{m_nPerc} - m_nFadeOut);
        SetWindowAlpha(*this, m_nPerc);
        if (m_nPerc <= 1) {
            tmrFadeIn.setEnabled(false);
            labPhrase.setCaption({});
            // Parked off the screen: the lower seats to the left, the upper ones above.
            if (m_nSeat == 0 || m_nSeat == 1) {
                setLeft(-2 * width());
            } else {
                setTop(-2 * height());
            }
        }
    }
}

// Seat 2 gives "2speak"; this tag is what keeps each seat to one bubble.
QString SpeakBoxTag(int seat) {
    return QString::number(seat) + QStringLiteral("speak");
}

std::vector<forms::Form*> OpenSpeakBoxes(client::Client& c) {
    std::vector<forms::Form*> boxes;
    for (forms::Form* form : c.forms.openForms()) {
        // This matches every bubble, whatever its seat.
        if (form->caption() == QLatin1String(frmSpeakBox::kCaption)) boxes.push_back(form);
    }
    return boxes;
}

frmSpeakBox* FindSpeakBox(client::Client& c, int seat) {
    const QString tag = SpeakBoxTag(seat);
    for (forms::Form* form : c.forms.openForms()) {
        // Returns null when the tagged form is not a frmSpeakBox.
        if (form->tag() == tag) return dynamic_cast<frmSpeakBox*>(form);
    }
    return nullptr;
}

bool MakeSpeakBoxShape(frmSpeakBox& form, std::int16_t seat, std::int32_t transColor) {
    const QString tag = SpeakBoxTag(seat);
    for (forms::Form* open : form.forms().openForms()) {
        // A seat that already has an open bubble keeps it, and the new form is left untouched.
        if (open->tag() == tag) return false;
    }
    form.setTag(tag);
    // Each step is wrapped on its own in skipFailure, so a step that fails does not keep the later
    // ones from being attempted.
    skipFailure([&] {
        form.picSplash.setAutoSize(true);
        form.picSplash.setPicture(form.imgSpeakBox[seat].picture());
    });
    skipFailure([&] { form.setPicture(form.picSplash.picture()); });
    skipFailure([&] { form.hide(); });
    skipFailure([&] {
        const QSize size = form.picSplash.picture().size();
        // The window takes the bubble picture's pixel size, converted to twips.
        form.setWidth(forms::pixelsToTwips(float(size.width())));
        form.setHeight(forms::pixelsToTwips(float(size.height())));
    });
    std::optional<QRgb> transparent;
    skipFailure([&] {
        // A colour of 1 or more is used as given; otherwise the top-left pixel's colour is cut
        // away, and with neither there is no shape.
        if (transColor >= 1) {
            transparent = forms::toQColor(forms::OleColor(transColor)).rgb();
        } else if (const auto corner = form.point(0, 0)) {
            transparent = forms::toQColor(*corner).rgb();
        }
    });
    skipFailure([&] {
        // Without a drawing there is nothing to cut the window to: it stays a rectangle.
        const QImage& drawing = form.surface().image();
        if (drawing.isNull() || !transparent) {
            platform::fail(platform::RuntimeFailure::Kind::ControlFailed, "No picture to shape");
        }
        form.setRegion(BubbleShape(drawing, *transparent));
    });
    // The holder is emptied once its picture has been copied to the form.
    skipFailure([&] { form.picSplash.setPicture({}); });
    return true;
}

void InitSpeakBox(client::Client& c, std::int16_t seat) {
    auto made = std::make_unique<frmSpeakBox>(c.forms, c);
    // This passes 0, so the corner pixel decides the colour that is cut away.
    if (!MakeSpeakBoxShape(*made, seat, 0)) return;  // the seat has its bubble already
    frmSpeakBox& box = c.forms.load(std::move(made));
    const forms::TwipsRect table = connection::TablePlaceForWindows(c).window;
    const float sx = c.s.g_fScaleX;
    const float sy = c.s.g_fScaleY;
    skipFailure([&] { box.labPhrase.setCaption(QStringLiteral("  ")); });
    skipFailure([&] {
        const float w = box.width();
        const float h = box.height();
        switch (seat) {
            case 0:
                // Seats 0 and 1 start left of the screen's edge, and seat 2 starts above it.
                box.move(-w, table.top + 8550 * sy);
                box.labPhrase.move(260 * sx, 190 * sy);
                break;
            case 1:
                box.move(-w - 400 * sx, SideSeatTop(c));
                box.labPhrase.move(510 * sx, 665 * sy);
                break;
            case 2:
                box.move(table.left + 6150 * sx, -h);
                box.labPhrase.move(450 * sx, 620 * sy);
                break;
            case 3:
                box.move(table.left + (11175 - 400) * sx, SideSeatTop(c));
                box.labPhrase.move(430 * sx, 705 * sy);
                break;
            default:
                break;
        }
        // The phrase wraps inside the bubble's body.
        box.labPhrase.setWidth(std::max(0.0f, w - box.labPhrase.left() - 300 * sx));
        box.labPhrase.setHeight(std::max(0.0f, h - box.labPhrase.top() - 150 * sy));
    });
    skipFailure([&] { SetWindowTopMost(box, true); });
    skipFailure([&] { box.show(); });
}

bool SetWindowAlpha(forms::Form& window, int alpha) {
    return window.setAlpha(alpha);
}

void SetWindowTopMost(forms::Form& window, bool topmost) {
    window.setTopmost(topmost);
}

}  // namespace chat
