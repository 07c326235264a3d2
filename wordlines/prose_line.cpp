#include "prose_line.h"

#include "word_line.h"

#include <algorithm>
#include <optional>

namespace tastoro::wordlines {

namespace {

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool isSign(char32_t c)
{
    return c == U',' || c == U'.';
}

char32_t upperLetter(char32_t c)
{
    if ((c >= U'a' && c <= U'z') || (c >= U'а' && c <= U'я'))
        return c - 0x20;
    return c == U'ё' ? U'Ё' : c;
}

bool isCapital(char32_t c)
{
    return lowerLetter(c) != c;
}

std::vector<std::u32string> words(const std::u32string& line)
{
    std::vector<std::u32string> out;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(U' ', start), line.size());
        out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// A slot of the line a weak pair wants a certain word in.
enum class Slot { Start, BeforeComma, BeforeStop };

struct Want {
    Slot slot;
    std::u32string letters;  // the word starts (Start) or ends with them
};

std::vector<Want> wantsOf(const std::vector<std::u32string>& weakPairs)
{
    std::vector<Want> wants;
    for (const std::u32string& pair : weakPairs) {
        if (pair.size() != 2)
            continue;
        if (isCapital(pair[0]) && !isSign(pair[1]) && !isDigit(pair[1]) && pair[1] != U' ')
            wants.push_back({Slot::Start, {lowerLetter(pair[0]), lowerLetter(pair[1])}});
        else if (isCapital(pair[0]) || (pair[0] == U' ' && isCapital(pair[1])))
            wants.push_back({Slot::Start, {lowerLetter(pair[0] == U' ' ? pair[1] : pair[0])}});
        else if (pair[1] == U',' && pair[0] != U' ')
            wants.push_back({Slot::BeforeComma, {lowerLetter(pair[0])}});
        else if (pair[1] == U'.' && pair[0] != U' ')
            wants.push_back({Slot::BeforeStop, {lowerLetter(pair[0])}});
    }
    return wants;
}

// The number for the weakest pair with a digit: the pair itself when both
// are digits, otherwise its digit beside another one.
std::optional<std::u32string> numberFor(const std::vector<std::u32string>& weakPairs, DrawSource& source)
{
    for (const std::u32string& pair : weakPairs) {
        if (pair.size() != 2 || !(isDigit(pair[0]) || isDigit(pair[1])))
            continue;
        if (isDigit(pair[0]) && isDigit(pair[1]))
            return pair;
        const auto other = static_cast<char32_t>(U'1' + source.draw(9));
        if (isDigit(pair[1]) && pair[0] == U' ')
            return std::u32string{pair[1], other};
        if (isDigit(pair[0]) && (pair[1] == U' ' || isSign(pair[1])))
            return std::u32string{other, pair[0]};
        // A digit against a letter: no word of prose holds that.
    }
    return std::nullopt;
}

class ProseBuilder {
public:
    ProseBuilder(std::vector<std::u32string> tokens, std::optional<std::size_t> number, DrawSource& source)
        : tokens_(std::move(tokens)), number_(number), source_(source)
    {
        const std::size_t n = tokens_.size();
        // Two sentences of at least three words each, or one.
        if (n >= 6) {
            const std::size_t middle = n / 2 + (n >= 7 ? static_cast<std::size_t>(source_.draw(2)) : 0);
            // A sentence opens with a word, the number coming just before.
            if (number_ && *number_ == middle) {
                std::swap(tokens_[middle], tokens_[middle - 1]);
                number_ = middle - 1;
            }
            starts_ = {0, middle};
            stops_ = {middle - 1, n - 1};
            commas_ = {commaIn(0, middle), commaIn(middle, n)};
        } else if (n > 0) {
            starts_ = {0};
            stops_ = {n - 1};
            if (n >= 3)
                commas_ = {commaIn(0, n)};
        }
        placed_.assign(n, false);
        if (number_)
            placed_[*number_] = true;  // the number stays where it was put
    }

    // Moves a word that fits `want` into a free slot of its kind; false when
    // no such word or slot is left.
    bool place(const Want& want)
    {
        const std::vector<std::size_t>& slots = want.slot == Slot::Start         ? starts_
                                                : want.slot == Slot::BeforeComma ? commas_
                                                                                 : stops_;
        for (std::size_t slot : slots) {
            if (placed_[slot])
                continue;
            for (std::size_t i = 0; i < tokens_.size(); ++i) {
                if (placed_[i] || !fits(tokens_[i], want))
                    continue;
                std::swap(tokens_[i], tokens_[slot]);
                placed_[slot] = true;
                return true;
            }
            return false;
        }
        return false;
    }

    std::u32string text() const
    {
        std::u32string line;
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            std::u32string token = tokens_[i];
            if (contains(starts_, i))
                token[0] = upperLetter(token[0]);
            line += token;
            if (contains(stops_, i))
                line += U'.';
            else if (contains(commas_, i))
                line += U',';
            if (i + 1 < tokens_.size())
                line += U' ';
        }
        return line;
    }

private:
    static bool contains(const std::vector<std::size_t>& slots, std::size_t i)
    {
        return std::find(slots.begin(), slots.end(), i) != slots.end();
    }

    static bool fits(const std::u32string& word, const Want& want)
    {
        if (word.size() < want.letters.size())
            return false;
        return want.slot == Slot::Start
                   ? word.compare(0, want.letters.size(), want.letters) == 0
                   : word.compare(word.size() - want.letters.size(), want.letters.size(), want.letters) == 0;
    }

    // A comma after a word of the sentence [begin, end), at least three
    // words long, other than its first and its last.
    std::size_t commaIn(std::size_t begin, std::size_t end)
    {
        const auto span = static_cast<int>(end - begin) - 2;
        return begin + 1 + static_cast<std::size_t>(source_.draw(span));
    }

    std::vector<std::u32string> tokens_;
    std::optional<std::size_t> number_;
    DrawSource& source_;
    std::vector<std::size_t> starts_, stops_, commas_;
    std::vector<bool> placed_;
};

}  // namespace

std::vector<std::u32string> wordPairsOf(const std::vector<std::u32string>& weakPairs)
{
    std::vector<std::u32string> out;
    for (const std::u32string& pair : weakPairs) {
        if (pair.size() != 2 || isDigit(pair[0]) || isDigit(pair[1]))
            continue;
        std::u32string lowered;
        for (char32_t c : pair)
            lowered += isSign(c) ? U' ' : lowerLetter(c);
        if (lowered == U"  ")
            continue;
        if (isCapital(pair[0]) && lowered[1] != U' ')
            out.push_back({U' ', lowered[0]});  // the word starts with the capital
        out.push_back(lowered);
    }
    return out;
}

std::u32string makeProseLine(const WordPool& pool, const std::vector<std::u32string>& weakPairs, DrawSource& source)
{
    std::vector<std::u32string> weakest = weakPairs;
    // Weak spots beyond the ten the line leans on do not place anything.
    if (weakest.size() > static_cast<std::size_t>(MaxWeakPairs))
        weakest.resize(MaxWeakPairs);
    const std::optional<std::u32string> number = numberFor(weakest, source);
    const int room = ProseCommas + ProseStops + (number ? static_cast<int>(number->size()) + 1 : 0);
    std::vector<std::u32string> tokens
        = words(makeWordLine(pool, wordPairsOf(weakest), source, PracticeLineLength - room));
    std::optional<std::size_t> numberAt;
    if (number && tokens.size() >= 2) {
        // Inside a sentence, never opening the line.
        numberAt = 1 + static_cast<std::size_t>(source.draw(static_cast<int>(tokens.size()) - 1));
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(*numberAt), *number);
    }
    ProseBuilder builder(std::move(tokens), numberAt, source);
    for (const Want& want : wantsOf(weakest))
        builder.place(want);
    return builder.text();
}

}  // namespace tastoro::wordlines
