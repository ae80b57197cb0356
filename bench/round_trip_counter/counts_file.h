#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "round_trip_counts.h"

namespace round_trips {

// The counts so far, as read at one moment.
struct Reading {
    std::uint64_t replies = 0;
    std::uint64_t checks = 0;
};

// The file a benchmark makes for the counter preloaded into the program it starts, mapped to be
// read while the program runs; removed with the object.
class CountsFile {
  public:
    CountsFile() {
        char pattern[] = "/tmp/korvash-round-trips-XXXXXX";
        const int file = ::mkstemp(pattern);
        if (file < 0) return;
        path_ = pattern;
        void* at =
            ::ftruncate(file, sizeof(Counts)) == 0
                ? ::mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)
                : MAP_FAILED;
        ::close(file);
        if (at != MAP_FAILED) counts_ = static_cast<Counts*>(at);
    }
    ~CountsFile() {
        if (counts_) ::munmap(counts_, sizeof(Counts));
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    CountsFile(const CountsFile&) = delete;
    CountsFile& operator=(const CountsFile&) = delete;

    bool ready() const { return counts_ != nullptr; }

    Reading now() const { return {load(counts_->replies), load(counts_->checks)}; }

    // What the program to count needs in its environment: the counter (`library`) preloaded
    // before whatever the benchmark's own environment preloads, and this file named.
    std::vector<std::string> environment(const std::string& library) const {
        const char* preloaded = std::getenv("LD_PRELOAD");
        const char* asan = std::getenv("ASAN_OPTIONS");
        return {"LD_PRELOAD=" + library +
                    (preloaded && *preloaded ? ":" + std::string(preloaded) : std::string()),
                std::string(kCountsFileVariable) + "=" + path_,
                // A sanitizer build of the program (KORVASH_BENCH_CLIENT) wants its runtime
                // loaded first; the counter, loaded before it, calls nothing it watches.
                "ASAN_OPTIONS=" + (asan && *asan ? std::string(asan) + ":" : std::string()) +
                    "verify_asan_link_order=0"};
    }

  private:
    std::string path_;
    Counts* counts_ = nullptr;
};

}  // namespace round_trips
