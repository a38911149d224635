#pragma once
// The observables one observer follows while it is shown, listed once: attach() hooks the observer to
// every one of them (on the UI thread's list) and detach() unhooks it again. Both may be called any
// number of times; only the first attach and the first detach after it act.

#include "core/model/Observable.h"

#include <cstdint>
#include <vector>

class ObserverHooks {
public:
    explicit ObserverHooks(Observer* observer) : observer_(observer) {}
    ObserverHooks(const ObserverHooks&) = delete;
    ObserverHooks& operator=(const ObserverHooks&) = delete;
    ~ObserverHooks() { detach(); }

    // Adds an observable and the event id its changes reach the observer with; listed before attach().
    ObserverHooks& watch(Observable& subject, std::int32_t eventId);
    void attach();
    void detach();
    bool attached() const { return attached_; }

private:
    struct Hook {
        Observable* subject;
        std::int32_t eventId;
    };

    Observer* observer_;
    std::vector<Hook> hooks_;
    bool attached_ = false;
};
