#pragma once
// The last reading of one DMM function: raw value, range and flags (see DmmCodes.h), read and written as
// one so a reader never sees a value with another reading's flags.

#include "core/model/Observable.h"

#include <atomic>
#include <cstdint>

class AnalogDMMReading : public Observable {
public:
    struct Value {
        std::uint16_t value = 0;
        std::uint8_t flags = 0;
        std::uint8_t range = 0;
        bool operator==(const Value&) const = default;
    };

    Value get() const { return unpack(packed_.load()); }
    void get(std::uint16_t& value, std::uint8_t& flags, std::uint8_t& range) const;
    // Stores the three; 1 (and a notification when asked) only when a field changed.
    int set(std::uint16_t value, std::uint8_t flags, std::uint8_t range, int notifyObservers);

private:
    static std::uint32_t pack(const Value& v) {
        return std::uint32_t(v.value) << 16 | v.flags << 8 | v.range;
    }
    static Value unpack(std::uint32_t p) {
        return {static_cast<std::uint16_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p)};
    }
    std::atomic<std::uint32_t> packed_{0};
};
