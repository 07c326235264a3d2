/*
 * Generates the beat as samples from two click shapes computed once at construction. Filling a
 * block advances a frame counter and starts a click when the counter meets the next onset, which
 * is then worked out from the anchor. Starting and changing tempo move the anchor, while the frame
 * counter runs on, even through silence.
 */
#include "click_track.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tastoro::beat {

namespace {

// A struck click: a tone that starts at its peak and dies away within a few
// milliseconds. Its first sample is its loudest, so its onset is sharp.
constexpr double kClickMs = 6.0;
// After 6 ms, five decay times, the tone is down to about 0.7% of its peak, so cutting it off
// there leaves hardly a step.
constexpr double kDecayMs = 1.2;
constexpr double kPlainHz = 1200.0;
constexpr double kAccentHz = 2000.0;
constexpr double kPlainLevel = 0.55;
constexpr double kAccentLevel = 0.9;

std::vector<float> click(int rate, double hz, double level)
{
    const auto length = static_cast<std::size_t>(std::lround(kClickMs * rate / 1000.0));
    std::vector<float> shape(length);
    for (std::size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / rate;
        shape[n]
            = static_cast<float>(level * std::exp(-t * 1000.0 / kDecayMs) * std::cos(2.0 * std::numbers::pi * hz * t));
    }
    return shape;
}

}  // namespace

// The floor of 1000 Hz gives a click at least 6 samples, so fill() can read the first one without
// checking for an empty shape. The shapes use rate_, which must stay declared before them.
ClickTrack::ClickTrack(int sampleRate, int channels)
    : rate_(std::max(sampleRate, 1000)), channels_(std::max(channels, 1)), plain_(click(rate_, kPlainHz, kPlainLevel)),
      accent_(click(rate_, kAccentHz, kAccentLevel))
{}

int ClickTrack::clampTempo(int tempoMs)
{
    return std::clamp(tempoMs, kMinTempoMs, kMaxTempoMs);
}

// At 333 ms and 44100 Hz, beats 1, 2 and 3 fall 14685, 29371 and 44056 frames after the anchor:
// single gaps differ by a frame, but the rounding never adds up.
std::int64_t ClickTrack::onset(std::int64_t beatsAfterAnchor) const
{
    // round(k·T·rate/1000) with k·T·rate an integer: exact, halves upwards.
    return anchor_ + (beatsAfterAnchor * tempoMs_ * rate_ + 500) / 1000;
}

void ClickTrack::start(int tempoMs)
{
    running_ = true;
    tempoMs_ = clampTempo(tempoMs);
    anchor_ = position_;
    beatsAfterAnchor_ = 0;
    beatNumber_ = 0;
    nextOnset_ = anchor_;
}

void ClickTrack::setTempo(int tempoMs)
{
    tempoMs = clampTempo(tempoMs);
    if (tempoMs == tempoMs_)
        return;
    tempoMs_ = tempoMs;
    // At 48000 Hz, going from 300 to 500 ms with a beat due at frame 14400 leaves it there and
    // puts the next at 38400. beatNumber_ is untouched, so the accents keep their pattern.
    if (running_) {
        anchor_ = nextOnset_;
        beatsAfterAnchor_ = 0;
    }
}

void ClickTrack::stop()
{
    running_ = false;
    sounding_ = nullptr;
}

void ClickTrack::setVolume(double volume)
{
    volume_ = volume > 0.0 ? std::min(volume, 1.0) : 0.0;  // NaN too is silent
}

void ClickTrack::setAccentEvery(int beats)
{
    accentEvery_ = std::max(beats, 0);
}

void ClickTrack::fill(std::span<std::int16_t> samples)
{
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels_);
    auto out = samples.begin();
    for (std::size_t i = 0; i < frames; ++i, ++position_) {
        if (running_ && position_ == nextOnset_) {
            // The test for zero comes first, as it also guards the remainder against division by
            // zero.
            const bool accented = accentEvery_ > 0 && beatNumber_ % accentEvery_ == 0;
            sounding_ = accented ? &accent_ : &plain_;
            soundingAt_ = 0;
            ++beatNumber_;
            nextOnset_ = onset(++beatsAfterAnchor_);
        }
        float value = 0.0F;
        if (sounding_) {
            value = (*sounding_)[soundingAt_++];
            if (soundingAt_ == sounding_->size())
                sounding_ = nullptr;
        }
        // The loudest sample, 0.9 at full volume, becomes 29490, within the 16-bit range.
        const auto sample = static_cast<std::int16_t>(std::lround(value * volume_ * 32767.0));
        out = std::fill_n(out, channels_, sample);
    }
    // Silences a leftover part of a frame: 7 samples in stereo make 3 frames and one zero.
    std::fill(out, samples.end(), std::int16_t{0});
}

}  // namespace tastoro::beat
