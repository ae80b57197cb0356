#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The X server's replies, as every X11 piece of the platform layer takes them.
namespace platform::xcb {

// A reply, freed with its owner.
template <typename Result>
using Reply = std::unique_ptr<Result, decltype(&std::free)>;

// The reply to the request `cookie` names, or null where the server answered with an error (the
// window asked about has gone meanwhile). xcb hands a request's error to its reply call, never
// to the connection's events, and frees it there when given nowhere to put it.
template <typename Result, typename Cookie>
Reply<Result> replyTo(xcb_connection_t* connection, Cookie cookie,
                      Result* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**)) {
    return {reply(connection, cookie, nullptr), &std::free};
}

}  // namespace platform::xcb
