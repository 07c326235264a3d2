// The note about another keyboard, on histories of timing steps: it speaks
// only on a clear usual step and a clear, measured change.
#include "step_hint.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tastoro {
namespace {

// The newest steps, then `olderCount` trials of `olderStep`, then `others`.
std::vector<std::int64_t> history(std::vector<std::int64_t> newest, std::size_t olderCount, std::int64_t olderStep,
                                  std::vector<std::int64_t> others = {})
{
    std::vector<std::int64_t> steps = std::move(newest);
    steps.insert(steps.end(), olderCount, olderStep);
    steps.insert(steps.end(), others.begin(), others.end());
    return steps;
}

struct HintCase {
    const char* name;
    std::vector<std::int64_t> steps;
    std::optional<StepChange> expected;
};

class StepHintTest : public testing::TestWithParam<HintCase> {};

TEST_P(StepHintTest, TellsOnlyAClearChange)
{
    EXPECT_EQ(stepChange(GetParam().steps), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, StepHintTest,
    testing::Values(
        HintCase{"three_new_steps_on_a_steady_keyboard", history({16, 16, 16}, 20, 8), StepChange{8, 16}},
        HintCase{"same_step_as_usual", history({8, 8, 8}, 20, 8), std::nullopt},
        HintCase{"two_of_three_changed", history({16, 16, 8}, 20, 8), std::nullopt},
        HintCase{"newest_three_disagree", history({16, 10, 16}, 20, 8), std::nullopt},
        // A short line measures no step on any keyboard.
        HintCase{"newest_measured_no_step", history({1, 1, 1}, 20, 8), std::nullopt},
        // A keyboard with no step that measures one on every line now.
        HintCase{"step_where_there_was_none", history({8, 8, 8}, 20, 1), StepChange{1, 8}},
        HintCase{"too_few_older_trials", history({16, 16, 16}, StepHintUsualTrials - 1, 8), std::nullopt},
        HintCase{"just_enough_older_trials", history({16, 16, 16}, StepHintUsualTrials, 8), StepChange{8, 16}},
        // Two keyboards already mixed in the profile: no usual step to differ from.
        HintCase{"no_clear_usual_step", history({16, 16, 16}, 10, 8, {10, 10, 10, 10, 10, 10, 10, 10}), std::nullopt},
        HintCase{"usual_step_with_a_few_others", history({20, 20, 20}, 14, 8, {1, 1, 16, 16}), StepChange{8, 20}},
        // The typist switched some time ago and typed on: the old step is no longer usual.
        HintCase{"new_keyboard_already_usual", history({16, 16, 16}, 12, 16, {8, 8, 8, 8}), std::nullopt},
        HintCase{"empty", {}, std::nullopt}),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tastoro
