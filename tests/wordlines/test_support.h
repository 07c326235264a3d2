// Word-line test helpers: UTF-8 for readable failure messages, and the
// fixture word list.
#pragma once

#include "utf8_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tastoro::wordlines::testing_support {

inline std::string utf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        out += tastoro::utf8(c);
    return out;
}

// The words of a line between single spaces.
inline std::vector<std::u32string> splitWords(const std::u32string& line)
{
    std::vector<std::u32string> words;
    for (std::size_t start = 0; start < line.size();) {
        const std::size_t end = std::min(line.find(U' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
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
