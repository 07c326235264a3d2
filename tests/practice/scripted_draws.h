// A draw source that plays back a script, then cycles through letters so
// that the rest of the line has no repeats to re-draw.
#pragma once

#include "random_line.h"

#include <deque>
#include <vector>

namespace tastoro::testing_support {

class ScriptedDraws final : public DrawSource {
public:
    explicit ScriptedDraws(std::vector<int> script) : script_(script.begin(), script.end()) {}

    int draw(int n) override
    {
        ++draws;
        lastRange = n;
        if (!script_.empty()) {
            const int value = script_.front();
            script_.pop_front();
            return value;
        }
        filler_ = filler_ == 94 ? 6 : filler_ + 1;  // entries 7..95: letters
        return filler_;
    }

    void reseed(std::uint64_t clockMs) override
    {
        seeds.push_back(clockMs);
        seededAfterDraws = draws;
    }

    int draws = 0;
    int lastRange = 0;
    int seededAfterDraws = -1;
    std::vector<std::uint64_t> seeds;

private:
    std::deque<int> script_;
    int filler_ = 40;
};

}  // namespace tastoro::testing_support
