/*
 * Shrinks a failing run of `count` steps to an ascending sub-list of indices that still fails,
 * within `budget` replays. Shrinker wraps the caller's predicate and counts its calls. Tail builds
 * the last-n-steps lists for a binary search, and Part cuts a list into near-equal chunks for
 * ddmin. ShrinkSteps tries the last step alone, then the shortest failing tail, then that tail's
 * two ends, then ddmin over the steps between them.
 */
#include "monkey/shrink.h"

#include <algorithm>
#include <numeric>

namespace monkey {

namespace {

class Shrinker {
  public:
    Shrinker(const std::function<bool(const std::vector<std::size_t>&)>& fails, int budget)
        : fails_(fails), budget_(budget) {}

    bool spent() const { return replays_ >= budget_; }
    int replays() const { return replays_; }

    bool fails(const std::vector<std::size_t>& candidate) {
        // An empty candidate, or one asked for once the budget is spent, counts as passing without
        // a replay, so the predicate is never called more than `budget` times.
        if (candidate.empty() || spent()) return false;
        ++replays_;
        return fails_(candidate);
    }

  private:
    // A reference: the Shrinker must not outlive the function passed in.
    const std::function<bool(const std::vector<std::size_t>&)>& fails_;
    const int budget_;
    int replays_ = 0;
};

std::vector<std::size_t> Tail(std::size_t count, std::size_t length) {
    std::vector<std::size_t> tail(length);
    // Tail(10, 3) gives {7, 8, 9}; length must not exceed count.
    std::iota(tail.begin(), tail.end(), count - length);
    return tail;
}

// The chunk-th of `chunks` near-equal parts of `list`, or everything but it.
std::vector<std::size_t> Part(const std::vector<std::size_t>& list, std::size_t chunks,
                              std::size_t chunk, bool complement) {
    std::vector<std::size_t> part;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // For 5 items in 2 chunks, i * 2 / 5 gives 0,0,0,1,1, so chunk 0 takes the first three.
        const bool inside = i * chunks / list.size() == chunk;
        if (inside != complement) part.push_back(list[i]);
    }
    return part;
}

}  // namespace

ShrinkResult ShrinkSteps(std::size_t count,
                         const std::function<bool(const std::vector<std::size_t>&)>& fails,
                         int budget) {
    Shrinker shrinker(fails, budget);
    if (count == 0) return {{}, 0, true};
    const std::size_t last = count - 1;
    if (count == 1 || shrinker.fails({last})) return {{last}, shrinker.replays(), true};

    // The shortest failing tail: the whole run fails, the last step alone does not.
    std::size_t failing = 0;
    // The tail from `failing` fails (the whole run is taken as failing) and the tail from
    // `passing` passes (the last step alone just did).
    std::size_t passing = last;
    while (passing - failing > 1 && !shrinker.spent()) {
        const std::size_t middle = failing + (passing - failing) / 2;
        (shrinker.fails(Tail(count, count - middle)) ? failing : passing) = middle;
    }
    const std::vector<std::size_t> ends{failing, last};
    // Here the tail is exactly {failing, last}, already known to fail.
    if (passing == failing + 1 && failing + 1 == last) return {ends, shrinker.replays(), true};
    // Out of budget: the shortest tail seen failing, not minimal.
    if (shrinker.spent()) return {Tail(count, count - failing), shrinker.replays(), false};
    if (shrinker.fails(ends)) return {ends, shrinker.replays(), true};

    // ddmin over the steps between the tail's first and last, both kept: try each part alone,
    // then each complement; on no progress cut finer. Then the last step goes if it can.
    const std::size_t first = failing;
    // The tail's inner steps; withEnds always adds `first` and `last` back around them.
    std::vector<std::size_t> current(last - first - 1);
    std::iota(current.begin(), current.end(), first + 1);
    const auto withEnds = [first, last](std::vector<std::size_t> part) {
        part.insert(part.begin(), first);
        part.push_back(last);
        return part;
    };
    std::size_t chunks = 2;
    bool minimal = false;
    while (!shrinker.spent()) {
        if (current.size() < 2) {
            minimal = true;
            break;
        }
        chunks = std::min(chunks, current.size());
        bool reduced = false;
        for (std::size_t c = 0; c < chunks && !reduced && !shrinker.spent(); ++c) {
            auto part = Part(current, chunks, c, false);
            if (shrinker.fails(withEnds(part))) {
                current = std::move(part);
                chunks = 2;
                reduced = true;
            }
        }
        // Complements only with more than 2 chunks: with 2, each complement is the other part,
        // already tried.
        for (std::size_t c = 0; c < chunks && !reduced && !shrinker.spent() && chunks > 2; ++c) {
            auto rest = Part(current, chunks, c, true);
            if (shrinker.fails(withEnds(rest))) {
                current = std::move(rest);
                chunks = std::max<std::size_t>(chunks - 1, 2);
                reduced = true;
            }
        }
        if (reduced || shrinker.spent()) continue;
        if (chunks >= current.size()) {
            minimal = true;
            break;
        }
        chunks = std::min(chunks * 2, current.size());
    }
    auto kept = withEnds(current);
    // Minimal but out of budget means the last step's removal cannot be tried.
    if (minimal && shrinker.spent()) minimal = false;
    if (minimal) {
        auto withoutLast = kept;
        withoutLast.pop_back();
        if (shrinker.fails(withoutLast)) kept = std::move(withoutLast);
    }
    return {kept, shrinker.replays(), minimal};
}

}  // namespace monkey
