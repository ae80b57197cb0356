// Under a compositing manager a see-through window carries its alpha in its own pixels, which
// every compositing manager blends as they are drawn (a window's opacity property, by contrast,
// GNOME's mutter on Wayland applies only as it changes on a window already shown). For that
// our windows but the main one have an alpha channel from their start, and without a manager
// their pixels stay opaque, as the X server shows them. The manager is played by the raw
// connection taking the screen's compositing selection, as EWMH has it.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "plain_window.h"
#include "platform/forms/color.h"
#include "platform/forms/form_view.h"
#include "platform/xcb/toolkit_connection.h"
#include "support/forms_on_x_screen.h"
#include "x_screen_fixture.h"

namespace forms_x11_test {
namespace {

using support::FormsOnXScreen;

const QRect kTablePlace(100, 100, 300, 200);
const QRect kSheetPlace(150, 150, 120, 80);
constexpr int kSheetAlpha = 200;

// A pixel of a depth-32 window: its alpha and its (premultiplied) red.
struct WindowPixel {
    int alpha = -1;
    int red = -1;
};

class SeeThroughPixels : public OnAnXScreen<> {
  protected:
    void SetUp() override {
        OnAnXScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        table = &screen->forms().create<PlainWindow>(kTablePlace, forms::OleColor(0x008000));
        screen->forms().setMainForm(*table);
        forms::attachView(*table);
        table->show();
        sheet = &screen->forms().create<PlainWindow>(kSheetPlace, forms::kWhite);
        forms::attachView(*sheet);
        sheet->setAlpha(kSheetAlpha);
        sheet->show();
        ASSERT_TRUE(FormsOnXScreen::waitUntil([&] {
            return screen->viewable(FormsOnXScreen::windowOf(*table)) &&
                   screen->viewable(FormsOnXScreen::windowOf(*sheet));
        }));
    }

    int depthOf(forms::Form& form) const {
        const xcb_window_t window = FormsOnXScreen::windowOf(form);
        platform::xcb::Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(screen->raw(), xcb_get_geometry(screen->raw(), window), nullptr),
            &std::free);
        return geometry ? geometry->depth : 0;
    }

    // The sheet's own pixel in its middle, read from its X window.
    WindowPixel sheetPixel() const {
        const xcb_window_t window = FormsOnXScreen::windowOf(*sheet);
        platform::xcb::Reply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(screen->raw(),
                                xcb_get_image(screen->raw(), XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                              std::int16_t(kSheetPlace.width() / 2),
                                              std::int16_t(kSheetPlace.height() / 2), 1, 1, ~0U),
                                nullptr),
            &std::free);
        if (!image || image->depth != 32 || xcb_get_image_data_length(image.get()) < 4) return {};
        const std::uint8_t* bytes = xcb_get_image_data(image.get());  // B, G, R, A
        return {bytes[3], bytes[2]};
    }

    // Whether the sheet's pixels come to carry `alpha` and `red` (premultiplied): white at its
    // alpha for a manager to blend, or opaque and blended by the sheet itself over the table's
    // green (no red in it) where none runs.
    bool sheetDrawnAs(int alpha, int red) const {
        return FormsOnXScreen::waitUntil([&] {
            const WindowPixel pixel = sheetPixel();
            return std::abs(pixel.alpha - alpha) <= 1 && std::abs(pixel.red - red) <= 1;
        });
    }

    // The raw connection takes the compositing selection of Qt's screen; its owner window, to be
    // destroyed when the manager goes.
    xcb_window_t startCompositingManager() const {
        const std::string name = "_NET_WM_CM_S1";
        platform::xcb::Reply<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(
                screen->raw(),
                xcb_intern_atom(screen->raw(), 0, std::uint16_t(name.size()), name.c_str()),
                nullptr),
            &std::free);
        const xcb_window_t owner = screen->otherWindow(QRect(0, 0, 1, 1), 0);
        if (atom) xcb_set_selection_owner(screen->raw(), owner, atom->atom, XCB_CURRENT_TIME);
        screen->sync();
        return owner;
    }

    bool hasOpacityProperty() const {
        xcb_connection_t* raw = screen->raw();
        const std::string name = "_NET_WM_WINDOW_OPACITY";
        platform::xcb::Reply<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(
                raw, xcb_intern_atom(raw, 0, std::uint16_t(name.size()), name.c_str()), nullptr),
            &std::free);
        platform::xcb::Reply<xcb_get_property_reply_t> property(
            xcb_get_property_reply(raw,
                                   xcb_get_property(raw, 0, FormsOnXScreen::windowOf(*sheet),
                                                    atom->atom, XCB_ATOM_CARDINAL, 0, 1),
                                   nullptr),
            &std::free);
        return property && property->type != XCB_ATOM_NONE;
    }

    PlainWindow* table = nullptr;
    PlainWindow* sheet = nullptr;
};

TEST_F(SeeThroughPixels, EveryWindowButTheMainOneHasAnAlphaChannel) {
    EXPECT_EQ(depthOf(*sheet), 32);
    EXPECT_NE(depthOf(*table), 32);
}

TEST_F(SeeThroughPixels, CarryTheWindowsAlphaWhileACompositingManagerRuns) {
    EXPECT_TRUE(sheetDrawnAs(255, kSheetAlpha))
        << "without a manager the sheet is not opaque, blended over the table by itself";
    const xcb_window_t manager = startCompositingManager();
    EXPECT_TRUE(sheetDrawnAs(kSheetAlpha, kSheetAlpha)) << "the sheet's pixels lack its alpha";
    // The alpha is in the pixels alone: a manager would apply an opacity property over it.
    EXPECT_FALSE(hasOpacityProperty());

    sheet->setAlpha(100);
    EXPECT_TRUE(sheetDrawnAs(100, 100)) << "the sheet's pixels did not follow its alpha";

    xcb_destroy_window(screen->raw(), manager);
    screen->sync();
    EXPECT_TRUE(sheetDrawnAs(255, 100)) << "the manager went and the sheet's pixels stayed "
                                           "see-through";
}

}  // namespace
}  // namespace forms_x11_test
