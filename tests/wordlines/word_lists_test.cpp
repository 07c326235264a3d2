// What the dictionary reader and the text splitter keep, line by line.
#include "test_support.h"
#include "word_lists.h"

#include <gtest/gtest.h>

namespace tastoro::wordlines {
namespace {

using testing_support::utf8;
using Words = std::vector<std::u32string>;

// The name becomes the suffix of the generated test's name, so it must be unique within the suite
// and use only letters, digits and underscores.
struct ListCase {
    const char* name;
    std::string_view text;
    Script script;
    Words expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListCase; failures then show the case's name.
void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.name;
}

class DictionaryReader : public ::testing::TestWithParam<ListCase> {};

TEST_P(DictionaryReader, KeepsLowercaseStemsOfTheScript)
{
    const ListCase& c = GetParam();
    const Words words = readDictionaryWords(c.text, c.script);
    EXPECT_EQ(words, c.expected) << utf8(words);
}

// Москва/J is passed over, yet the later москва counts and stands where it was found, after роза.
// In escaped_slash the entry goes as a whole instead of being cut to а. The BOM is a literal of
// its own because a hex escape takes in the hex digits that follow it, so the 2 would join it. The
// bad lines hold a cut-off sequence and an overlong form; reading goes on after each.
INSTANTIATE_TEST_SUITE_P(
    Dic, DictionaryReader,
    ::testing::Values(ListCase{"flags_and_fields",
                               "4\nкот/ABC\nдом\tst:дом po:noun\nлес/K ts:x\nёж/L\n",
                               Script::Cyrillic,
                               {U"кот", U"дом", U"лес", U"ёж"}},
                      ListCase{"names_and_abbreviations",
                               "5\nМосква/J\nЧПУ\nроза/I\nРоза/I\nмосква\n",
                               Script::Cyrillic,
                               {U"роза", U"москва"}},
                      ListCase{"not_only_letters", "5\nкое-что\nт.е.\nв2\nпар'н\nдень\n", Script::Cyrillic, {U"день"}},
                      ListCase{"other_alphabets", "4\ncat/S\nкот\nїжак\nмore\n", Script::Cyrillic, {U"кот"}},
                      ListCase{"latin", "6\ncat/SM\nBaha'i/M\ncafé\n1st/p\niPhone\nNASA\n", Script::Latin, {U"cat"}},
                      ListCase{"repeats", "3\nкот/A\nкот/B\nкот\n", Script::Cyrillic, {U"кот"}},
                      ListCase{"crlf_bom_blank_lines",
                               "\xEF\xBB\xBF"
                               "2\r\nкот/A\r\n\r\nдом\r\n",
                               Script::Cyrillic,
                               {U"кот", U"дом"}},
                      ListCase{"no_count_line", "кот\nдом", Script::Cyrillic, {U"кот", U"дом"}},
                      ListCase{"escaped_slash", "2\nа\\/б/X\nкот\n", Script::Cyrillic, {U"кот"}},
                      ListCase{"bad_utf8_line", "3\n\xD0\xBA\xD0\nкот\n\xC0\xB0\n", Script::Cyrillic, {U"кот"}},
                      ListCase{"a_count_is_no_word", "3\n12\nкот\n", Script::Cyrillic, {U"кот"}},
                      ListCase{"empty", "", Script::Cyrillic, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    std::u32string_view text;
    Script script;
    // In lower case and in order of first appearance, each word once.
    Words expected;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextSplitter : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextSplitter, KeepsLoweredWordsOfTheScript)
{
    const TextCase& c = GetParam();
    const Words words = textWords(c.text, c.script);
    EXPECT_EQ(words, c.expected) << utf8(words);
}

// Marks at the edge of a word are trimmed, while an inner mark or an attached digit drops it: "г."
// gives г, but "т.е." and "5кг" give nothing. A lone capital is lowered, as Я to я, whereas ЧПУ
// and iPhone, with capitals past the first letter, are left out. The no-break space and U+2028
// part words as a tab does.
INSTANTIATE_TEST_SUITE_P(
    Text, TextSplitter,
    ::testing::Values(
        TextCase{"capital_lowered_once", U"Море, море!\nМОРЕ", Script::Cyrillic, {U"море"}},
        TextCase{"quotes_and_dashes", U"«Ёлка» — сказал он…", Script::Cyrillic, {U"ёлка", U"сказал", U"он"}},
        TextCase{"abbreviation_and_mixed", U"ЧПУ и ПК; iPhone, Я", Script::Cyrillic, {U"и", U"я"}},
        TextCase{"inner_marks_drop_word", U"что-то т.е. 2024 г. 5кг кот", Script::Cyrillic, {U"г", U"кот"}},
        TextCase{"other_script_left_out", U"Hello, мир! iPhone and Mac", Script::Latin, {U"hello", U"and", U"mac"}},
        TextCase{"odd_spaces", U"дом\u00A0лес\tкот\u2028сад", Script::Cyrillic, {U"дом", U"лес", U"кот", U"сад"}},
        TextCase{"no_words", U" ... — 123 ", Script::Cyrillic, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tastoro::wordlines
