#pragma once
// The device's own clock: UTC kept as an offset from the host's clock, and a time-zone rule held by
// this process. Setting the time moves only the offset (persisted when a state file is given); the
// host's clock and zone are never touched.

#include "platform/base/SystemTime.h"
#include "platform/base/TimeZoneInformation.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>

namespace plat {

class DeviceClock {
public:
    // What getTimeZoneId answers, as the device's time-zone query does.
    enum TimeZoneId : int { TIME_ZONE_ID_UNKNOWN = 0, TIME_ZONE_ID_STANDARD = 1, TIME_ZONE_ID_DAYLIGHT = 2 };

    DeviceClock();
    static DeviceClock& instance();

    // Where the program keeps the offset: <device root>/windows/clock.offset.
    static std::filesystem::path defaultStatePath(const std::filesystem::path& deviceRoot);
    // Host file that keeps the offset across restarts; an existing file is read now. False (and
    // offset 0) when it cannot be read as one, or when the device time it gives lies outside the years
    // a SystemTime holds (1601-30827).
    bool setStateFile(const std::filesystem::path& hostPath);

    SystemTime getSystemTime() const; // UTC
    SystemTime getLocalTime() const;
    // The device's local time at an instant of the host's clock (milliseconds since 1970, UTC), such
    // as a file's modification time: the offset and the zone applied, as the clock shows it.
    SystemTime localTimeAtHost(std::int64_t hostUtcMs) const;
    // False for invalid fields; otherwise the offset moves so the device shows that time.
    bool setSystemTime(const SystemTime& utc);
    bool setLocalTime(const SystemTime& local);

    void setTimeZone(const TimeZoneInformation& zone);
    TimeZoneInformation getTimeZone() const;
    // The zone's state now: unknown without daylight saving, else standard or daylight.
    TimeZoneId getTimeZoneId() const;

    std::int64_t offsetMs() const;
    // True when host time plus offset is a device time a SystemTime holds.
    static bool inRange(std::int64_t offset, std::int64_t hostNowMs);
    // Replaces the host clock (milliseconds since 1970, UTC); tests pin time with it. Null restores it.
    void setHostClock(std::function<std::int64_t()> nowMs);

private:
    std::int64_t hostNow() const;
    std::int64_t deviceUtcMs() const;
    SystemTime toLocal(std::int64_t deviceUtcMs) const;
    bool storeOffset(std::int64_t offset);

    mutable std::mutex mutex_;
    std::int64_t offsetMs_ = 0;
    TimeZoneInformation zone_;
    std::filesystem::path stateFile_;
    std::function<std::int64_t()> hostClock_;
};

} // namespace plat
