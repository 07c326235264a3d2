// What a trial notes of each keystroke beyond its interval, for the
// figures per key and per letter pair: where the interval's time came from,
// how long each key was held, whether the next key went down before it came
// up, and every refused character with what was expected instead.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tastoro {

// Longer than any key is held in a trial; a kept hold beyond it is damage.
inline constexpr std::int64_t LongestHoldMs = 24 * 60 * 60 * 1000;

// Where the interval that ends at a character was read.
enum class TimeSource : std::uint8_t {
    Clock = 0,       // the program's monotonic clock when it handled the key
    EventStamp = 1,  // the key events' own time stamps
};

struct JournalKey {
    // Of the interval that ends at this character (the first has none, and
    // keeps Clock).
    TimeSource source = TimeSource::Clock;
    // Press to release of the physical key, matched by scan code; none for a
    // character from an input-method commit, or when no release was seen.
    std::optional<std::int64_t> holdMs;
    // The next accepted character's key went down before this one came up.
    bool overlapsNext = false;
};

struct JournalRefusal {
    std::int32_t position = 0;  // index in the line of the expected character, from 0
    char32_t expected = 0;
    char32_t typed = 0;
    // Milliseconds after the first accepted character (0 before it).
    std::int64_t atMs = 0;
};

struct KeystrokeJournal {
    std::vector<JournalKey> keys;          // one per character of the line
    std::vector<JournalRefusal> refusals;  // in the order they were typed
};

}  // namespace tastoro
