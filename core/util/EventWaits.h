#pragma once
// Waiting on one or two of the system's events with a time-out in milliseconds.

#include "platform/base/Event.h"

#include <cstdint>

namespace core {

// True when the event is set within the time; a null event gives false.
bool waitForEvent(plat::Event* event, std::uint32_t timeoutMs);
// With both events: true when either is set within the time; with one of them, as waitForEvent;
// with none, false at once.
bool waitForEvents(plat::Event* eventA, plat::Event* eventB, std::uint32_t timeoutMs);

} // namespace core
