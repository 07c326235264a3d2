// One code point as UTF-8, for the interval table and the exported files.
#pragma once

#include <string>

namespace tastoro {

// A value that is no code point becomes U+FFFD.
std::string utf8(char32_t c);

}  // namespace tastoro
