#pragma once

#include <xcb/xcb.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "platform/forms/form_view.h"
#include "platform/forms/forms.h"
#include "platform/runtime/scheduler.h"
#include "support/scoped_environment.h"
#include "support/xvfb_server.h"

namespace support {

// Our forms on a private X server of two screens, drawn by real X windows, as the program shows
// them: a Qt application on the xcb platform opened on the second screen by a -display argument,
// while DISPLAY names the first (so that nothing of ours reads the screen from the environment),
// and a raw connection to that screen that plays another program. Made after the test decided to
// run; `problem()` says why it could not.
class FormsOnXScreen {
  public:
    FormsOnXScreen() : xvfb_(2) {
        if (!xvfb_.running()) {
            problem_ = xvfb_.problem();
            return;
        }
        if (QCoreApplication::instance()) {
            problem_ = "needs an application of its own";
            return;
        }
        display_ = xvfb_.display() + ".1";
        environment_.set("QT_QPA_PLATFORM", "xcb");
        environment_.set("DISPLAY", QByteArray::fromStdString(xvfb_.display() + ".0"));
        displayArgument_ = display_;
        argv_[2] = displayArgument_.data();
        app_ = std::make_unique<QApplication>(argc_, argv_.data());
        scheduler_ = std::make_unique<platform::Scheduler>(platform::Scheduler::Mode::Real);
        forms_ = std::make_unique<forms::Forms>(*scheduler_);
        int screenNumber = 0;
        raw_ = xcb_connect(display_.c_str(), &screenNumber);
        auto roots = xcb_setup_roots_iterator(xcb_get_setup(raw_));
        for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&roots);
        root_ = roots.data->root;
    }

    ~FormsOnXScreen() {
        forms_.reset();
        scheduler_.reset();
        app_.reset();
        if (raw_) xcb_disconnect(raw_);
    }

    FormsOnXScreen(const FormsOnXScreen&) = delete;
    FormsOnXScreen& operator=(const FormsOnXScreen&) = delete;

    bool ready() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    // ":N.1", the screen Qt opened.
    const std::string& display() const { return display_; }
    forms::Forms& forms() { return *forms_; }
    xcb_connection_t* raw() const { return raw_; }
    xcb_window_t root() const { return root_; }

    // Runs Qt's events until `done` holds, at most `ms` milliseconds.
    static bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
        QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Runs Qt's events for a while: what the server told comes in.
    static void settle(int ms = 200) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // A form's view and its X window.
    static QWidget* viewOf(forms::Form& form) {
        return dynamic_cast<forms::FormView*>(form.view());
    }
    static xcb_window_t windowOf(forms::Form& form) { return xcb_window_t(viewOf(form)->winId()); }

    // Whether the server shows the window (mapped, viewable), asked on the raw connection.
    bool viewable(xcb_window_t window) const {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
            xcb_get_window_attributes_reply(raw_, xcb_get_window_attributes(raw_, window), nullptr),
            &std::free);
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Another program's plain window of one colour (0xRRGGBB), not mapped yet.
    xcb_window_t otherWindow(const QRect& place, std::uint32_t rgb) const {
        const xcb_window_t window = xcb_generate_id(raw_);
        const std::array<std::uint32_t, 2> values{rgb, 1};
        xcb_create_window(raw_, XCB_COPY_FROM_PARENT, window, root_, std::int16_t(place.x()),
                          std::int16_t(place.y()), std::uint16_t(place.width()),
                          std::uint16_t(place.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                          values.data());
        sync();
        return window;
    }

    // What the screen shows at a point (0xRRGGBB), read from the server's frame buffer: what was
    // drawn there last, so a window that was never repainted shows its old pixels.
    std::uint32_t screenPixel(const QPoint& at) const {
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(
                raw_,
                xcb_get_image(raw_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(at.x()),
                              std::int16_t(at.y()), 1, 1, ~0U),
                nullptr),
            &std::free);
        if (!image || xcb_get_image_data_length(image.get()) < 4) return 0;
        // A 24-bit screen's pixel is a little-endian 32-bit word.
        const std::uint8_t* bytes = xcb_get_image_data(image.get());
        return std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[1]) << 8 | bytes[0];
    }

    xcb_atom_t atomNamed(const char* name) const {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                raw_, xcb_intern_atom(raw_, 0, std::uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // A window manager by that name announces itself on the screen, as EWMH has it, and
    // manages nothing.
    void announceWindowManager(const char* name) const {
        const xcb_window_t check = xcb_generate_id(raw_);
        xcb_create_window(raw_, 0, check, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t supporting = atomNamed("_NET_SUPPORTING_WM_CHECK");
        for (const xcb_window_t holder : {check, root_}) {
            xcb_change_property(raw_, XCB_PROP_MODE_REPLACE, holder, supporting, XCB_ATOM_WINDOW,
                                32, 1, &check);
        }
        xcb_change_property(raw_, XCB_PROP_MODE_REPLACE, check, atomNamed("_NET_WM_NAME"),
                            atomNamed("UTF8_STRING"), 8, std::uint32_t(std::strlen(name)), name);
        sync();
    }

    // Waits until the server has done what the raw connection asked.
    void sync() const {
        std::free(xcb_get_input_focus_reply(raw_, xcb_get_input_focus(raw_), nullptr));
    }

  private:
    XvfbServer xvfb_;
    std::string problem_;
    std::string display_;
    ScopedEnvironment environment_;
    int argc_ = 3;
    std::string displayArgument_;
    char name_[16] = "forms_on_x";
    char option_[16] = "-display";
    std::array<char*, 4> argv_{name_, option_, nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<platform::Scheduler> scheduler_;
    std::unique_ptr<forms::Forms> forms_;
    xcb_connection_t* raw_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

}  // namespace support
