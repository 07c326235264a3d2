#include "char_pool.h"

#include <string_view>

namespace tastoro {

namespace {

// Finger by finger from the left little finger to the right little finger,
// each run repeated by the finger's weight (little 1, ring 2, middle 3,
// index 4); the right little finger's run is followed by a shorter copy.
constexpr std::u32string_view Letters
    = U"йфяцычцычувсувсувскеапмикеапмикеапмикеапмингротьнгротьнгротьнгротьшлбшлбшлбщдющдюзжхэъзжх";
constexpr int LeadingSpaces = 6;
constexpr int TrailingSpaces = 10;

static_assert(Letters.size() == 89);
static_assert(LeadingSpaces + Letters.size() + TrailingSpaces == CharPoolSize);

}  // namespace

CharPool makeCharPool()
{
    CharPool pool{};
    std::size_t i = 0;
    for (int k = 0; k < LeadingSpaces; ++k)
        pool[i++] = U' ';
    for (const char32_t letter : Letters)
        pool[i++] = letter;
    for (int k = 0; k < TrailingSpaces; ++k)
        pool[i++] = U' ';
    return pool;
}

}  // namespace tastoro
