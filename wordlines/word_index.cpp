/*
 * Turns a word list into tables that answer which words hold a pair or have a given length without
 * a scan of the list. The constructor filters the words, and from then on a word is known by its
 * position in words_. The pair entries and byLength_ hold these ids sorted by length, so both
 * lookups can return a span into the index itself. reachableCosts tells which line lengths a stock
 * of words can make; the constructor uses it to find the longest.
 */
#include "word_index.h"

#include "random_line.h"

#include <algorithm>
#include <unordered_set>

namespace tastoro::wordlines {

namespace {

// One over the line's characters, because each word is charged a separator and the last word has
// none after it.
constexpr int MaxCost = PracticeLineLength + 1;

bool usable(const std::u32string& word, Script script)
{
    if (word.empty() || word.size() > MaxWordLength)
        return false;
    return std::all_of(word.begin(), word.end(), [script](char32_t c) { return isLowerLetterOf(c, script); });
}

}  // namespace

std::uint64_t reachableCosts(const LengthCounts& counts)
{
    // The shift is defined only while MaxCost + 1 stays below 64, so a practice line over 61
    // characters would need a wider type.
    constexpr std::uint64_t mask = (std::uint64_t{1} << (MaxCost + 1)) - 1;
    std::uint64_t reach = 1;
    for (int length = 1; length <= MaxWordLength; ++length) {
        const int cost = length + 1;
        // More words of one length than fit on a line change nothing.
        const int copies = std::min(counts[static_cast<std::size_t>(length)], MaxCost / cost);
        // Each pass adds one more word of this length, taken or left out. With two 3-letter words
        // (cost 4) bit 0 becomes bits 0 and 4, then 0, 4 and 8.
        for (int k = 0; k < copies; ++k)
            reach |= (reach << cost) & mask;
    }
    return reach;
}

WordIndex::WordIndex(const std::vector<std::u32string>& words, Script script) : script_(script)
{
    // Holds views of the strings in words_, so those strings must not move while the set is in
    // use.
    std::unordered_set<std::u32string_view> seen;
    seen.reserve(words.size());
    words_.reserve(words.size());
    for (const std::u32string& word : words)
        if (usable(word, script) && !seen.count(word)) {
            words_.push_back(word);
            seen.insert(words_.back());  // the vector never grows past its reserve
        }

    lengths_.reserve(words_.size());
    std::vector<std::uint64_t> keys;
    for (std::uint32_t id = 0; id < words_.size(); ++id) {
        const std::u32string& word = words_[id];
        lengths_.push_back(static_cast<std::uint8_t>(word.size()));
        ++lengthCounts_[word.size()];
        keys.clear();
        keys.push_back(pairKey(U' ', word.front()));
        for (std::size_t i = 0; i + 1 < word.size(); ++i)
            keys.push_back(pairKey(word[i], word[i + 1]));
        keys.push_back(pairKey(word.back(), U' '));
        // Counted before repeats within the word are removed: "мама" adds 2 to "ма" but is listed
        // under it once.
        for (std::uint64_t key : keys)
            ++pairs_[key].occurrences;
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (std::uint64_t key : keys)
            pairs_[key].words.push_back(id);
    }
    // wordsWith searches these lists by halves, so they must stay sorted by length; the stable
    // sort keeps list order among equals.
    const auto shorter = [this](std::uint32_t a, std::uint32_t b) { return lengths_[a] < lengths_[b]; };
    for (auto& [key, entry] : pairs_)
        std::stable_sort(entry.words.begin(), entry.words.end(), shorter);

    byLength_.resize(words_.size());
    for (std::uint32_t id = 0; id < words_.size(); ++id)
        byLength_[id] = id;
    std::stable_sort(byLength_.begin(), byLength_.end(), shorter);
    // Each start is the number of shorter words: with 2 words of one letter and 3 of two, the
    // starts for lengths 1, 2 and 3 are 0, 2 and 5.
    for (int length = 1; length <= MaxWordLength + 1; ++length)
        lengthStart_[static_cast<std::size_t>(length)]
            = lengthStart_[static_cast<std::size_t>(length - 1)]
              + static_cast<std::uint32_t>(lengthCounts_[static_cast<std::size_t>(length - 1)]);

    const std::uint64_t reach = reachableCosts(lengthCounts_);
    // Bit 0 is always set and is not looked at, so an empty list keeps the cost 0.
    for (int cost = MaxCost; cost > 0; --cost)
        if (reach & (std::uint64_t{1} << cost)) {
            fullLineCost_ = cost;
            break;
        }
}

std::span<const std::uint32_t> WordIndex::wordsWith(char32_t first, char32_t second, int maxLength) const
{
    const auto found = pairs_.find(pairKey(first, second));
    if (found == pairs_.end())
        return {};
    const std::vector<std::uint32_t>& words = found->second.words;
    const auto end = std::upper_bound(words.begin(), words.end(), maxLength,
                                      [this](int limit, std::uint32_t id) { return limit < lengths_[id]; });
    return {words.data(), static_cast<std::size_t>(end - words.begin())};
}

std::span<const std::uint32_t> WordIndex::wordsOfLength(int length) const
{
    if (length < 1 || length > MaxWordLength)
        return {};
    const auto at = static_cast<std::size_t>(length);
    return {byLength_.data() + lengthStart_[at], static_cast<std::size_t>(lengthCounts_[at])};
}

std::vector<std::pair<std::u32string, std::int64_t>> WordIndex::pairCounts() const
{
    std::vector<std::pair<std::u32string, std::int64_t>> counts;
    counts.reserve(pairs_.size());
    for (const auto& [key, entry] : pairs_)
        counts.emplace_back(std::u32string{static_cast<char32_t>(key >> 32), static_cast<char32_t>(key & 0xFFFFFFFF)},
                            entry.occurrences);
    return counts;
}

std::vector<std::u32string> frequentPairs(const WordIndex& index, int count)
{
    auto counts = index.pairCounts();
    // Ties in character order, so the answer does not depend on the hashing.
    std::sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<std::u32string> pairs;
    for (const auto& entry : counts) {
        if (static_cast<int>(pairs.size()) >= count)
            break;
        pairs.push_back(entry.first);
    }
    return pairs;
}

}  // namespace tastoro::wordlines
