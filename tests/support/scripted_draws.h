// A draw source that plays back a script. When the script runs dry it gives
// a fixed entry, if one is set, or else cycles through the pool's letters so
// that the rest of a line has no repeats to re-draw.
#pragma once

#include "random_line.h"

#include <deque>
#include <optional>
#include <vector>

namespace tastoro::testing_support {

class ScriptedDraws final : public DrawSource {
public:
    ScriptedDraws() = default;
    explicit ScriptedDraws(std::vector<int> script) : queue(script.begin(), script.end()) {}

    int draw(int n) override
    {
        ++draws;
        lastRange = n;
        if (!queue.empty()) {
            const int value = queue.front();
            queue.pop_front();
            return value;
        }
        if (fallback)
            return *fallback;
        filler_ = filler_ == 94 ? 6 : filler_ + 1;  // entries 7..95: letters
        return filler_;
    }

    void reseed(std::uint64_t clockMs) override
    {
        seeds.push_back(clockMs);
        seededAfterDraws = draws;
    }

    std::deque<int> queue;
    std::optional<int> fallback;
    int draws = 0;
    int lastRange = 0;
    int seededAfterDraws = -1;
    std::vector<std::uint64_t> seeds;

private:
    int filler_ = 40;
};

}  // namespace tastoro::testing_support
