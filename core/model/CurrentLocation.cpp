/*
 * Keeps one process-wide selected location, swapped atomically; observers hear of it only when it
 * changes.
 */
#include "core/model/CurrentLocation.h"

CurrentLocation& CurrentLocation::instance() {
    static CurrentLocation value;
    return value;
}

int CurrentLocation::set(LocationNode* location, int notifyObservers) {
    if (location_.exchange(location) != location && notifyObservers) notify(0);
    return 1;
}
