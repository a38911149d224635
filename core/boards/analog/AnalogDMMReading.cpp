#include "core/boards/analog/AnalogDMMReading.h"

void AnalogDMMReading::get(std::uint16_t& value, std::uint8_t& flags, std::uint8_t& range) const {
    const Value v = get();
    value = v.value;
    flags = v.flags;
    range = v.range;
}

int AnalogDMMReading::set(std::uint16_t value, std::uint8_t flags, std::uint8_t range, int notifyObservers) {
    const std::uint32_t next = pack({value, flags, range});
    if (packed_.exchange(next) == next) return 0;
    if (notifyObservers) notify(0);
    return 1;
}
