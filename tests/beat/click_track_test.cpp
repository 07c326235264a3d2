// The click track's onsets read back from the samples it writes: each click
// starts at its peak after silence, so an onset is the first non-zero frame
// after a millisecond of silent ones (a click's tone may round to zero where
// it crosses it).
#include "click_track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using tastoro::beat::ClickTrack;

namespace {

// Writes `frames` frames in blocks cycling through `blocks`, returning the
// first channel; checks on the way that every channel holds the same sample.
std::vector<std::int16_t> render(ClickTrack& track, std::int64_t frames, const std::vector<int>& blocks)
{
    std::vector<std::int16_t> mono;
    std::vector<std::int16_t> block;
    for (std::size_t b = 0; static_cast<std::int64_t>(mono.size()) < frames; ++b) {
        // The last block is cut short so that exactly the requested frames are drawn; a later call
        // on the same track then continues from a known frame.
        const auto want = std::min<std::int64_t>(blocks[b % blocks.size()], frames - std::ssize(mono));
        // Filled with -1 beforehand, so that a sample left unwritten reads as sound and cannot
        // pass for silence.
        block.assign(static_cast<std::size_t>(want * track.channels()), std::int16_t{-1});
        track.fill(block);
        for (std::size_t i = 0; i < block.size(); i += static_cast<std::size_t>(track.channels())) {
            for (int c = 1; c < track.channels(); ++c)
                EXPECT_EQ(block[i + static_cast<std::size_t>(c)], block[i]);
            mono.push_back(block[i]);
        }
    }
    return mono;
}

std::vector<std::int64_t> onsets(const std::vector<std::int16_t>& mono, int rate)
{
    // One millisecond of frames, but no fewer than 4: 48 at 48000 Hz, 8 at 8000 Hz.
    const std::int64_t gap = std::max(rate / 1000, 4);
    std::vector<std::int64_t> found;
    // Starting with a full gap lets a click on the very first frame count as an onset.
    std::int64_t silent = gap;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        if (mono[i] == 0) {
            ++silent;
            continue;
        }
        if (silent >= gap)
            found.push_back(static_cast<std::int64_t>(i));
        silent = 0;
    }
    return found;
}

// The frame of beat k, rounded to the nearest and computed from k each time so that rounding never
// adds up. At 44100 Hz and 333 ms a beat is 14685.3 frames: beat 2 belongs on 29371, while adding
// 14685 twice would give 29370.
std::int64_t expectedOnset(std::int64_t from, std::int64_t k, std::int64_t tempoMs, std::int64_t rate)
{
    return from + (k * tempoMs * rate + 500) / 1000;
}

// The blocks are sizes in frames, which render repeats in turn until it has enough.
struct Case {
    int rate;
    int channels;
    int tempoMs;
    std::vector<int> blocks;
};

class ClickOnsets : public testing::TestWithParam<Case> {};

TEST_P(ClickOnsets, fallOnTheExactSampleWhateverTheBlocks)
{
    const Case& c = GetParam();
    ClickTrack track(c.rate, c.channels);
    render(track, 123, c.blocks);  // the beat starts mid-stream
    track.start(c.tempoMs);
    const int beats = 200;
    // Rendering ends just before beat 200, so beats 0 to 199 are the ones found. A long run
    // matters because a small error per beat would only show in the later ones.
    const auto mono = render(track, expectedOnset(0, beats, c.tempoMs, c.rate) - 1, c.blocks);
    const auto found = onsets(mono, c.rate);
    ASSERT_EQ(std::ssize(found), beats);
    for (std::int64_t k = 0; k < beats; ++k)
        ASSERT_EQ(found[static_cast<std::size_t>(k)], expectedOnset(0, k, c.tempoMs, c.rate)) << "beat " << k;
}

TEST_P(ClickOnsets, takeANewTempoAfterTheBeatAlreadyDue)
{
    const Case& c = GetParam();
    // Short beats get slower and long ones faster, so both directions are tried within the allowed
    // range: 400 becomes 607 and 997 becomes 501.
    const int newTempo = c.tempoMs <= 600 ? c.tempoMs * 3 / 2 + 7 : c.tempoMs / 2 + 3;
    ClickTrack track(c.rate, c.channels);
    track.start(c.tempoMs);
    // The change comes at an odd point between beats 9 and 10.
    const std::int64_t changeAt = expectedOnset(0, 9, c.tempoMs, c.rate) + 77;
    auto mono = render(track, changeAt, c.blocks);
    track.setTempo(newTempo);
    // Beat 10 keeps the place the old tempo gave it, and the new spacing counts from there. At
    // 48000 Hz, going from 400 to 607 ms, it stays on frame 192000 and beat 11 falls on 221136.
    const std::int64_t due = expectedOnset(0, 10, c.tempoMs, c.rate);
    // The length stops right before what would be beat 60, which leaves 10 beats at the old tempo
    // and 50 from the due one on.
    const auto rest = render(track, expectedOnset(due, 50, newTempo, c.rate) - changeAt, c.blocks);
    mono.insert(mono.end(), rest.begin(), rest.end());
    const auto found = onsets(mono, c.rate);
    ASSERT_EQ(std::ssize(found), 60);
    for (std::int64_t k = 0; k < 10; ++k)
        EXPECT_EQ(found[static_cast<std::size_t>(k)], expectedOnset(0, k, c.tempoMs, c.rate)) << "beat " << k;
    for (std::int64_t j = 0; j < 50; ++j)
        EXPECT_EQ(found[static_cast<std::size_t>(10 + j)], expectedOnset(due, j, newTempo, c.rate))
            << "beat " << 10 + j;
}

// The cases mix beats that are not whole frames, such as 2690.1 frames for 61 ms at 44100 Hz, with
// blocks from a single frame up to 100000, which spans more than two beats.
INSTANTIATE_TEST_SUITE_P(, ClickOnsets,
                         testing::Values(Case{48000, 2, 150, {1}}, Case{48000, 2, 250, {480}},
                                         Case{48000, 1, 400, {4096}}, Case{44100, 2, 333, {7, 1000, 3, 441}},
                                         Case{44100, 1, 61, {17, 4410}}, Case{22050, 2, 997, {22050, 1, 2}},
                                         Case{96000, 2, 60, {64}}, Case{8000, 1, 1000, {1, 8000}},
                                         Case{48000, 2, 1000, {100000}}),
                         [](const testing::TestParamInfo<Case>& info) {
    // GoogleTest accepts only letters, digits and underscores here and needs each name to be
    // unique, so the name is built from the case's numbers.
    std::string name = "rate" + std::to_string(info.param.rate) + "_channels" + std::to_string(info.param.channels)
                       + "_tempo" + std::to_string(info.param.tempoMs) + "_blocks";
    for (const int block : info.param.blocks)
        name += "_" + std::to_string(block);
    return name;
});

TEST(ClickTrack, aTempoChangeExactlyWhenABeatIsDueKeepsThatBeat)
{
    ClickTrack track(48000, 1);
    track.start(100);
    auto mono = render(track, 4800, {4800});  // beat 1 is the very next frame
    track.setTempo(200);
    // The new 200 ms spacing is 9600 frames, so the beat after 4800 is 14400. The next would be on
    // 24000, the first frame past the end.
    const auto rest = render(track, 19200, {333});
    mono.insert(mono.end(), rest.begin(), rest.end());
    EXPECT_EQ(onsets(mono, 48000), (std::vector<std::int64_t>{0, 4800, 14400}));
}

TEST(ClickTrack, accentsEveryNthBeatAndNoneAtZero)
{
    for (const int every : {4, 3, 1, 0}) {
        ClickTrack track(48000, 1);
        track.setAccentEvery(every);
        track.start(100);
        const auto mono = render(track, 4800 * 12, {1024});
        const auto found = onsets(mono, 48000);
        ASSERT_EQ(found.size(), 12U);
        const std::int16_t plain = mono[static_cast<std::size_t>(found[1 % found.size()])];
        for (std::size_t k = 0; k < found.size(); ++k) {
            // Beat 0 carries the accent, so every 4 marks beats 0, 4 and 8. Testing for zero first
            // keeps the remainder from dividing by it.
            const bool accented = every > 0 && k % static_cast<std::size_t>(every) == 0;
            // An onset is also the click's peak, so this one sample is enough to compare loudness.
            const std::int16_t peak = mono[static_cast<std::size_t>(found[k])];
            if (accented) {
                EXPECT_GT(peak, 25000) << "every " << every << ", beat " << k;
            } else {
                EXPECT_LT(peak, 20000) << "every " << every << ", beat " << k;
            }
            if (every != 1 && !accented) {
                EXPECT_EQ(peak, plain);
            }
        }
    }
}

TEST(ClickTrack, volumeScalesTheClicksAndZeroIsSilent)
{
    // Each volume gets a fresh track, so nothing still ringing from another setting can raise the
    // peak.
    const auto loudest = [](double volume) {
        ClickTrack track(48000, 2);
        track.setVolume(volume);
        track.start(60);
        int peak = 0;
        for (const std::int16_t s : render(track, 48000, {512}))
            peak = std::max(peak, std::abs(int{s}));
        return peak;
    };
    const int full = loudest(1.0);
    EXPECT_GT(full, 25000);
    // The tolerance of 1 covers the half lost by the integer division and the rounding of the
    // samples.
    EXPECT_NEAR(loudest(0.5), full / 2, 1);
    // Volumes outside 0 to 1 are expected to act as the nearest end, and NaN as silence.
    EXPECT_EQ(loudest(2.0), full);
    EXPECT_EQ(loudest(0.0), 0);
    EXPECT_EQ(loudest(-1.0), 0);
    EXPECT_EQ(loudest(std::nan("")), 0);
}

TEST(ClickTrack, tempoIsKeptWithinItsRange)
{
    ClickTrack track(1000, 1);
    for (const auto& [asked, kept] : {std::pair{0, 60}, {59, 60}, {60, 60}, {1000, 1000}, {1001, 1000}, {-5, 60}}) {
        // The same track is started again for each pair without a stop, so a start over a running
        // beat must replace its tempo.
        track.start(asked);
        EXPECT_EQ(track.tempoMs(), kept) << asked;
    }
}

TEST(ClickTrack, stopIsSilentAndARestartBeginsAtTheNextFrame)
{
    ClickTrack track(48000, 1);
    track.start(100);
    render(track, 1000, {1000});  // the first click still ringing
    track.stop();
    const auto silent = render(track, 48000, {700});
    EXPECT_TRUE(onsets(silent, 48000).empty());
    EXPECT_EQ(std::count(silent.begin(), silent.end(), 0), std::ssize(silent));
    track.start(100);
    // The beat counts from the restart, not from the 49000 frames already drawn; 9601 frames are
    // just enough to include the first frame of the third click.
    EXPECT_EQ(onsets(render(track, 9601, {333}), 48000), (std::vector<std::int64_t>{0, 4800, 9600}));
}

}  // namespace
