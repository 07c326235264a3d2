#include "word_line.h"

#include <algorithm>
#include <optional>

namespace tastoro::wordlines {

namespace {

// Tries at drawing a word for a weak pair before drawing any word that fits.
constexpr int PairAttempts = 8;
// Words drawn for a pair, of which the densest in weak pairs is taken.
constexpr int Candidates = 4;

struct Pair {
    char32_t first;
    char32_t second;
    bool startsWord() const { return first == U' '; }
};

std::vector<Pair> usablePairs(const std::vector<std::u32string>& weakPairs, Script script)
{
    std::vector<Pair> pairs;
    for (const std::u32string& text : weakPairs) {
        if (static_cast<int>(pairs.size()) == MaxWeakPairs)
            break;
        if (text.size() != 2)
            continue;
        const Pair pair{lowerLetter(text[0]), lowerLetter(text[1])};
        const auto fits = [script](char32_t c) { return c == U' ' || isLowerLetterOf(c, script); };
        if (!fits(pair.first) || !fits(pair.second) || (pair.startsWord() && pair.second == U' '))
            continue;
        const bool repeat = std::any_of(pairs.begin(), pairs.end(), [&](const Pair& p) {
            return p.first == pair.first && p.second == pair.second;
        });
        if (!repeat)
            pairs.push_back(pair);
    }
    return pairs;
}

// A word of the index the line is filled from, or of the rest of a pool.
struct Choice {
    const WordIndex* from;
    std::uint32_t word;
};

class LineBuilder {
public:
    LineBuilder(const WordIndex& index, const WordIndex* rest, std::vector<Pair> pairs, DrawSource& source, int cost)
        : index_(index), rest_(rest), pairs_(std::move(pairs)), source_(source), unused_(index.lengthCounts()),
          remaining_(cost)
    {
        int total = 0;
        for (std::size_t rank = 0; rank < pairs_.size(); ++rank)
            total += static_cast<int>(pairs_.size() - rank);
        weightTotal_ = total;
    }

    std::u32string build()
    {
        std::u32string line;
        for (int step = 0; remaining_ > 0; ++step) {
            fitCache_.fill(Unknown);
            restFitCache_.fill(Unknown);
            std::optional<Choice> picked = pickForPair(step);
            if (!picked) {
                const std::optional<std::uint32_t> any = pickAny();
                if (any)
                    picked = Choice{&index_, *any};
            }
            if (!picked)
                break;  // cannot happen while the fill stays exact
            const std::u32string& text = picked->from->words()[picked->word];
            if (!line.empty())
                line += U' ';
            line += text;
            if (picked->from == &index_) {
                used_.push_back(picked->word);
                --unused_[text.size()];
            } else {
                usedRest_.push_back(picked->word);
            }
            remaining_ -= static_cast<int>(text.size()) + 1;
        }
        return line;
    }

private:
    enum Fit : signed char { Unknown, Yes, No };

    // Whether a word of this length leaves room that the unused words can fill.
    bool lengthFits(int length)
    {
        const auto at = static_cast<std::size_t>(length);
        if (length + 1 > remaining_ || unused_[at] == 0)
            return false;
        if (fitCache_[at] == Unknown) {
            --unused_[at];
            const bool fits = (reachableCosts(unused_) >> (remaining_ - length - 1)) & 1;
            ++unused_[at];
            fitCache_[at] = fits ? Yes : No;
        }
        return fitCache_[at] == Yes;
    }

    // The same for a word from outside the unused words: all of them stay.
    bool restLengthFits(int length)
    {
        const auto at = static_cast<std::size_t>(length);
        if (length + 1 > remaining_)
            return false;
        if (restFitCache_[at] == Unknown)
            restFitCache_[at] = (reachableCosts(unused_) >> (remaining_ - length - 1)) & 1 ? Yes : No;
        return restFitCache_[at] == Yes;
    }

    static bool contains(const std::vector<std::uint32_t>& words, std::uint32_t word)
    {
        return std::find(words.begin(), words.end(), word) != words.end();
    }

    bool isUsed(std::uint32_t word) const { return contains(used_, word); }

    bool fits(const Choice& choice)
    {
        if (choice.from == &index_)
            return !isUsed(choice.word) && lengthFits(index_.length(choice.word));
        return !contains(usedRest_, choice.word) && restLengthFits(choice.from->length(choice.word));
    }

    // Weak pairs per character the word brings to a line, its boundaries
    // included.
    double density(const std::u32string& text) const
    {
        int hits = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const char32_t a = i == 0 ? U' ' : text[i - 1];
            const char32_t b = i == text.size() ? U' ' : text[i];
            hits += static_cast<int>(std::count_if(pairs_.begin(), pairs_.end(),
                                                   [&](const Pair& p) { return p.first == a && p.second == b; }));
        }
        return static_cast<double>(hits) / static_cast<double>(text.size() + 1);
    }

    std::size_t drawPair()
    {
        int ticket = source_.draw(weightTotal_);
        for (std::size_t rank = 0;; ++rank) {
            ticket -= static_cast<int>(pairs_.size() - rank);
            if (ticket < 0)
                return rank;
        }
    }

    std::optional<Choice> pickForPair(int step)
    {
        if (pairs_.empty())
            return std::nullopt;
        // The first word has no space before it, so a pair starting with a
        // space cannot be in it: the weakest then waits for the second word.
        const int weakestStep = pairs_.front().startsWord() ? 1 : 0;
        for (int attempt = 0; attempt < PairAttempts; ++attempt) {
            const Pair& pair = step == weakestStep && attempt == 0 ? pairs_.front() : pairs_[drawPair()];
            if (step == 0 && pair.startsWord())
                continue;
            // The rest of the pool only for a pair no common word holds at
            // all (a short rare word must not stand in for a long common
            // one), and once a line, so that it stays one of common words.
            const WordIndex* from = &index_;
            if (rest_ && usedRest_.empty() && index_.wordsWith(pair.first, pair.second, MaxWordLength).empty())
                from = rest_;
            const std::span<const std::uint32_t> words = from->wordsWith(pair.first, pair.second, remaining_ - 1);
            if (words.empty())
                continue;
            std::optional<Choice> best;
            double bestDensity = -1;
            for (int c = 0; c < Candidates; ++c) {
                const auto drawn = static_cast<std::size_t>(source_.draw(static_cast<int>(words.size())));
                const Choice choice{from, words[drawn]};
                if (!fits(choice))
                    continue;
                const double d = density(from->words()[choice.word]);
                if (d > bestDensity)
                    best = choice, bestDensity = d;
            }
            if (best)
                return best;
        }
        return std::nullopt;
    }

    // Any word that fits, every one as likely as another.
    std::optional<std::uint32_t> pickAny()
    {
        const auto lengthLeft = [this](int length) { return lengthFits(length); };
        const std::optional<int> length = drawWordLength(unused_, lengthLeft, source_);
        if (!length)
            return std::nullopt;
        const std::span<const std::uint32_t> words = index_.wordsOfLength(*length);
        const int count = static_cast<int>(words.size());
        // In a long list a word drawn at random is almost never in the line
        // already; in a short one the scan below finds the rest.
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::uint32_t word = words[static_cast<std::size_t>(source_.draw(count))];
            if (!isUsed(word))
                return word;
        }
        const int start = source_.draw(count);
        for (int k = 0; k < count; ++k) {
            const std::uint32_t word = words[static_cast<std::size_t>((start + k) % count)];
            if (!isUsed(word))
                return word;
        }
        return std::nullopt;
    }

    const WordIndex& index_;
    const WordIndex* rest_;
    const std::vector<Pair> pairs_;
    DrawSource& source_;
    LengthCounts unused_;
    int remaining_;
    int weightTotal_ = 0;
    std::vector<std::uint32_t> used_;
    std::vector<std::uint32_t> usedRest_;
    std::array<Fit, MaxWordLength + 1> fitCache_{};
    std::array<Fit, MaxWordLength + 1> restFitCache_{};
};

}  // namespace

std::u32string makeWordLine(const WordIndex& index, const std::vector<std::u32string>& weakPairs, DrawSource& source)
{
    return LineBuilder(index, nullptr, usablePairs(weakPairs, index.script()), source, index.fullLineCost()).build();
}

std::u32string makeWordLine(const WordPool& pool, const std::vector<std::u32string>& weakPairs, DrawSource& source)
{
    return makeWordLine(pool, weakPairs, source, PracticeLineLength);
}

std::u32string makeWordLine(const WordPool& pool, const std::vector<std::u32string>& weakPairs, DrawSource& source,
                            int maxLength)
{
    const WordIndex* rest = pool.rest().words().empty() ? nullptr : &pool.rest();
    // The longest cost (letters and one separator a word) within the limit
    // that the common words reach exactly.
    const std::uint64_t reach = reachableCosts(pool.common().lengthCounts());
    int cost = std::min(maxLength + 1, pool.common().fullLineCost());
    while (cost > 0 && !((reach >> cost) & 1))
        --cost;
    return LineBuilder(pool.common(), rest, usablePairs(weakPairs, pool.script()), source, std::max(cost, 0)).build();
}

}  // namespace tastoro::wordlines
