#include "drill_line.h"

#include "drill_capital.h"
#include "word_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace tastoro::wordlines {

namespace {

// Lines tried for one request; the one where the target comes up most wins.
constexpr int LineTries = 6;
// Holders drawn for one word, of which the densest that fits is taken.
constexpr int HolderDraws = 12;
constexpr int Candidates = 4;
// Fewer common holders than this (a line's worth of words or so): the rest
// of the pool joins in.
constexpr int FewHolders = 12;

// The words of one tier that hold the target, as spans of the index: for a
// key, every word with a letter or a space before it. A word holding it
// twice is in two spans, and is drawn twice as often, which suits a drill.
struct Holders {
    const WordIndex* index = nullptr;
    std::vector<std::span<const std::uint32_t>> spans;
    std::size_t total = 0;
    // The words a chosen capital opens, when `spans` points into them; so
    // Holders are moved, never copied.
    std::vector<std::uint32_t> picked;

    void add(std::span<const std::uint32_t> words)
    {
        if (words.empty())
            return;
        spans.push_back(words);
        total += words.size();
    }

    std::uint32_t at(std::size_t k) const
    {
        for (const auto& words : spans) {
            if (k < words.size())
                return words[k];
            k -= words.size();
        }
        return 0;  // not reached: k < total
    }
};

std::u32string lettersOf(Script script)
{
    std::u32string letters;
    if (script == Script::Cyrillic) {
        for (char32_t c = U'а'; c <= U'я'; ++c)
            letters += c;
        letters += U'ё';
    } else {
        for (char32_t c = U'a'; c <= U'z'; ++c)
            letters += c;
    }
    return letters;
}

Holders holdersIn(const WordIndex& index, std::u32string_view target, const std::optional<DrillCapital>& capital)
{
    Holders holders;
    holders.index = &index;
    if (capital) {
        for (std::uint32_t word : index.wordsWith(U' ', capital->opening[0], MaxWordLength))
            if (capital->opens(index.words()[word]))
                holders.picked.push_back(word);
        holders.add(holders.picked);
        return holders;
    }
    if (target.size() == 2) {
        holders.add(index.wordsWith(target[0], target[1], MaxWordLength));
        return holders;
    }
    holders.add(index.wordsWith(U' ', target[0], MaxWordLength));
    for (char32_t before : lettersOf(index.script()))
        holders.add(index.wordsWith(before, target[0], MaxWordLength));
    return holders;
}

class DrillBuilder {
public:
    // `target` as the line holds it.
    DrillBuilder(const WordIndex& common, Holders commonHolders, Holders restHolders, std::u32string_view target,
                 const std::optional<DrillCapital>& capital, DrawSource& source)
        : common_(common), holders_{std::move(commonHolders), std::move(restHolders)}, target_(target),
          capital_(capital), source_(source)
    {}

    std::u32string build()
    {
        unused_ = common_.lengthCounts();
        remaining_ = common_.fullLineCost();
        used_[0].clear();
        used_[1].clear();
        std::u32string line;
        while (remaining_ > 0) {
            fitCache_[0].fill(Unknown);
            fitCache_[1].fill(Unknown);
            std::optional<Choice> picked = pickHolder();
            if (!picked)
                picked = pickAny();
            if (!picked)
                break;  // cannot happen while the fill stays exact
            const std::u32string text = shown(*picked);
            if (!line.empty())
                line += U' ';
            line += text;
            used_[picked->tier].push_back(picked->word);
            if (picked->tier == 0)
                --unused_[text.size()];
            remaining_ -= static_cast<int>(text.size()) + 1;
        }
        return line;
    }

private:
    enum Fit : signed char { Unknown, Yes, No };
    struct Choice {
        int tier;  // 0: the common words, 1: the rest of the pool
        std::uint32_t word;
    };

    const WordIndex& tierIndex(int tier) const { return tier == 0 ? common_ : *holders_[1].index; }

    // The word as the line holds it: opening with the chosen capital when
    // it can.
    std::u32string shown(const Choice& choice) const
    {
        std::u32string text = tierIndex(choice.tier).words()[choice.word];
        if (capital_ && capital_->opens(text))
            text[0] = capital_->letter;
        return text;
    }

    // Whether a word of this length leaves room the unused common words can
    // fill exactly; a word of the rest takes none of them.
    bool lengthFits(int tier, int length)
    {
        const auto at = static_cast<std::size_t>(length);
        if (length + 1 > remaining_ || (tier == 0 && unused_[at] == 0))
            return false;
        Fit& fit = fitCache_[tier][at];
        if (fit == Unknown) {
            if (tier == 0)
                --unused_[at];
            fit = (reachableCosts(unused_) >> (remaining_ - length - 1)) & 1 ? Yes : No;
            if (tier == 0)
                ++unused_[at];
        }
        return fit == Yes;
    }

    bool fits(const Choice& choice)
    {
        const std::vector<std::uint32_t>& used = used_[choice.tier];
        return std::find(used.begin(), used.end(), choice.word) == used.end()
               && lengthFits(choice.tier, tierIndex(choice.tier).length(choice.word));
    }

    // Times the target comes up per character the word brings, a word
    // boundary on either side.
    double density(const Choice& choice) const
    {
        const std::u32string text = shown(choice);
        std::u32string framed;
        framed.reserve(text.size() + 2);
        framed += U' ';
        framed += text;
        framed += U' ';
        return static_cast<double>(drillCount(framed, target_)) / static_cast<double>(text.size() + 1);
    }

    std::optional<Choice> pickHolder()
    {
        const std::size_t total = holders_[0].total + holders_[1].total;
        if (total == 0)
            return std::nullopt;
        std::optional<Choice> best;
        double bestDensity = -1;
        int found = 0;
        for (int draw = 0; draw < HolderDraws && found < Candidates; ++draw) {
            const auto k = static_cast<std::size_t>(source_.draw(static_cast<int>(total)));
            const Choice choice = k < holders_[0].total ? Choice{0, holders_[0].at(k)}
                                                        : Choice{1, holders_[1].at(k - holders_[0].total)};
            if (!fits(choice))
                continue;
            ++found;
            const double d = density(choice);
            if (d > bestDensity)
                best = choice, bestDensity = d;
        }
        if (best)
            return best;
        // Few holders fit any more: look through all of them once.
        const auto start = static_cast<std::size_t>(source_.draw(static_cast<int>(total)));
        for (std::size_t n = 0; n < total; ++n) {
            const std::size_t k = (start + n) % total;
            const Choice choice = k < holders_[0].total ? Choice{0, holders_[0].at(k)}
                                                        : Choice{1, holders_[1].at(k - holders_[0].total)};
            if (fits(choice))
                return choice;
        }
        return std::nullopt;
    }

    // Any common word that fits, every one as likely as another.
    std::optional<Choice> pickAny()
    {
        const auto lengthLeft = [this](int length) { return lengthFits(0, length); };
        const std::optional<int> length = drawWordLength(unused_, lengthLeft, source_);
        if (!length)
            return std::nullopt;
        const std::span<const std::uint32_t> words = common_.wordsOfLength(*length);
        const int count = static_cast<int>(words.size());
        const int start = source_.draw(count);
        for (int k = 0; k < count; ++k) {
            const Choice choice{0, words[static_cast<std::size_t>((start + k) % count)]};
            if (fits(choice))
                return choice;
        }
        return std::nullopt;
    }

    const WordIndex& common_;
    const std::array<Holders, 2> holders_;
    const std::u32string_view target_;
    const std::optional<DrillCapital> capital_;
    DrawSource& source_;
    LengthCounts unused_{};
    int remaining_ = 0;
    std::array<std::vector<std::uint32_t>, 2> used_;
    std::array<std::array<Fit, MaxWordLength + 1>, 2> fitCache_{};
};

}  // namespace

std::u32string drillTarget(std::u32string_view chosen, Script script)
{
    std::u32string target;
    for (char32_t c : chosen)
        target += lowerLetter(c);
    const auto usable = [script](char32_t c) { return c == U' ' || isLowerLetterOf(c, script); };
    if (target.empty() || target.size() > 2 || !std::all_of(target.begin(), target.end(), usable))
        return {};
    if (std::all_of(target.begin(), target.end(), [](char32_t c) { return c == U' '; }))
        return {};
    return target;
}

int drillCount(std::u32string_view line, std::u32string_view target)
{
    if (target.empty() || line.size() < target.size())
        return 0;
    int count = 0;
    for (std::size_t i = 0; i + target.size() <= line.size(); ++i)
        if (line.compare(i, target.size(), target) == 0)
            ++count;
    return count;
}

std::u32string makeDrillLine(const WordPool& pool, std::u32string_view chosen, DrawSource& source)
{
    const std::u32string letters = drillTarget(chosen, pool.script());
    bool drillable = true;
    const std::optional<DrillCapital> capital = drillCapitalIn(chosen, letters, drillable);
    if (letters.empty() || !drillable || pool.empty())
        return {};
    const std::u32string target = withCapital(letters, capital);
    Holders common = holdersIn(pool.common(), letters, capital);
    Holders rest;
    rest.index = &pool.rest();
    if (common.total < FewHolders && !pool.rest().words().empty())
        rest = holdersIn(pool.rest(), letters, capital);
    if (common.total + rest.total == 0)
        return {};
    DrillBuilder builder(pool.common(), std::move(common), std::move(rest), target, capital, source);
    std::u32string best;
    int bestCount = 0;
    for (int attempt = 0; attempt < LineTries && bestCount < DrillTimes; ++attempt) {
        std::u32string line = builder.build();
        const int count = drillCount(line, target);
        if (count > bestCount) {
            best = std::move(line);
            bestCount = count;
        }
    }
    return best;
}

}  // namespace tastoro::wordlines
