/*
 * Collects scope samples into a fixed buffer and turns them into screen points. add() reports a
 * full buffer; after that the next block overwrites from the start while the trace still draws the
 * older samples past it.
 */
#include "voip/AudioScopeTrace.h"

#include <algorithm>

namespace voip {

bool AudioScopeTrace::add(const std::int32_t* samples, std::size_t count) {
    count = std::min<std::size_t>(count, kSamples);
    for (std::size_t i = 0; i < count; ++i) {
        // The rest of a block that meets the end is dropped, not wrapped.
        if (position_ >= kSamples) break;
        samples_[position_++] = samples[i];
    }
    if (position_ < kSamples) return false;
    shown_ = kSamples - 1;
    position_ = 0;
    return true;
}

void AudioScopeTrace::clear() {
    samples_.fill(0);
    position_ = 0;
    shown_ = kSamples;
}

std::vector<AudioScopeTrace::Point> AudioScopeTrace::trace(int left, int top, int width, int height) const {
    std::vector<Point> points;
    if (width <= 0 || height <= 0) return points;
    const int n = static_cast<int>(std::min<std::uint32_t>(shown_, static_cast<std::uint32_t>(width)));
    auto y = [&](std::int32_t s) {
        const std::int64_t v = std::clamp<std::int32_t>(s, -kFullScale, kFullScale);
        // For example, height 100 and sample 8192 give (16384-8192)*100/32768 = 25 pixels below
        // the top.
        return top + static_cast<int>((kFullScale - v) * height / (2 * kFullScale));
    };
    if (n < 2) {
        // One sample (or none) has no span to divide: a point at the left edge.
        points.push_back({left, y(n == 1 ? samples_[0] : 0)});
        return points;
    }
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        points.push_back({left + i * width / (n - 1), y(samples_[static_cast<std::size_t>(i)])});
    return points;
}

} // namespace voip
