// Hand-made kept trials for the figures' tests.
#pragma once

#include "kept_trial.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tastoro::testing_support {

inline KeptTrial plain(std::u32string line, std::vector<std::int64_t> intervalsMs)
{
    return {std::move(line), std::move(intervalsMs), std::nullopt};
}

// A wrong character typed where the line's own one at `position` was expected.
struct Slip {
    std::int32_t position;
    char32_t typed;
};

// A trial with a journal: the slips as its refusals, and each key's hold
// from `holdsMs` (none past its end).
inline KeptTrial journalled(std::u32string line, std::vector<std::int64_t> intervalsMs,
                            const std::vector<Slip>& slips = {},
                            const std::vector<std::optional<std::int64_t>>& holdsMs = {})
{
    KeystrokeJournal journal;
    journal.keys.resize(line.size());
    for (std::size_t i = 0; i < holdsMs.size() && i < line.size(); ++i)
        journal.keys[i].holdMs = holdsMs[i];
    for (const Slip& slip : slips)
        journal.refusals.push_back({slip.position, line.at(static_cast<std::size_t>(slip.position)), slip.typed, 0});
    return {std::move(line), std::move(intervalsMs), std::move(journal)};
}

}  // namespace tastoro::testing_support
