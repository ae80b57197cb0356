// Preloaded into a program (LD_PRELOAD), counts the X requests whose answer it waits for, into
// the file that KORVASH_ROUND_TRIP_COUNTER names (made beforehand, at least sizeof(Counts) long).
//
// libxcb's generated xcb_*_reply functions call xcb_wait_for_reply through the procedure linkage
// table, so the definitions here see libxcb's own calls as well as the program's and Qt's; Xlib's
// _XReply calls xcb_wait_for_reply64 the same way. xcb_request_check waits through a function of
// libxcb's own that no preload can reach, so it is counted apart at its entry.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

#include "round_trip_counts.h"

namespace {

using round_trips::Counts;

// The counts' file, mapped at the first count; null when the variable names no usable file (the
// program then runs as it would without the counter).
Counts* counts() {
    static Counts* const mapped = []() -> Counts* {
        const char* path = std::getenv(round_trips::kCountsFileVariable);
        if (path == nullptr || *path == 0) return nullptr;
        const int file = ::open(path, O_RDWR | O_CLOEXEC);
        if (file < 0) return nullptr;
        void* at = ::mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        ::close(file);
        return at == MAP_FAILED ? nullptr : static_cast<Counts*>(at);
    }();
    return mapped;
}

void count(std::uint64_t Counts::*which) {
    if (Counts* all = counts()) round_trips::add(all->*which);
}

// libxcb's own definition of `name`, the one this library stands in front of.
template <typename Function>
Function* following(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void* xcb_wait_for_reply(xcb_connection_t* connection, unsigned int request,
                         xcb_generic_error_t** error) {
    static auto* const libxcb = following<decltype(xcb_wait_for_reply)>("xcb_wait_for_reply");
    count(&Counts::replies);
    return libxcb(connection, request, error);
}

void* xcb_wait_for_reply64(xcb_connection_t* connection, std::uint64_t request,
                           xcb_generic_error_t** error) {
    static auto* const libxcb = following<decltype(xcb_wait_for_reply64)>("xcb_wait_for_reply64");
    count(&Counts::replies);
    return libxcb(connection, request, error);
}

xcb_generic_error_t* xcb_request_check(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    static auto* const libxcb = following<decltype(xcb_request_check)>("xcb_request_check");
    count(&Counts::checks);
    return libxcb(connection, cookie);
}

}  // extern "C"
