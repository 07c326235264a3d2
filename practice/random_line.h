// The 60-character practice line: 59 characters drawn from the pool and a
// closing ".". The draws come from a source the caller supplies, so tests can
// script them exactly.
#pragma once

#include "char_pool.h"

#include <cstdint>
#include <random>
#include <string>

namespace tastoro {

inline constexpr int PracticeLineLength = 60;

class DrawSource {
public:
    virtual ~DrawSource() = default;
    // A whole number drawn uniformly from 0 to n - 1.
    virtual int draw(int n) = 0;
    // Starts a new sequence from a clock reading in milliseconds.
    virtual void reseed(std::uint64_t clockMs) = 0;
};

// Mersenne Twister with an unbiased uniform distribution.
class RandomDrawSource final : public DrawSource {
public:
    int draw(int n) override;
    void reseed(std::uint64_t clockMs) override;

private:
    std::mt19937_64 engine_;
};

// Re-seeds `source` from `clockMs`, then draws the line.
std::u32string makePracticeLine(const CharPool& pool, DrawSource& source, std::uint64_t clockMs);

}  // namespace tastoro
