/*
 * Thin wrappers that turn null events into false before calling plat::Event's wait or waitAny.
 */
#include "core/util/EventWaits.h"

namespace core {

bool waitForEvent(plat::Event* event, std::uint32_t timeoutMs) {
    return event && event->wait(timeoutMs);
}

bool waitForEvents(plat::Event* eventA, plat::Event* eventB, std::uint32_t timeoutMs) {
    if (eventA && eventB) return plat::Event::waitAny(eventA, eventB, timeoutMs) >= 0;
    return waitForEvent(eventA ? eventA : eventB, timeoutMs);
}

} // namespace core
