#pragma once
// The location the operator has selected in the job tree (null = none). Screens and indicators
// observe it (event 34).

#include "core/model/Observable.h"

#include <atomic>

class LocationNode;

class CurrentLocation : public Observable {
public:
    static CurrentLocation& instance();
    LocationNode* get() const { return location_.load(); }
    // Stores the location; notifies when it changed and notify is set. Always 1.
    int set(LocationNode* location, int notifyObservers);

private:
    std::atomic<LocationNode*> location_{nullptr};
};
