#pragma once
// The last reading of one DMM function: raw value, range and flags, read and written as one so a reader
// never sees a value with another reading's flags.

#include "core/codecs/DmmReading.h"
#include "core/model/Observable.h"

#include <atomic>
#include <cstdint>

class AnalogDMMReading : public Observable {
public:
    explicit AnalogDMMReading(DmmFunction function) : function_(function) {}

    DmmFunction function() const { return function_; }
    // The reading, of this object's function.
    DmmReading get() const { return unpack(packed_.load()); }
    // Stores value, flags and range (the function is this object's own); 1 (and a notification when
    // asked) only when one of them changed.
    int set(const DmmReading& reading, int notifyObservers);

private:
    static std::uint32_t pack(const DmmReading& r) {
        return std::uint32_t(r.value) << 16 | r.flags << 8 | r.range;
    }
    DmmReading unpack(std::uint32_t p) const {
        return {static_cast<std::uint16_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p), function_};
    }
    const DmmFunction function_;
    std::atomic<std::uint32_t> packed_{0};
};
