/*
 * Dresses dialog windows with the embedded design pictures: a borderless window sized to its
 * background picture, an optional translucency, buttons stretched to a set size and filled from a
 * resource picture, and a placement centred over the table.
 */
#include "connection/dialog_look.h"

#include <QByteArray>

#include "client/client.h"
#include "client/main_form.h"
#include "connection/resource_pictures.h"
#include "connection/table_window_layout.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/units.h"
#include "resources/resource_store.h"

namespace connection {

namespace {
constexpr int DialogOpacity = 200;
}

forms::Picture DesignPicture(const resources::design::DesignPicture& which) {
    const auto data = resources::findDesignPicture(which.name);
    // A name the store does not hold gives an empty picture instead of a failure.
    if (!data) return {};
    return forms::Picture::fromEmbedded(QByteArray::fromRawData(
        reinterpret_cast<const char*>(data->data()), qsizetype(data->size())));
}

void DressDialog(forms::Form& dialog, const resources::design::DesignPicture& background) {
    dialog.setBorderless(true);
    // The background's pixel size is turned into twips for the form's width and height.
    dialog.setWidth(forms::pixelsToTwips(float(background.width)));
    dialog.setHeight(forms::pixelsToTwips(float(background.height)));
    dialog.setPicture(DesignPicture(background));
}

void MakeDialogLayered(forms::Form& dialog) {
    dialog.setAlpha(DialogOpacity);
}

void PutDialogButton(Client& c, forms::Image& button, const QString& id, int w, int h) {
    button.setStretch(true);
    button.setWidth(float(w));
    button.setHeight(float(h));
    // A RuntimeFailure from reading the id or showing the picture is swallowed, and the button
    // keeps the size set above.
    try {
        ShowResourcePicture(c, IntegerArg(id).toInteger(), button);
    } catch (const platform::RuntimeFailure&) {
        // The button keeps the picture it had.
    }
}

void CentreOverTable(Client& c, forms::Form& dialog) {
    const QPointF place = CentredOverTable(c, dialog.width(), dialog.height());
    dialog.move(float(place.x()), float(place.y()));
}

}  // namespace connection
