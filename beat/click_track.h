// The beat as sound: a stream of 16-bit samples with a short click on every
// beat. A click's place is counted in samples from the start of the beat, so
// the spacing is exact to the sample however the stream is cut into blocks
// and whenever the blocks are asked for. No Qt: the audio thread owns one and
// asks it for each block the sound system wants.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tastoro::beat {

inline constexpr int kMinTempoMs = 60;
inline constexpr int kMaxTempoMs = 1000;
inline constexpr int kDefaultAccentEvery = 4;

class ClickTrack {
public:
    ClickTrack(int sampleRate, int channels);

    // Beat 0 is the next sample written; beat k follows it by
    // round(k·tempo·rate/1000) samples. Restarts a running beat.
    void start(int tempoMs);
    // The beat already due keeps its place; those after it are `tempoMs` apart.
    void setTempo(int tempoMs);
    void stop();
    // 0 (silent) to 1; the accent is at full volume, the other beats softer.
    void setVolume(double volume);
    // Every Nth beat from the first is accented; 0: none.
    void setAccentEvery(int beats);

    // Writes the next whole frames (channels samples each, interleaved).
    void fill(std::span<std::int16_t> samples);

    bool running() const { return running_; }
    int tempoMs() const { return tempoMs_; }
    int channels() const { return channels_; }
    // Frames written since the track was made.
    std::int64_t position() const { return position_; }

    static int clampTempo(int tempoMs);

private:
    std::int64_t onset(std::int64_t beatsAfterAnchor) const;

    int rate_;
    int channels_;
    std::vector<float> plain_;
    std::vector<float> accent_;
    double volume_ = 1.0;
    int accentEvery_ = kDefaultAccentEvery;

    bool running_ = false;
    int tempoMs_ = 300;
    // Beats are counted from an anchor: the start, or the beat that was due
    // when the tempo last changed. Integer arithmetic from there: no drift.
    std::int64_t anchor_ = 0;
    std::int64_t beatsAfterAnchor_ = 0;
    std::int64_t beatNumber_ = 0;
    std::int64_t nextOnset_ = 0;
    std::int64_t position_ = 0;

    const std::vector<float>* sounding_ = nullptr;
    std::size_t soundingAt_ = 0;
};

}  // namespace tastoro::beat
