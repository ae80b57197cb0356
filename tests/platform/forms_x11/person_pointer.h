#pragma once

#include <string>

// Xlib last: its macros clash with other names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace forms_x11_test {

// The pointer's buttons as the person presses them, through the XTest extension.
class PersonPointer {
  public:
    static constexpr unsigned kLeft = 1;
    static constexpr unsigned kRight = 3;

    explicit PersonPointer(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~PersonPointer() {
        if (display_) XCloseDisplay(display_);
    }
    PersonPointer(const PersonPointer&) = delete;
    PersonPointer& operator=(const PersonPointer&) = delete;

    bool ready() const { return display_ != nullptr; }
    void pressAt(int x, int y, unsigned button = kLeft) {
        // Onto the screen the program shows its windows on, which need not be the pointer's.
        XWarpPointer(display_, None, XDefaultRootWindow(display_), 0, 0, 0, 0, x, y);
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XSync(display_, False);
    }
    void release(unsigned button = kLeft) {
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
        XSync(display_, False);
    }
    void clickAt(int x, int y, unsigned button = kLeft) {
        pressAt(x, y, button);
        release(button);
    }

  private:
    Display* display_;
};

}  // namespace forms_x11_test
