#pragma once

// Where each window the desktop shows first stood on the screen: read from the X server's own
// notices of the root's children (a window manager's frames, or windows it does not frame), so
// that a window mapped in one place and moved a moment later is caught however short the moment.
#include <QRect>
#include <map>
#include <optional>
#include <string>

struct _XDisplay;

namespace app_test {

class FirstFrames {
  public:
    // Watches the root window of `display` from now on.
    explicit FirstFrames(const std::string& display);
    ~FirstFrames();
    FirstFrames(const FirstFrames&) = delete;
    FirstFrames& operator=(const FirstFrames&) = delete;

    bool ready() const { return display_ != nullptr; }

    // The place on the screen at which the top-level window holding `window` (the window
    // itself, or the frame around it) was last mapped, reckoned to `window`'s own corner by
    // where the window lies in that frame now; none where no map of it was seen.
    std::optional<QRect> placeAtLastMap(unsigned long window);

  private:
    // Reads the notices that have come.
    void takeNotices();
    unsigned long topLevelOf(unsigned long window) const;

    _XDisplay* display_ = nullptr;
    unsigned long root_ = 0;
    // Each root child's place as the notices last gave it, and where it was at its last map.
    std::map<unsigned long, QRect> placeNow_;
    std::map<unsigned long, QRect> placeAtMap_;
};

}  // namespace app_test
