// The keystroke journal as text: good texts read back to the journal that
// writes them, and each kind of damage reads as nothing.
#include "journal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tastoro {
namespace {

// Checks the text form of a keystroke journal in both directions. A table of good texts goes
// through journalText and parseJournal and has to match exactly each way; a table of bad ones has
// to be refused by parseJournal, which also takes the length of the line the journal belongs to.
// The last test damages one good text byte by byte and holds whatever still parses to the limits
// of a journal. The small key builders keep the tables readable.
JournalKey clock(std::optional<std::int64_t> holdMs = std::nullopt, bool overlaps = false)
{
    return {TimeSource::Clock, holdMs, overlaps};
}

// Written as e, where a key timed by the clock is c. A missing hold and a hold of zero are
// different: the first gives "e", the second "e0".
JournalKey stamp(std::optional<std::int64_t> holdMs = std::nullopt, bool overlaps = false)
{
    return {TimeSource::EventStamp, holdMs, overlaps};
}

// The sizes are asserted first because the loops index both journals by the expected one's length.
// Order counts, for keys and refusals alike.
void expectSameJournal(const KeystrokeJournal& actual, const KeystrokeJournal& expected)
{
    ASSERT_EQ(actual.keys.size(), expected.keys.size());
    for (std::size_t i = 0; i < expected.keys.size(); ++i) {
        EXPECT_EQ(actual.keys[i].source, expected.keys[i].source) << "key " << i;
        EXPECT_EQ(actual.keys[i].holdMs, expected.keys[i].holdMs) << "key " << i;
        EXPECT_EQ(actual.keys[i].overlapsNext, expected.keys[i].overlapsNext) << "key " << i;
    }
    ASSERT_EQ(actual.refusals.size(), expected.refusals.size());
    for (std::size_t i = 0; i < expected.refusals.size(); ++i) {
        EXPECT_EQ(actual.refusals[i].position, expected.refusals[i].position) << "refusal " << i;
        EXPECT_EQ(actual.refusals[i].expected, expected.refusals[i].expected) << "refusal " << i;
        EXPECT_EQ(actual.refusals[i].typed, expected.refusals[i].typed) << "refusal " << i;
        EXPECT_EQ(actual.refusals[i].atMs, expected.refusals[i].atMs) << "refusal " << i;
    }
}

// The line length equals the number of keys, as a journal has one key for each character of its
// line.
struct GoodText {
    const char* name;
    std::string text;
    std::size_t lineLength;
    KeystrokeJournal journal;
};

// GoogleTest finds this by the argument's type and shows the case's name on a failure instead of
// the struct's raw bytes.
void PrintTo(const GoodText& c, std::ostream* os)
{
    *os << c.name;
}

// A key is its source letter, then the hold in milliseconds if known, then + if it overlaps the
// next. Refusals follow a bar as position:expected>typed@time, positions counted from 0 and
// characters in hexadecimal: 2:63>441@1520 says that at position 2 a c was due, U+0441 was typed,
// at 1520 ms. Times may be negative.
const GoodText GoodTexts[] = {
    {"emptyLine", "", 0, {}},
    {"oneKey", "c", 1, {{clock()}, {}}},
    {"keysOnly", "c90 e85+ e", 3, {{clock(90), stamp(85, true), stamp()}, {}}},
    {"overlapWithoutHold", "c+ e0", 2, {{clock(std::nullopt, true), stamp(0)}, {}}},
    {"longestHold", "c86400000 e", 2, {{clock(86'400'000), stamp()}, {}}},
    // A slip before the first accepted character, and Cyrillic typed in
    // place of a Latin letter.
    {"refusals",
     "c90 e85 e | 0:61>71@-340 2:63>441@1520 2:63>10ffff@1600",
     3,
     {{clock(90), stamp(85), stamp()}, {{0, U'a', U'q', -340}, {2, U'c', U'с', 1520}, {2, U'c', U'\U0010FFFF', 1600}}}},
    {"extremeTimes",
     "c e | 1:20>0@-9223372036854775808 1:20>7f@9223372036854775807",
     2,
     {{clock(), stamp()}, {{1, U' ', 0, INT64_MIN}, {1, U' ', 0x7F, INT64_MAX}}}},
};

class GoodJournalText : public testing::TestWithParam<GoodText> {};

// Writing and reading are checked apart, so an error that both share, and that a mere round trip
// would hide, still shows against the table.
TEST_P(GoodJournalText, ReadsBackExactly)
{
    const GoodText& c = GetParam();
    EXPECT_EQ(journalText(c.journal), c.text);
    const std::optional<KeystrokeJournal> parsed = parseJournal(c.text, c.lineLength);
    ASSERT_TRUE(parsed.has_value());
    expectSameJournal(*parsed, c.journal);
}

// The names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Texts, GoodJournalText, testing::ValuesIn(GoodTexts),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadText {
    const char* name;
    std::string text;
    std::size_t lineLength;
};

void PrintTo(const BadText& c, std::ostream* os)
{
    *os << c.name;
}

// Apart from the cases about the count itself, the length matches the keys, so that only the
// damage named can cause the refusal. Several values sit just past a limit: a hold of 86400001, or
// a position of 4294967296, which cut to 32 bits would be a valid 0. The largest size_t as length
// turns to 0 when one is added. The NUL case needs its explicit length, or the text would be the
// good "c e".
const BadText BadTexts[] = {
    {"tooFewKeys", "c e", 3},
    {"tooManyKeys", "c e c", 2},
    {"noKeysForALine", "", 1},
    {"keysForNoLine", "c", 0},
    {"hugeLineLength", "c e", static_cast<std::size_t>(-1)},
    {"doubleSpace", "c  e", 2},
    {"leadingSpace", " c e", 2},
    {"trailingSpace", "c e ", 2},
    {"unknownSource", "c x", 2},
    {"upperCaseSource", "C e", 2},
    {"negativeHold", "c-5 e", 2},
    {"signedHold", "c+5 e", 2},
    {"holdOverADay", "c86400001 e", 2},
    {"holdOverflows", "c99999999999999999999 e", 2},
    {"letterInHold", "c12a e", 2},
    {"twoOverlapMarks", "c++ e", 2},
    {"notAscii", "c \xff", 2},
    {"nulCharacter", std::string("c\0", 2) + " e", 2},
    {"noRefusalsAfterBar", "c e | ", 2},
    {"barWithoutSpace", "c e |", 2},
    {"twoBars", "c e | | 0:61>62@0", 2},
    {"barInAKey", "c e|x | 0:61>62@0", 2},
    {"twoZeroHold", "c00 e", 2},
    {"holdOfNineDigits", "c012345678 e", 2},
    {"refusalAfterLine", "c e | 2:61>62@0", 2},
    {"negativePosition", "c e | -1:61>62@0", 2},
    {"positionOverflows", "c e | 4294967296:61>62@0", 2},
    {"surrogate", "c e | 0:d800>62@0", 2},
    {"pastUnicode", "c e | 0:61>110000@0", 2},
    {"codePointOverflows", "c e | 0:61>100000000@0", 2},
    {"negativeCodePoint", "c e | 0:-61>62@0", 2},
    {"noTime", "c e | 0:61>62", 2},
    {"emptyTime", "c e | 0:61>62@", 2},
    {"noExpected", "c e | 0:>62@5", 2},
    {"noTyped", "c e | 0:61>@5", 2},
    {"timeOverflows", "c e | 0:61>62@9223372036854775808", 2},
    {"garbageAfterRefusal", "c e | 0:61>62@5x", 2},
    {"refusalSpaceAtEnd", "c e | 0:61>62@5 ", 2},
    {"refusalsDoubleSpace", "c e | 0:61>62@5  1:61>62@6", 2},
    {"keyAmongRefusals", "c e | 0:61>62@5 c", 2},
    {"intervalsNotAJournal", "120 85 93", 4},
    // Only the form that is written is read.
    {"leadingZeroHold", "c090 e", 2},
    {"leadingZeroPosition", "c e | 01:61>62@5", 2},
    {"leadingZeroCodePoint", "c e | 0:061>62@5", 2},
    {"upperCaseHex", "c e | 0:6A>62@5", 2},
    {"minusZero", "c e | 0:61>62@-0", 2},
    {"leadingZeroTime", "c e | 0:61>62@-05", 2},
};

class BadJournalText : public testing::TestWithParam<BadText> {};

TEST_P(BadJournalText, ReadsAsNothing)
{
    const BadText& c = GetParam();
    EXPECT_FALSE(parseJournal(c.text, c.lineLength).has_value());
}

INSTANTIATE_TEST_SUITE_P(Texts, BadJournalText, testing::ValuesIn(BadTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Every text one byte away from a good one (replaced, inserted or dropped)
// either reads as nothing or as a journal that fits the line.
TEST(JournalText, DamageNeverGivesAJournalThatDoesNotFit)
{
    const std::string good = "c90 e85+ e | 0:61>71@-340 2:63>441@1520";
    const std::size_t lineLength = 3;
    // The form's own separators and signs, digits, hexadecimal letters in both cases and a byte
    // outside ASCII. NUL is appended separately, as it would end the literal.
    std::string bytes = " |:>@+-09afAFce\xff";
    bytes += '\0';
    std::vector<std::string> damaged;
    // The index runs one past the last byte so that bytes are also inserted at the end; replacing
    // and dropping need an existing byte and are skipped there.
    for (std::size_t i = 0; i <= good.size(); ++i) {
        for (char b : bytes) {
            if (i < good.size())
                damaged.push_back(good.substr(0, i) + b + good.substr(i + 1));
            damaged.push_back(good.substr(0, i) + b + good.substr(i));
        }
        if (i < good.size())
            damaged.push_back(good.substr(0, i) + good.substr(i + 1));
    }
    for (const std::string& text : damaged) {
        const std::optional<KeystrokeJournal> journal = parseJournal(text, lineLength);
        // Being refused is not required: c90 turned into e90, or into c0 by losing its 9, is still
        // a good journal.
        if (!journal)
            continue;
        ASSERT_EQ(journal->keys.size(), lineLength) << text;
        for (const JournalKey& key : journal->keys)
            EXPECT_TRUE(!key.holdMs || (*key.holdMs >= 0 && *key.holdMs <= LongestHoldMs)) << text;
        // A position has to lie within the three characters, and the typed character has to be a
        // Unicode code point outside the surrogates D800 to DFFF.
        for (const JournalRefusal& refusal : journal->refusals) {
            EXPECT_TRUE(refusal.position >= 0 && static_cast<std::size_t>(refusal.position) < lineLength) << text;
            EXPECT_TRUE(refusal.typed <= 0x10FFFF && (refusal.typed < 0xD800 || refusal.typed > 0xDFFF)) << text;
        }
        // What it reads as, it writes back as it read.
        EXPECT_EQ(journalText(*journal), text) << text;
    }
}

}  // namespace
}  // namespace tastoro
