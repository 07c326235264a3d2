// Drives a TypingTrial the way the typing box does, on a scripted clock.
#pragma once

#include "typing_trial.h"

#include <optional>
#include <string>
#include <vector>

namespace tastoro::testing_support {

struct TrialDriver {
    TypingTrial trial;
    ClockMs now = 5'000'000;
    std::string separator = ".";

    bool down(std::u32string_view line) { return keyDown(trial, line); }

    // A keystroke whose event carries no time stamp: timed by the processing
    // clock alone.
    KeyOutcome press(char32_t c, ClockMs afterMs = 0)
    {
        now += afterMs;
        return keyPress(trial, c, {now, std::nullopt});
    }

    KeyOutcome press(char32_t c, KeyTime time)
    {
        now = time.processed;
        return keyPress(trial, c, time);
    }

    std::optional<TrialResults> up() { return keyUp(trial, separator); }

    // One keystroke per character, the first at once, each later one after
    // its interval; then the closing key-up.
    std::optional<TrialResults> type(std::u32string_view line, const std::vector<ClockMs>& intervalsMs)
    {
        down(line);
        for (std::size_t i = 0; i < line.size(); ++i) {
            press(line[i], i == 0 ? 0 : intervalsMs.at(i - 1));
            if (i + 1 < line.size())
                up();
        }
        return up();
    }
};

}  // namespace tastoro::testing_support
