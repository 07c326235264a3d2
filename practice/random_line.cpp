#include "random_line.h"

#include <optional>

namespace tastoro {

namespace {

// A line starting with a space is re-drawn, but not forever.
constexpr int MaxFirstDraws = 4;

char32_t drawCharacter(const CharPool& pool, DrawSource& source)
{
    return pool[static_cast<std::size_t>(source.draw(CharPoolSize))];
}

}  // namespace

int RandomDrawSource::draw(int n)
{
    // uniform_int_distribution rejects out-of-range values, so no value is
    // favoured the way a plain modulo would favour the low ones.
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

void RandomDrawSource::reseed(std::uint64_t clockMs)
{
    engine_.seed(clockMs);
}

std::u32string makePracticeLine(const CharPool& pool, DrawSource& source, std::uint64_t clockMs)
{
    source.reseed(clockMs);
    std::u32string line;
    line.reserve(PracticeLineLength);

    char32_t first = drawCharacter(pool, source);
    for (int draws = 1; draws < MaxFirstDraws && first == U' '; ++draws)
        first = drawCharacter(pool, source);
    line += first;

    // The second character is never compared with the first: the memory of
    // the previous character starts empty.
    std::optional<char32_t> previous;
    while (line.size() < PracticeLineLength - 1) {
        char32_t next = drawCharacter(pool, source);
        if (previous && next == *previous)
            next = drawCharacter(pool, source);  // kept even if it repeats again
        line += next;
        previous = next;
    }
    line += U'.';
    return line;
}

}  // namespace tastoro
