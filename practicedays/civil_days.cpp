/*
 * Converts between calendar dates, day counts from 1970-01-01 and UTC milliseconds, in integer
 * arithmetic throughout. parseUtcMs walks a timestamp from left to right: digitsAt and expect
 * share one cursor, which moves only when they succeed, and dayNumber turns the checked date into
 * days. localDay goes from an instant to a day number, the form that civilDate and
 * weekdayFromMonday take.
 */
#include "civil_days.h"

namespace tastoro {

namespace {

constexpr std::int64_t MsPerDay = 86'400'000;

// Plain division truncates toward zero, so an inexact quotient of operands with unlike signs is
// lowered by 1: floorDiv(-1, 400) is -1, not 0. Dates before the epoch rely on this.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Reads exactly `digits` decimal digits at `at`, moving past them.
std::optional<int> digitsAt(std::string_view text, std::size_t& at, std::size_t digits)
{
    if (at + digits > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += digits;
    return value;
}

bool expect(std::string_view text, std::size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

int daysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

}  // namespace

// After Howard Hinnant's days_from_civil: years counted from March, so the
// leap day is the last day of its year.
std::int64_t dayNumber(CivilDate date)
{
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m:
    // for 1 May, m is 2 and the result 61, or 31 + 30.
    const std::int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

CivilDate civilDate(std::int64_t dayNumber)
{
    const std::int64_t z = dayNumber + 719'468;
    const std::int64_t era = floorDiv(z, 146'097);
    const std::int64_t dayOfEra = z - era * 146'097;
    // Leap days are taken out before dividing by 365. Day 1460, the leap day closing the fourth
    // year, becomes 1459 and stays in year 3.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int weekdayFromMonday(std::int64_t dayNumber)
{
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((dayNumber + 3) % 7 + 7) % 7);
}

std::optional<std::int64_t> parseUtcMs(std::string_view iso)
{
    std::size_t at = 0;
    const auto year = digitsAt(iso, at, 4);
    if (!year || !expect(iso, at, '-'))
        return std::nullopt;
    const auto month = digitsAt(iso, at, 2);
    if (!month || !expect(iso, at, '-'))
        return std::nullopt;
    const auto day = digitsAt(iso, at, 2);
    if (!day || !expect(iso, at, 'T'))
        return std::nullopt;
    const auto hour = digitsAt(iso, at, 2);
    if (!hour || !expect(iso, at, ':'))
        return std::nullopt;
    const auto minute = digitsAt(iso, at, 2);
    if (!minute || !expect(iso, at, ':'))
        return std::nullopt;
    const auto second = digitsAt(iso, at, 2);
    if (!second)
        return std::nullopt;
    // The month is tested before daysInMonth uses it as a table index. Second 60 is accepted and
    // counts as the start of the next minute.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 || *minute > 59
        || *second > 60)
        return std::nullopt;
    std::int64_t ms = 0;
    if (at < iso.size() && iso[at] == '.') {
        ++at;
        std::int64_t scale = 100;
        const std::size_t first = at;
        while (at < iso.size() && iso[at] >= '0' && iso[at] <= '9') {
            // The first digit is worth 100 ms and the scale reaches 0 after the third, so ".5"
            // adds 500 and ".1239" adds 123.
            ms += (iso[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == first)
            return std::nullopt;
    }
    // Stays 0 after a "Z" and also when the text ends here, so a time without a zone is read as
    // UTC.
    std::int64_t offsetS = 0;
    if (at < iso.size() && (iso[at] == '+' || iso[at] == '-')) {
        const int sign = iso[at] == '-' ? -1 : 1;
        ++at;
        const auto offsetHours = digitsAt(iso, at, 2);
        if (!offsetHours || !expect(iso, at, ':'))
            return std::nullopt;
        const auto offsetMinutes = digitsAt(iso, at, 2);
        if (!offsetMinutes)
            return std::nullopt;
        offsetS = sign * (*offsetHours * 3600 + *offsetMinutes * 60);
    } else if (at < iso.size() && !expect(iso, at, 'Z')) {
        return std::nullopt;
    }
    if (at != iso.size())
        return std::nullopt;
    const std::int64_t seconds
        = dayNumber({*year, *month, *day}) * 86'400 + *hour * 3600 + *minute * 60 + *second - offsetS;
    return seconds * 1000 + ms;
}

// The offset is in seconds: 22:00 UTC on day 0 with an offset of 10800 is 90,000,000 ms, hence day
// 1.
std::int64_t localDay(std::int64_t utcMs, const UtcOffsetAt& offsetAt)
{
    return floorDiv(utcMs + offsetAt(utcMs) * 1000, MsPerDay);
}

}  // namespace tastoro
