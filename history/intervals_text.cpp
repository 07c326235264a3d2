/*
 * Writes intervals as decimal numbers with one space between them and reads such text back,
 * refusing the whole text at the first thing that does not fit. An empty list and an empty text
 * stand for each other.
 */
#include "intervals_text.h"

#include <algorithm>
#include <charconv>

namespace tastoro {

std::string intervalsText(const std::vector<std::int64_t>& intervalsMs)
{
    std::string text;
    text.reserve(intervalsMs.size() * 5);
    char digits[24];
    for (std::int64_t ms : intervalsMs) {
        if (!text.empty())
            text += ' ';
        const auto end = std::to_chars(digits, digits + sizeof digits, ms).ptr;
        text.append(digits, end);
    }
    return text;
}

std::optional<std::vector<std::int64_t>> parseIntervals(std::string_view text)
{
    std::vector<std::int64_t> intervals;
    // One allocation, not one for each doubling.
    intervals.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        std::int64_t ms = 0;
        const auto [next, ec] = std::from_chars(p, end, ms);
        // A number too large for 64 bits fails here as well, and so does a second space in a row,
        // where no digit follows.
        if (ec != std::errc{} || ms < 0)
            return std::nullopt;
        intervals.push_back(ms);
        p = next;
        if (p < end) {
            // A space must have a number after it: "120 95" is read, "120 " is refused.
            if (*p != ' ' || p + 1 == end)
                return std::nullopt;
            ++p;
        }
    }
    return intervals;
}

}  // namespace tastoro
