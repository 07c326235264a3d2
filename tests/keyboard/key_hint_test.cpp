/*
 * Checks how a wrong character becomes a hint, in two stages. hintFor judges a single pair of
 * expected and typed characters and answers Layout, CapsLock or None; RefusalStreak takes such
 * pairs one after another and gives the hint only from the second refusal in a row that points the
 * same way. The first stage is run over the letter keys by index and over a table of single pairs,
 * the second over short scripts of refusals and accepted characters, each replayed on a fresh
 * streak.
 */
#include "key_hint.h"
#include "refusal_streak.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace tastoro;

namespace {

// The letter keys row by row as the Russian and the US layout label them.
const std::u32string russianLower = U"ёйцукенгшщзхъфывапролджэячсмитьбю";
// An index names the same physical key in all four strings: 1 is й, q, Й and Q. A character added,
// dropped or moved in one string alone would shift the pairs after it.
const std::u32string usLower = U"`qwertyuiop[]asdfghjkl;'zxcvbnm,.";
const std::u32string russianUpper = U"ЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ";
const std::u32string usUpper = U"~QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>";

class LetterKey : public testing::TestWithParam<int> {};

TEST_P(LetterKey, IsTheLayoutInBothDirectionsAndBothCases)
{
    const auto i = static_cast<std::size_t>(GetParam());
    EXPECT_EQ(hintFor(russianLower[i], usLower[i]), KeyHint::Layout);
    EXPECT_EQ(hintFor(usLower[i], russianLower[i]), KeyHint::Layout);
    EXPECT_EQ(hintFor(russianUpper[i], usUpper[i]), KeyHint::Layout);
    EXPECT_EQ(hintFor(usUpper[i], russianUpper[i]), KeyHint::Layout);
    // Wrong layout with Caps Lock on as well.
    EXPECT_EQ(hintFor(russianLower[i], usUpper[i]), KeyHint::Layout);
    // The neighbouring key is a plain slip.
    const std::size_t next = (i + 1) % usLower.size();
    // The modulo wraps the last key round to the first, so ю (32) is paired with the backtick (0).
    EXPECT_EQ(hintFor(russianLower[i], usLower[next]), KeyHint::None);
    EXPECT_EQ(hintFor(usLower[i], russianLower[next]), KeyHint::None);
}

// The end of the range is excluded, so the indices run from 0 to 32.
INSTANTIATE_TEST_SUITE_P(AllThirtyThree, LetterKey, testing::Range(0, 33));

TEST(LetterKeys, CoverTheWholeRussianAlphabet)
{
    EXPECT_EQ(russianLower.size(), 33u);
    // The range а to я holds 32 letters, because ё has a code point outside it. With 33 places in
    // the string and those 32 found, one place is left for ё.
    for (char32_t c = U'а'; c <= U'я'; ++c)
        EXPECT_NE(russianLower.find(c), std::u32string::npos) << static_cast<unsigned>(c);
}

struct HintCase {
    const char* name;
    char32_t expected;
    char32_t typed;
    KeyHint hint;
};

// GoogleTest finds this overload through the namespace of the type, so it must stay beside it;
// failures then show the case's name.
void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << c.name;
}

class Hint : public testing::TestWithParam<HintCase> {};

TEST_P(Hint, Follows)
{
    EXPECT_EQ(hintFor(GetParam().expected, GetParam().typed), GetParam().hint);
}

// One expected character can have two layout twins, depending on which layout was meant. A
// question mark is hinted both for a comma (US meant, Russian active) and for an ampersand
// (Russian meant, US active).
const HintCase hintCases[] = {
    // Keys whose punctuation differs between the layouts.
    {"RussianPeriodOnUsSlash", U'.', U'/', KeyHint::Layout},
    {"UsSlashOnRussianPeriod", U'/', U'.', KeyHint::Layout},
    {"RussianCommaOnUsQuestionMark", U',', U'?', KeyHint::Layout},
    {"UsQuestionMarkOnRussianComma", U'?', U',', KeyHint::Layout},
    {"RussianQuoteOnUsAt", U'"', U'@', KeyHint::Layout},
    {"UsAtOnRussianQuote", U'@', U'"', KeyHint::Layout},
    {"RussianNumeroOnUsHash", U'№', U'#', KeyHint::Layout},
    {"RussianSemicolonOnUsDollar", U';', U'$', KeyHint::Layout},
    {"UsDollarOnRussianSemicolon", U'$', U';', KeyHint::Layout},
    {"RussianColonOnUsCaret", U':', U'^', KeyHint::Layout},
    {"RussianQuestionMarkOnUsAmpersand", U'?', U'&', KeyHint::Layout},
    {"RussianSlashOnUsBar", U'/', U'|', KeyHint::Layout},
    // Punctuation in a Russian line typed on its letter key in US.
    {"UsCommaOnRussianBe", U',', U'б', KeyHint::Layout},
    {"UsSemicolonOnRussianZhe", U';', U'ж', KeyHint::Layout},
    // Keys that type the same on both layouts leave nothing to hint.
    {"SameDigit", U'1', U'2', KeyHint::None},
    {"SameShiftedDigit", U'%', U'*', KeyHint::None},
    {"HashOnRussianShiftFour", U'#', U'4', KeyHint::None},
    {"PeriodAndComma", U'.', U',', KeyHint::None},
    {"SpaceForALetter", U'а', U' ', KeyHint::None},
    {"LetterForASpace", U' ', U'f', KeyHint::None},
    // Caps Lock.
    {"CapitalRussianLetter", U'а', U'А', KeyHint::CapsLock},
    {"SmallRussianLetter", U'Я', U'я', KeyHint::CapsLock},
    {"CapitalYo", U'ё', U'Ё', KeyHint::CapsLock},
    {"CapitalLatinLetter", U'q', U'Q', KeyHint::CapsLock},
    {"SmallLatinLetter", U'Z', U'z', KeyHint::CapsLock},
    {"OtherCapitalLetter", U'а', U'Б', KeyHint::None},
    {"DigitWithShift", U'1', U'!', KeyHint::None},
    {"LetterOutsideBothLayouts", U'ß', U'ẞ', KeyHint::None},
    {"Emoji", U'\U0001F600', U'a', KeyHint::None},
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, Hint, testing::ValuesIn(hintCases),
                         [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// A step: a refusal of `typed` while `expected` was due, or (typed == 0) a
// character the box took; and the hint to show after it.
struct Step {
    char32_t expected;
    char32_t typed;
    KeyHint shown;
};

struct StreakCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const StreakCase& c, std::ostream* os)
{
    *os << c.name;
}

class Streak : public testing::TestWithParam<StreakCase> {};

TEST_P(Streak, ShowsAfterTwoInARow)
{
    RefusalStreak streak;
    int i = 0;
    for (const Step& step : GetParam().steps) {
        // An accepted character ends the streak and shows nothing to compare, so the step's third
        // field is ignored here. It does not advance the counter either: the "step" in a failure
        // message counts refusals only.
        if (step.typed == 0) {
            streak.reset();
            continue;
        }
        EXPECT_EQ(streak.refused(step.expected, step.typed), step.shown) << "step " << i;
        ++i;
    }
}

constexpr KeyHint none = KeyHint::None;
constexpr KeyHint layout = KeyHint::Layout;
constexpr KeyHint caps = KeyHint::CapsLock;

// Two refusals must agree in kind to be hinted. In CapitalThenTwin the capital starts a Caps Lock
// streak, the first twin starts a layout streak instead, and only the second twin shows Layout.
const StreakCase streakCases[] = {
    {"OneTwinIsASlip", {{U'й', U'q', none}}},
    {"TwoTwins", {{U'й', U'q', none}, {U'й', U'q', layout}}},
    {"EndsAtAnotherWrongKey", {{U'f', U'а', none}, {U'f', U'а', layout}, {U'f', U'п', none}, {U'f', U'а', none}}},
    {"ThreeTwins", {{U'ы', U's', none}, {U'ы', U's', layout}, {U'ы', U's', layout}}},
    {"TwoCapitals", {{U'а', U'А', none}, {U'а', U'А', caps}}},
    {"AcceptedCharacterBetween", {{U'й', U'q', none}, {0, 0, none}, {U'ц', U'w', none}, {U'ц', U'w', layout}}},
    {"OtherWrongKeyBetween", {{U'й', U'q', none}, {U'й', U'x', none}, {U'й', U'q', none}, {U'й', U'q', layout}}},
    {"CapitalThenTwin", {{U'а', U'А', none}, {U'а', U'f', none}, {U'а', U'f', layout}}},
    {"TwinThenCapital", {{U'а', U'f', none}, {U'а', U'А', none}, {U'а', U'А', caps}}},
};

INSTANTIATE_TEST_SUITE_P(Refusals, Streak, testing::ValuesIn(streakCases),
                         [](const testing::TestParamInfo<StreakCase>& info) { return std::string(info.param.name); });

}  // namespace
