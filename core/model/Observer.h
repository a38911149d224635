#pragma once

#include <cstdint>

// Implemented by whatever shows or reacts to an Observable: screens, panels, links.
class Observer {
public:
    virtual ~Observer() = default;
    // Called with the event id the observer chose when it attached.
    virtual void update(std::int32_t eventId) = 0;
};
