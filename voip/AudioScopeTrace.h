#pragma once
// The audio scope's samples and trace: 400 samples (0 the centre line, +16384 the top edge, -16384
// the bottom), filled block by block from a write position; a block that reaches the end is cut
// there, the count drawn becomes 399 and the position starts again at 0. The trace puts sample i at
// x = left + i * width / (n - 1), y = top + (16384 - sample) * height / 32768 for the n drawn samples
// (at most the width in pixels); a trace of fewer than two samples is a single point at the left.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace voip {

class AudioScopeTrace {
public:
    static constexpr std::uint32_t kSamples = 400;
    static constexpr std::int32_t kFullScale = 16384;

    struct Point {
        int x = 0;
        int y = 0;
    };

    // Adds a block; true when the scope filled up and should be redrawn.
    bool add(const std::int32_t* samples, std::size_t count);
    // Empties the scope with every sample drawn at the centre line.
    void clear();

    std::vector<Point> trace(int left, int top, int width, int height) const;

    std::uint32_t position() const { return position_; }
    std::uint32_t shown() const { return shown_; }
    const std::array<std::int32_t, kSamples>& samples() const { return samples_; }

private:
    std::array<std::int32_t, kSamples> samples_{};
    std::uint32_t position_ = 0;
    std::uint32_t shown_ = kSamples;
};

} // namespace voip
