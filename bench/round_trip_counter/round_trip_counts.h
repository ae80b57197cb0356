#pragma once

#include <atomic>
#include <cstdint>

// The counts that the preloaded counter (round_trip_counter.cpp) keeps in a small file mapped
// shared, which the benchmark maps too and reads while the program runs.
namespace round_trips {

// Names the counts' file in the environment of the program the counter is preloaded into.
inline constexpr const char* kCountsFileVariable = "KORVASH_ROUND_TRIP_COUNTER";

struct Counts {
    // libxcb's xcb_wait_for_reply and xcb_wait_for_reply64: every xcb_*_reply the program or its
    // libraries call, and Xlib's _XReply (XSync, XInternAtom, XGetWindowProperty, ...).
    std::uint64_t replies = 0;
    // libxcb's xcb_request_check: the error of a checked request, which waits for the X server
    // when the request's answer has not come yet. libxcb waits inside it without calling the two
    // above.
    std::uint64_t checks = 0;
};

// The programs add and read from different processes: every access goes through an atomic.
inline std::uint64_t load(std::uint64_t& count) {
    return std::atomic_ref(count).load(std::memory_order_relaxed);
}
inline void add(std::uint64_t& count) {
    std::atomic_ref(count).fetch_add(1, std::memory_order_relaxed);
}

static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free,
              "the counts are shared between processes: their atomics must not take a lock");

}  // namespace round_trips
