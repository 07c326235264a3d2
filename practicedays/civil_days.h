// Days as numbers: day 0 is 1970-01-01 of the proleptic Gregorian calendar,
// in whatever time zone the caller has already moved the instant to. The
// history keeps finish times as ISO 8601 texts in UTC; the local day of one
// is the day of its instant plus the UTC offset that held at that instant.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tastoro {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    bool operator==(const CivilDate&) const = default;
};

std::int64_t dayNumber(CivilDate date);
CivilDate civilDate(std::int64_t dayNumber);
// 0 for Monday to 6 for Sunday.
int weekdayFromMonday(std::int64_t dayNumber);

// Milliseconds since 1970-01-01T00:00:00Z of "2026-12-16T06:20:00.125Z"
// (the fraction and the Z are optional, a "+03:00" offset is honoured);
// none for anything else.
std::optional<std::int64_t> parseUtcMs(std::string_view iso);

// The local time's offset from UTC at an instant, in seconds (Moscow: +10800).
// Injected, so that a change of time zone or of daylight saving can be tested.
using UtcOffsetAt = std::function<std::int64_t(std::int64_t utcMs)>;

// The local day an instant falls on.
std::int64_t localDay(std::int64_t utcMs, const UtcOffsetAt& offsetAt);

}  // namespace tastoro
