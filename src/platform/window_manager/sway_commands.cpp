/*
 * Keeps sway from focusing our windows that map without the keys. The first live SwayArrivalRule
 * registers itself in the shared commands slot and, given a socket, sends the no_focus rule at
 * once. On a later arrival it resends the rule only while its state is NotTaken, so a rule in
 * flight or accepted is not sent again.
 */
#include "platform/window_manager/sway_commands.h"

#include <string_view>

#include "platform/window_manager/manager_commands.h"
#include "platform/window_manager/manager_ways.h"

namespace window_manager {

namespace {

// sway's rule for the role our windows carry while they come up without the keys.
constexpr const char* kNoFocusOnArrival =
    "no_focus [window_role=\"^korvash-arrives-without-keys$\"]";
// Fails the build if the rule's criterion stops naming the role the windows carry.
static_assert(std::string_view(kNoFocusOnArrival).find(kArrivesWithoutKeysRole) !=
              std::string_view::npos);

}  // namespace

SwayArrivalRule::SwayArrivalRule(platform::Scheduler& scheduler, std::string socketPath) {
    SwayArrivalRule*& programs = toolkitManagerCommands().arrivalRule;
    if (!programs) programs = this;
    // With an empty path no connection is made and the state stays NoSway, so windowArrives never
    // sends anything.
    if (socketPath.empty()) return;
    connection_ = commandConnectionTo(scheduler, socketPath);
    tell();
}

SwayArrivalRule::~SwayArrivalRule() {
    SwayArrivalRule*& programs = toolkitManagerCommands().arrivalRule;
    // Only the registered object clears the slot, so destroying a later, unregistered rule leaves
    // the first one in place.
    if (programs == this) programs = nullptr;
}

void SwayArrivalRule::windowArrives() {
    if (state_ == State::NotTaken) tell();
}

void SwayArrivalRule::tell() {
    state_ = State::Telling;
    command_ = connection_->tell(kNoFocusOnArrival, kAnswerLimit, [this](bool succeeded) {
        state_ = succeeded ? State::Taken : State::NotTaken;
    });
}

std::string swaySocketForOurWindows() {
    return toolkitManagerWays().swaySocket;
}

void keepSwayFromFocusingArrivals() {
    if (SwayArrivalRule* programs = toolkitManagerCommands().arrivalRule) {
        programs->windowArrives();
    }
}

}  // namespace window_manager
