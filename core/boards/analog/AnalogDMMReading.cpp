/*
 * set swaps the packed word atomically; an identical reading gives 0 and notifies nobody.
 */
#include "core/boards/analog/AnalogDMMReading.h"

int AnalogDMMReading::set(const DmmReading& reading, int notifyObservers) {
    const std::uint32_t next = pack(reading);
    if (packed_.exchange(next) == next) return 0;
    if (notifyObservers) notify(0);
    return 1;
}
