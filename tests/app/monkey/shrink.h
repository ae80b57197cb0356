#pragma once

// Shrinks a failing list of steps to a few that still fail, by delta debugging: each candidate is
// a sub-list in the original order, and `fails` replays it (in the monkey, a fresh session of
// the real program). Replays are costly and a failure may not come back every time, so their
// number is bounded and a candidate that passes once is taken as passing.
#include <cstddef>
#include <functional>
#include <vector>

namespace monkey {

struct ShrinkResult {
    std::vector<std::size_t> kept;  // indices into the original list, ascending
    int replays = 0;
    bool minimal = false;  // no single step of `kept` can go (within the budget)
};

// `count` steps that failed after the last one; `fails` is asked about candidates (indices,
// ascending) at most `budget` times. The last step is most often what set the failure off and
// one earlier step what prepared it (a dialog opened long before, then its cancel): the last
// step alone is tried, then the shortest failing tail (a binary search), then the tail's first
// and last step alone, and only then ddmin over the tail's other steps.
ShrinkResult ShrinkSteps(std::size_t count,
                         const std::function<bool(const std::vector<std::size_t>&)>& fails,
                         int budget);

template <typename T>
std::vector<T> Pick(const std::vector<T>& all, const std::vector<std::size_t>& indices) {
    std::vector<T> picked;
    picked.reserve(indices.size());
    for (const std::size_t i : indices) picked.push_back(all[i]);
    return picked;
}

}  // namespace monkey
