// What is kept of a trial: the engine hands it over when the trial ends, the
// window stamps its finish time, and the history stores and reads it back.
#pragma once

#include "keystroke_journal.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tastoro {

// How the trial ended: with every figure, or with one of the two failure
// messages of the statistics.
enum class TrialEnd : int {
    Figures = 0,
    TotalTimeZero = 1,     // "Floating point division by zero"
    MeanIntervalZero = 2,  // "Invalid floating point operation"
};

// The figures as numbers; NaN where a figure could not be computed.
struct TrialFigures {
    int length = 0;
    double speedCpm = NAN;
    double meanIntervalS = NAN;
    double meanDeviationS = NAN;
    double arrhythmiaPct = NAN;
    TrialEnd end = TrialEnd::Figures;
};

// When it finished, the reference line and every interval in whole
// milliseconds. Its figures are the engine's own.
struct TrialRecord {
    std::int64_t id = 0;      // 0 until stored
    std::string finishedUtc;  // ISO 8601 with milliseconds, e.g. 2026-12-16T06:20:00.125Z
    std::u32string line;
    std::vector<std::int64_t> intervalsMs;
    TrialEnd end = TrialEnd::Figures;
    // Known when the trial has just been typed; otherwise replayed.
    std::optional<TrialFigures> figures;
    // Kept with trials typed since it has been; none for older ones, or
    // when the kept text does not fit the line.
    std::optional<KeystrokeJournal> journal;
    // The keyboard profile it was typed in; the first profile is the one
    // every trial kept before profiles belongs to.
    std::int64_t profileId = 1;
    // The beat's tempo when it was typed to the rhythm coach's beat.
    std::optional<int> beatMs;
    // Where its line came from: empty when unknown or typed by hand, else
    // one of the LineSource names.
    std::string lineSource;
};

// The names kept for where a trial's line came from.
namespace LineSource {
inline constexpr const char* Random = "random";
inline constexpr const char* Weak = "weak";
inline constexpr const char* Drill = "drill";
inline constexpr const char* Own = "own";
}  // namespace LineSource

}  // namespace tastoro
