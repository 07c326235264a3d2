// Word-line test helpers: UTF-8 for readable failure messages, and the
// fixture word list.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tastoro::wordlines::testing_support {

inline std::string utf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::string utf8(const std::vector<std::u32string>& words)
{
    std::string out;
    for (const std::u32string& word : words)
        out += "[" + utf8(word) + "]";
    return out;
}

// About 700 everyday Russian words in the shape of a hunspell .dic file.
inline std::string fixtureDictionary()
{
    std::ifstream file(TASTORO_WORDLINES_FIXTURES "/ru_words.dic", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace tastoro::wordlines::testing_support
