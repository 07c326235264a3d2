// The weighted pool of practice characters: per finger of touch typing on
// the Russian layout, each run of letters repeated by the finger's weight,
// between 6 leading and 10 trailing spaces.
#pragma once

#include <array>

namespace tastoro {

inline constexpr int CharPoolSize = 105;
using CharPool = std::array<char32_t, CharPoolSize>;

CharPool makeCharPool();

}  // namespace tastoro
