#include "journal_text.h"

#include <charconv>

namespace tastoro {
namespace {

constexpr std::string_view RefusalsStart = " | ";

template <class Number>
void appendNumber(std::string& text, Number value, int base = 10)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
    text.append(digits, end);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a number at the front of `text` and drops it; false when there is
// none, it does not fit, or it is not written as journalText writes it: a
// sign only on a negative number, no leading zeros, lower-case hex digits.
template <class Number>
bool takeNumber(std::string_view& text, Number& value, int base = 10)
{
    const char* const end = text.data() + text.size();
    const auto [next, ec] = std::from_chars(text.data(), end, value, base);
    if (ec != std::errc{})
        return false;
    std::string_view written(text.data(), static_cast<std::size_t>(next - text.data()));
    text.remove_prefix(written.size());
    const bool negative = written.front() == '-';
    if (negative)
        written.remove_prefix(1);
    if ((written.size() > 1 && written.front() == '0') || (negative && written == "0"))
        return false;
    return written.find_first_of("ABCDEF") == std::string_view::npos;
}

bool take(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

bool takeCharacter(std::string_view& text, char32_t& character)
{
    std::uint32_t code = 0;  // unsigned: from_chars reads no sign
    if (!takeNumber(text, code, 16))
        return false;
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    character = static_cast<char32_t>(code);
    return true;
}

std::optional<JournalKey> parseKey(std::string_view word)
{
    JournalKey key;
    if (take(word, 'e'))
        key.source = TimeSource::EventStamp;
    else if (!take(word, 'c'))
        return std::nullopt;
    if (!word.empty() && isDigit(word.front())) {
        std::int64_t hold = 0;
        if (!takeNumber(word, hold) || hold > LongestHoldMs)
            return std::nullopt;
        key.holdMs = hold;
    }
    key.overlapsNext = take(word, '+');
    if (!word.empty())
        return std::nullopt;
    return key;
}

std::optional<JournalRefusal> parseRefusal(std::string_view word, std::size_t lineLength)
{
    JournalRefusal refusal;
    if (word.empty() || !isDigit(word.front()) || !takeNumber(word, refusal.position)
        || static_cast<std::size_t>(refusal.position) >= lineLength)
        return std::nullopt;
    if (!take(word, ':') || !takeCharacter(word, refusal.expected) || !take(word, '>')
        || !takeCharacter(word, refusal.typed) || !take(word, '@') || !takeNumber(word, refusal.atMs) || !word.empty())
        return std::nullopt;
    return refusal;
}

// Calls `read` on each word of a text of words separated by single spaces;
// false at an empty word or when `read` refuses one.
template <class Read>
bool forEachWord(std::string_view text, Read read)
{
    while (true) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        if (word.empty() || !read(word))
            return false;
        if (space == std::string_view::npos)
            return true;
        text.remove_prefix(space + 1);
    }
}

// Where " | " first is: by its bar, which no key's word holds, rather than
// by every space.
std::size_t refusalsStartIn(std::string_view text)
{
    for (std::size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', bar + 1)) {
        if (bar > 0 && bar + 1 < text.size() && text[bar - 1] == ' ' && text[bar + 1] == ' ')
            return bar - 1;
    }
    return std::string_view::npos;
}

// The keys exactly as journalText writes them, read in one pass; false at
// anything else (another form, damage, too many keys), which the word by
// word reading then reads or refuses as it always has.
bool readWrittenKeys(std::string_view text, std::size_t lineLength, std::vector<JournalKey>& keys)
{
    constexpr std::ptrdiff_t MostHoldDigits = 8;  // LongestHoldMs has 8
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (keys.size() == lineLength)
            return false;
        JournalKey key;
        if (*p == 'e')
            key.source = TimeSource::EventStamp;
        else if (*p != 'c')
            return false;
        ++p;
        if (p < end && isDigit(*p)) {
            const char* const digits = p;
            std::int64_t hold = 0;
            for (; p < end && isDigit(*p); ++p) {
                if (p - digits == MostHoldDigits)
                    return false;
                hold = hold * 10 + (*p - '0');
            }
            if ((p - digits > 1 && *digits == '0') || hold > LongestHoldMs)
                return false;
            key.holdMs = hold;
        }
        if (p < end && *p == '+') {
            key.overlapsNext = true;
            ++p;
        }
        keys.push_back(key);
        if (p == end)
            break;
        if (*p != ' ' || p + 1 == end)
            return false;
        ++p;
    }
    return true;
}

}  // namespace

std::string journalText(const KeystrokeJournal& journal)
{
    std::string text;
    text.reserve(journal.keys.size() * 5 + journal.refusals.size() * 16);
    for (const JournalKey& key : journal.keys) {
        if (!text.empty())
            text += ' ';
        text += key.source == TimeSource::EventStamp ? 'e' : 'c';
        if (key.holdMs)
            appendNumber(text, *key.holdMs);
        if (key.overlapsNext)
            text += '+';
    }
    for (std::size_t i = 0; i < journal.refusals.size(); ++i) {
        const JournalRefusal& refusal = journal.refusals[i];
        text += i == 0 ? RefusalsStart : " ";
        appendNumber(text, refusal.position);
        text += ':';
        appendNumber(text, static_cast<std::uint32_t>(refusal.expected), 16);
        text += '>';
        appendNumber(text, static_cast<std::uint32_t>(refusal.typed), 16);
        text += '@';
        appendNumber(text, refusal.atMs);
    }
    return text;
}

std::optional<KeystrokeJournal> parseJournal(std::string_view text, std::size_t lineLength)
{
    std::string_view keysText = text;
    std::string_view refusalsText;
    const std::size_t start = refusalsStartIn(text);
    if (start != std::string_view::npos) {
        keysText = text.substr(0, start);
        refusalsText = text.substr(start + RefusalsStart.size());
        if (refusalsText.empty())
            return std::nullopt;
    }
    // Each key takes at least one letter and a space: a bound on the keys
    // before anything is allocated for them.
    if (lineLength > keysText.size() / 2 + 1)
        return std::nullopt;

    KeystrokeJournal journal;
    journal.keys.reserve(lineLength);
    const auto readKey = [&](std::string_view word) {
        const std::optional<JournalKey> key = parseKey(word);
        if (!key || journal.keys.size() == lineLength)
            return false;
        journal.keys.push_back(*key);
        return true;
    };
    if (!readWrittenKeys(keysText, lineLength, journal.keys)) {
        journal.keys.clear();
        if (!keysText.empty() && !forEachWord(keysText, readKey))
            return std::nullopt;
    }
    if (journal.keys.size() != lineLength)
        return std::nullopt;

    const auto readRefusal = [&](std::string_view word) {
        const std::optional<JournalRefusal> refusal = parseRefusal(word, lineLength);
        if (refusal)
            journal.refusals.push_back(*refusal);
        return refusal.has_value();
    };
    if (!refusalsText.empty() && !forEachWord(refusalsText, readRefusal))
        return std::nullopt;
    return journal;
}

}  // namespace tastoro
