/*
 * Holds the process-wide schedule pointer that schedule() reads. It is null by default.
 */
#include "platform/base/Schedule.h"

namespace plat {

namespace detail {
Schedule* theSchedule = nullptr;
} // namespace detail

void setSchedule(Schedule* schedule) {
    detail::theSchedule = schedule;
}

} // namespace plat
