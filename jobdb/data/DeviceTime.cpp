/*
 * Reads the clock once and splits it into SystemTime fields, in local time or UTC, through the
 * reentrant localtime_r and gmtime_r.
 */
#include "jobdb/data/DeviceTime.h"

#include <chrono>
#include <ctime>

namespace jobdb::DeviceTime {

namespace {

SystemTime split(bool local) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Milliseconds past the whole second, so an epoch count ending in 1,234 gives 234.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm tm{};
    if (local)
        localtime_r(&seconds, &tm);
    else
        gmtime_r(&seconds, &tm);
    SystemTime t;
    // tm counts years from 1900 and months from 0, hence the added 1900 and 1.
    t.wYear = static_cast<std::uint16_t>(tm.tm_year + 1900);
    t.wMonth = static_cast<std::uint16_t>(tm.tm_mon + 1);
    t.wDayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    t.wDay = static_cast<std::uint16_t>(tm.tm_mday);
    t.wHour = static_cast<std::uint16_t>(tm.tm_hour);
    t.wMinute = static_cast<std::uint16_t>(tm.tm_min);
    t.wSecond = static_cast<std::uint16_t>(tm.tm_sec);
    t.wMilliseconds = static_cast<std::uint16_t>(ms);
    return t;
}

} // namespace

SystemTime localTime() {
    return split(true);
}
SystemTime systemTime() {
    return split(false);
}

} // namespace jobdb::DeviceTime
