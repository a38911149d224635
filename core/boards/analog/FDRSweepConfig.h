#pragma once
// FDR sweep settings of the two ranges: "Short" (the 80K measurements) and "Long" (the 20K ones).
// start = first frequency-step number (one step number is 20,000 Hz), step = step numbers between
// points, skip = leading points the trace sets to zero, dwell = the dwell byte of the sweep command.
// The settings also serve a five-key service sequence, which answers 1 when it completes (UI thread).

#include "core/model/Observable.h"
#include "core/util/KeyListener.h"
#include "core/util/KeySequence.h"

#include <cstdint>
#include <mutex>

struct FdrRangeSettings {
    std::uint16_t start = 1;
    std::uint8_t step = 1;
    std::uint8_t skip = 0;
    std::uint8_t dwell = 10;
    bool operator==(const FdrRangeSettings&) const = default;
};

class FDRSweepConfig : public Observable, public core::KeyListener {
public:
    FDRSweepConfig();

    // Store the four values; when any changed, notify once and return 1, else 0.
    int setShort(std::uint16_t start, std::uint8_t step, std::uint8_t skip, std::uint8_t dwell);
    int setLong(std::uint16_t start, std::uint8_t step, std::uint8_t skip, std::uint8_t dwell);
    FdrRangeSettings getShort() const;
    FdrRangeSettings getLong() const;

    int onKey(std::uint32_t keyCode) override;

private:
    int store(FdrRangeSettings& target, const FdrRangeSettings& value);

    mutable std::mutex mutex_;
    FdrRangeSettings short_{1, 4, 1, 10};
    FdrRangeSettings long_{1, 1, 3, 10};
    core::KeySequence detector_;
};
