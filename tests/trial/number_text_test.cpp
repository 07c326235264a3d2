// Number texts: every worked example with a point and with a comma, the
// rounding corners, and independence from the C library's locale.
#include "number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace tastoro {
namespace {

enum class Form { Fixed3, Fixed4, General };

struct TextCase {
    long double value;
    Form form;
    std::string text;  // with "." as separator
};

std::string write(const TextCase& c, std::string_view separator)
{
    switch (c.form) {
    case Form::Fixed3:
        return fixedText(c.value, 3, separator);
    case Form::Fixed4:
        return fixedText(c.value, 4, separator);
    case Form::General:
        return generalText(c.value, separator);
    }
    return {};
}

std::string withSeparator(std::string text, const std::string& separator)
{
    if (const auto at = text.find('.'); at != std::string::npos)
        text.replace(at, 1, separator);
    return text;
}

// The values are doubles, as the statistics hand them over, except where a
// quotient is computed in extended precision.
const TextCase Examples[] = {
    {0.25, Form::Fixed3, "0.250"},
    {232.258064516L, Form::Fixed3, "232.258"},
    {1234.5, Form::Fixed3, "1234.500"},
    {0.0625, Form::Fixed3, "0.063"},
    {0.03125, Form::Fixed4, "0.0313"},
    {-0.03125, Form::Fixed4, "-0.0313"},
    {0.99995, Form::Fixed4, "1.0000"},
    {-0.00004, Form::Fixed4, "0.0000"},
    {0.25, Form::General, "0.25"},
    {1, Form::General, "1"},
    {100, Form::General, "100"},
    {0.0, Form::General, "0"},
    {-0.0, Form::General, "0"},
    {-0.0123, Form::General, "-0.0123"},
    {0.0001, Form::General, "0.0001"},
    {0.1 + 0.2, Form::General, "0.3"},
    {2.0L / 3.0L, Form::General, "0.666666666666667"},
    {0.00005, Form::General, "5E-5"},
    {0.000012345, Form::General, "1.2345E-5"},
    {1e15, Form::General, "1E15"},
    // Corners beyond the worked examples.
    {9.9995, Form::Fixed3, "9.999"},  // the double lies below the half
    {9.99951, Form::Fixed3, "10.000"},
    {0.0005, Form::Fixed3, "0.001"},
    {-0.0005, Form::Fixed3, "-0.001"},
    {0.00049, Form::Fixed3, "0.000"},
    {0.0, Form::Fixed3, "0.000"},
    {-0.0, Form::Fixed4, "0.0000"},
    {86399.75, Form::Fixed3, "86399.750"},
    {1e14, Form::General, "100000000000000"},
    {999999999999999.0, Form::General, "999999999999999"},
    {0.9999999999999999, Form::General, "1"},
    {-123456.789, Form::General, "-123456.789"},
    {1.5e20, Form::General, "1.5E20"},
    {-0.00001, Form::General, "-1E-5"},
};

class NumberTextTest : public testing::TestWithParam<std::string> {};

TEST_P(NumberTextTest, WritesEveryExampleWithTheGivenSeparator)
{
    const std::string separator = GetParam();
    for (const TextCase& c : Examples) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(write(c, separator), withSeparator(c.text, separator));
    }
}

TEST_P(NumberTextTest, ReadsTextsBackToTheNearestDouble)
{
    const std::string separator = GetParam();
    EXPECT_EQ(readNumber(withSeparator("0.250", separator), separator), 0.25);
    EXPECT_EQ(readNumber(withSeparator("0.1563", separator), separator), 0.1563);
    EXPECT_EQ(readNumber(withSeparator("-0.0625", separator), separator), -0.0625);
    EXPECT_EQ(readNumber(withSeparator("86399.750", separator), separator), 86399.75);
    EXPECT_EQ(readNumber("12", separator), 12.0);
    EXPECT_EQ(readNumber("", separator), 0.0);
    EXPECT_EQ(readNumber("abc", separator), 0.0);
}

TEST_P(NumberTextTest, RoundsByWayOfTexts)
{
    const std::string separator = GetParam();
    EXPECT_EQ(roundedTo(0.15625L, 4, separator), 0.1563);  // half away from zero
    EXPECT_EQ(roundedTo(-0.15625L, 4, separator), -0.1563);
    EXPECT_EQ(roundedTo(1.2345L, 3, separator), 1.235);
    // Every whole number of milliseconds comes back as the double nearest to
    // it divided by 1000.
    for (long long ms : {0LL, 1LL, 7LL, 250LL, 375LL, 999LL, 1001LL, 86'399'750LL, 4'000'000'001LL})
        EXPECT_EQ(roundedTo(ms / 1000.0L, 3, separator), static_cast<double>(ms) / 1000.0) << ms;
}

INSTANTIATE_TEST_SUITE_P(Separators, NumberTextTest, testing::Values(".", ","),
                         [](const auto& info) { return info.param == "." ? "Point" : "Comma"; });

TEST(NumberText, IntegerText)
{
    EXPECT_EQ(integerText(0), "0");
    EXPECT_EQ(integerText(3), "3");
    EXPECT_EQ(integerText(100000), "100000");
    EXPECT_EQ(integerText(-42), "-42");
}

// A toolkit sets LC_NUMERIC from the environment; after that printf and
// strtod would write and read a comma. The texts must not notice.
TEST(NumberText, IgnoresTheCLibraryLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
        GTEST_SKIP() << "ru_RU.UTF-8 is not generated";
    EXPECT_EQ(fixedText(288.0L, 3, "."), "288.000");
    EXPECT_EQ(generalText(0.3125L, "."), "0.3125");
    EXPECT_EQ(readNumber("0.3125", "."), 0.3125);
    EXPECT_EQ(fixedText(288.0L, 3, ","), "288,000");
    EXPECT_EQ(readNumber("0,3125", ","), 0.3125);
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace tastoro
