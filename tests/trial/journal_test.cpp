// The keystroke journal of streams of key events as the typing box delivers
// them: every press offers its character (key-down first), every release
// notes the key's release and then asks whether the trial is over.
#include "typing_trial.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tastoro {
namespace {

struct Step {
    enum Kind { Press, Release } kind;
    char32_t character;  // of a press
    std::uint32_t key;   // scan code; 0 for an input-method commit
    ClockMs at;
    std::optional<std::uint32_t> stamp = std::nullopt;
};

Step press(char32_t c, std::uint32_t key, ClockMs at, std::optional<std::uint32_t> stamp = std::nullopt)
{
    return {Step::Press, c, key, at, stamp};
}
Step release(std::uint32_t key, ClockMs at, std::optional<std::uint32_t> stamp = std::nullopt)
{
    return {Step::Release, 0, key, at, stamp};
}

struct JournalCase {
    const char* name;
    std::u32string line;
    std::vector<Step> steps;
    std::vector<JournalKey> keys;
    std::vector<JournalRefusal> refusals;
};

constexpr std::uint32_t A = 38, B = 56, C = 54, X = 53;
constexpr auto Clock = TimeSource::Clock;
constexpr auto Stamp = TimeSource::EventStamp;
constexpr std::nullopt_t None = std::nullopt;

const JournalCase Cases[] = {
    {"heldKeys",
     U"abc",
     {press(U'a', A, 0), release(A, 80), press(U'b', B, 200), release(B, 290), press(U'c', C, 400), release(C, 470)},
     {{Clock, 80, false}, {Clock, 90, false}, {Clock, 70, false}},
     {}},
    {"overlappingKeys",
     U"abc",
     {press(U'a', A, 0), press(U'b', B, 100), release(A, 150), release(B, 180), press(U'c', C, 300), release(C, 350)},
     {{Clock, 150, true}, {Clock, 80, false}, {Clock, 50, false}},
     {}},
    // A held key repeats itself: its repeat is no new keystroke, and no
    // overlap with itself.
    {"autoRepeat",
     U"aab",
     {press(U'a', A, 0), press(U'a', A, 500), release(A, 600), press(U'b', B, 700), release(B, 760)},
     {{Clock, 600, false}, {Clock, None, false}, {Clock, 60, false}},
     {}},
    {"refusedCharacter",
     U"abc",
     {press(U'x', X, 0), release(X, 30), press(U'a', A, 100), release(A, 150), press(U'x', X, 200), release(X, 240),
      press(U'b', B, 300), release(B, 360), press(U'c', C, 400), release(C, 450)},
     {{Clock, 50, false}, {Clock, 60, false}, {Clock, 50, false}},
     {{0, U'a', U'x', 0}, {1, U'b', U'x', 100}}},
    {"inputMethodCommit",
     U"éa",
     {press(U'é', 0, 0), press(U'a', A, 150), release(A, 200)},
     {{Clock, None, false}, {Clock, 50, false}},
     {}},
    // The first key up after the last character ends the trial; a key that
    // comes up later has no hold.
    {"keyReleasedAfterTheTrialEnded",
     U"ab",
     {press(U'a', A, 0), press(U'b', B, 100), release(A, 150), release(B, 200)},
     {{Clock, 150, true}, {Clock, None, false}},
     {}},
    // Stamps time holds and intervals alike when both ends have one.
    {"eventStamps",
     U"ab",
     {press(U'a', A, 0, 1000), press(U'b', B, 30, 1250), release(A, 40, 1100), release(B, 50, 1330)},
     {{Clock, 100, true}, {Stamp, None, false}},
     {}},
};

void PrintTo(const JournalCase& c, std::ostream* os)
{
    *os << c.name;
}

class JournalTest : public testing::TestWithParam<JournalCase> {};

TEST_P(JournalTest, NotesEachKeystroke)
{
    const JournalCase& c = GetParam();
    TypingTrial trial;
    bool ended = false;
    for (const Step& step : c.steps) {
        const KeyTime time{step.at, step.stamp, step.key};
        if (step.kind == Step::Press) {
            keyDown(trial, c.line);
            keyPress(trial, step.character, time);
        } else {
            keyRelease(trial, time);
            ended = keyUp(trial, ".").has_value() || ended;
        }
    }
    ASSERT_TRUE(ended);
    const KeystrokeJournal& j = trial.Journal;
    ASSERT_EQ(j.keys.size(), c.keys.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
        EXPECT_EQ(j.keys[i].source, c.keys[i].source) << "key " << i;
        EXPECT_EQ(j.keys[i].holdMs, c.keys[i].holdMs) << "key " << i;
        EXPECT_EQ(j.keys[i].overlapsNext, c.keys[i].overlapsNext) << "key " << i;
    }
    ASSERT_EQ(j.refusals.size(), c.refusals.size());
    for (std::size_t i = 0; i < c.refusals.size(); ++i) {
        EXPECT_EQ(j.refusals[i].position, c.refusals[i].position) << "refusal " << i;
        EXPECT_EQ(j.refusals[i].expected, c.refusals[i].expected) << "refusal " << i;
        EXPECT_EQ(j.refusals[i].typed, c.refusals[i].typed) << "refusal " << i;
        EXPECT_EQ(j.refusals[i].atMs, c.refusals[i].atMs) << "refusal " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, JournalTest, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A new trial starts with an empty journal, whatever the last one held.
TEST(Journal, StartsAfreshWithEachTrial)
{
    TypingTrial trial;
    for (const char32_t* line : {U"xy", U"abc"}) {
        keyDown(trial, line);
        keyPress(trial, U'q', {0, std::nullopt, X});
        abandon(trial);
    }
    keyDown(trial, U"abc");
    EXPECT_EQ(trial.Journal.keys.size(), 3u);
    EXPECT_TRUE(trial.Journal.refusals.empty());
    EXPECT_TRUE(trial.HeldKeys.empty());
}

}  // namespace
}  // namespace tastoro
