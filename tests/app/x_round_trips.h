#pragma once

// Round trips through the programs on a test's X display. A program reads what the X server
// sends it in order, so its answer to a question asked now says that it has handled everything
// that reached it before: a test that checks that nothing happened (a window stayed where it
// was) waits for these answers, not for a guess at how long the programs take.
#include <chrono>
#include <memory>
#include <string>

namespace app_test {

// Whether the program that owns `window` answers the window manager's ping (EWMH's
// _NET_WM_PING, which the toolkit answers from its event loop) within `limit`.
bool ProgramAnswersPing(const std::string& display, unsigned long window,
                        std::chrono::milliseconds limit);

// Whether the window manager answers a request for the frame extents of an unmapped window of
// the test's (EWMH's _NET_REQUEST_FRAME_EXTENTS) within `limit`: it has then handled every
// request and event that reached it before, a program's request to move its window among them.
bool WindowManagerAnswers(const std::string& display, std::chrono::milliseconds limit);

class EventReader;

// A program's request that the window manager move one of its windows by the pointer (EWMH's
// _NET_WM_MOVERESIZE, as a program hands over a press on its drag area), watched for from the
// watch's making on.
class MoveRequestWatch {
  public:
    explicit MoveRequestWatch(const std::string& display);
    ~MoveRequestWatch();
    MoveRequestWatch(const MoveRequestWatch&) = delete;
    MoveRequestWatch& operator=(const MoveRequestWatch&) = delete;

    // Whether a request came, waiting at most `limit` for one.
    bool cameWithin(std::chrono::milliseconds limit);

  private:
    std::unique_ptr<EventReader> reader_;
};

}  // namespace app_test
