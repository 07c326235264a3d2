/*
 * Gathers practice words from a dictionary's stems, from decoded text, and from UTF-8 text where
 * words are ranked by how often they occur. UTF-8 input is cut into lines before decoding, so a
 * damaged line does not cost the words of the others. Running text goes through forEachToken,
 * which hands each stripped piece to a callback that accepts or refuses it. Dictionary and text
 * words are gathered in a Collector in the order first seen, while the ranked words are counted in
 * a map and then sorted. Each result holds a word once, in lowercase letters of the one script
 * asked for.
 */
#include "word_lists.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace tastoro::wordlines {

namespace {

// Strict UTF-8: overlong forms, surrogates and values past U+10FFFF are
// refused, so a damaged line gives no word rather than a wrong one.
std::optional<std::u32string> decodeUtf8(std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        // Plain char may be signed, and a byte over 0x7F would then be negative and pass the ASCII
        // test below.
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        // The last byte of the sequence must lie inside the input, or the loop below would read
        // past its end.
        if (i + static_cast<std::size_t>(extra) >= bytes.size())
            return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // Each following byte adds six bits: D0 BF gives 0x10, then 0x10 << 6 | 0x3F = 0x43F,
            // which is "п".
            c = (c << 6) | (next & 0x3F);
        }
        // The bytes C0 AF come out as 0x2F, under the least value 0x80 for two bytes, and are
        // refused as overlong.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out += c;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool allLower(std::u32string_view word, Script script)
{
    for (char32_t c : word)
        if (!isLowerLetterOf(c, script))
            return false;
    return !word.empty();
}

// U+FEFF counts as a space, so a byte order mark at the start of a text does not stick to its
// first word.
bool isSpace(char32_t c)
{
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680
           || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000
           || c == 0xFEFF;
}

bool isEdgePunctuation(char32_t c)
{
    if (c < 0x80)
        return (c >= U'!' && c <= U'/') || (c >= U':' && c <= U'@') || (c >= U'[' && c <= U'`')
               || (c >= U'{' && c <= U'~');
    static constexpr std::u32string_view marks = U"«»‹›„“”‚‘’—–‑…·¡¿§№";
    return marks.find(c) != std::u32string_view::npos;
}

class Collector {
public:
    void add(std::u32string word)
    {
        if (seen_.insert(word).second)
            words_.push_back(std::move(word));
    }
    // Moves the list out but leaves seen_ filled, so it is to be called once, after the last add.
    std::vector<std::u32string> take() { return std::move(words_); }
    void expect(std::size_t words) { seen_.reserve(words); }

private:
    std::unordered_set<std::u32string> seen_;
    std::vector<std::u32string> words_;
};

std::string_view nextLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a newline the rest of the text is the line. Adding 1 to npos would wrap to 0, the
    // text would never shrink and the callers' loops would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool isCountLine(std::string_view line)
{
    if (line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return !line.empty() && line.find_first_not_of("0123456789") == std::string_view::npos;
}

// A text word as it goes into the list, or nothing when it does not belong.
std::optional<std::u32string> listedForm(std::u32string_view word, Script script)
{
    if (word.empty())
        return std::nullopt;
    std::u32string lowered(word);
    // Only the first letter is lowered: "Москва" becomes "москва", while "США" becomes "сША" and
    // is refused below.
    if (isUpperLetterOf(word.front(), script))
        lowered.front() = lowerLetter(word.front());
    if (!allLower(lowered, script))
        return std::nullopt;
    return lowered;
}

// Splits a running text at white space and hands on each piece with the
// punctuation around it stripped, and the punctuation that followed it.
template <typename Use>
void forEachToken(std::u32string_view text, Use use)
{
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        std::size_t end = i;
        while (end < text.size() && !isSpace(text[end]))
            ++end;
        std::u32string_view word = text.substr(i, end - i);
        i = end;
        while (!word.empty() && isEdgePunctuation(word.front()))
            word.remove_prefix(1);
        std::size_t trail = 0;
        while (trail < word.size() && isEdgePunctuation(word[word.size() - 1 - trail]))
            ++trail;
        // Must be taken before the suffix is cut off. For "«Да»," the word is "Да" and this is
        // "»,".
        const std::u32string_view after = word.substr(word.size() - trail);
        word.remove_suffix(trail);
        // The word may be empty, after trailing white space or for a piece of punctuation alone,
        // so each callback has to refuse an empty word.
        use(word, after);
    }
}

}  // namespace

std::vector<std::u32string> readDictionaryWords(std::string_view dicText, Script script)
{
    Collector words;
    // A size hint; the set still grows when there are more words.
    words.expect(dicText.size() / 16);
    bool first = true;
    while (!dicText.empty()) {
        std::string_view line = nextLine(dicText);
        if (first) {
            first = false;
            if (isCountLine(line))
                continue;
        }
        // Cutting at the first blank comes before the backslash test, so a backslash in a later
        // field does not drop the word. "дом/AB x" ends up as "дом".
        line = line.substr(0, line.find_first_of(" \t"));
        // "\/" puts a slash into the word, which no word of letters has.
        if (line.find('\\') != std::string_view::npos)
            continue;
        std::optional<std::u32string> stem = decodeUtf8(line.substr(0, line.find('/')));
        // A stem with a capital is left out here, not lowered as in textWords.
        if (stem && allLower(*stem, script))
            words.add(std::move(*stem));
    }
    return words.take();
}

std::vector<std::u32string> textWords(std::u32string_view text, Script script)
{
    Collector words;
    forEachToken(text, [&](std::u32string_view word, std::u32string_view) {
        if (std::optional<std::u32string> listed = listedForm(word, script))
            words.add(std::move(*listed));
    });
    return words.take();
}

std::vector<std::u32string> frequentTextWords(std::string_view utf8Text, Script script, int times)
{
    struct Seen {
        int count = 0;
        std::size_t first = 0;
    };
    std::unordered_map<std::u32string, Seen> seen;
    while (!utf8Text.empty()) {
        const std::optional<std::u32string> line = decodeUtf8(nextLine(utf8Text));
        if (!line)
            continue;
        forEachToken(*line, [&](std::u32string_view word, std::u32string_view after) {
            // A word before a lone full stop is not counted: "дом." is passed over, but "дом," and
            // "дом..." count.
            const bool fullStop = after.size() == 1 && after.front() == U'.';
            if (fullStop || !allLower(word, script))
                return;
            // seen.size() is read before the insertion, so new words are numbered 0, 1, 2 in order
            // of appearance; a known word keeps its entry.
            Seen& entry = seen.try_emplace(std::u32string(word), Seen{0, seen.size()}).first->second;
            ++entry.count;
        });
    }
    // Points at the map's own keys, so the map must stay unchanged until the words are copied out.
    std::vector<std::pair<const std::u32string*, Seen>> frequent;
    for (const auto& [word, entry] : seen)
        if (entry.count >= times)
            frequent.emplace_back(&word, entry);
    // No two words share a first number, so ties are settled and the order does not depend on the
    // hashing.
    std::sort(frequent.begin(), frequent.end(), [](const auto& a, const auto& b) {
        return a.second.count != b.second.count ? a.second.count > b.second.count : a.second.first < b.second.first;
    });
    std::vector<std::u32string> words;
    words.reserve(frequent.size());
    for (const auto& entry : frequent)
        words.push_back(*entry.first);
    return words;
}

}  // namespace tastoro::wordlines
