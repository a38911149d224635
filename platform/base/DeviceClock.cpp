/*
 * Keeps device time as the host clock plus a millisecond offset, so setting the clock changes only
 * offsetMs_, written back through AtomicFile when a state file is set. A time-zone record turns
 * device UTC into local time. One mutex guards the offset, the zone, the state file and the host
 * clock. The private helpers run with that mutex already held by their public callers.
 */
#include "platform/base/DeviceClock.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/DebugOutput.h"

#include <chrono>
#include <fstream>
#include <string>

namespace plat {

DeviceClock::DeviceClock() {
    zone_.StandardName = "Coordinated Universal Time";
    zone_.DaylightName = "Coordinated Universal Time";
}

DeviceClock& DeviceClock::instance() {
    static DeviceClock clock;
    return clock;
}

std::filesystem::path DeviceClock::defaultStatePath(const std::filesystem::path& deviceRoot) {
    return deviceRoot / "windows" / "clock.offset";
}

bool DeviceClock::setStateFile(const std::filesystem::path& hostPath) {
    std::lock_guard lock(mutex_);
    stateFile_ = hostPath;
    // Cleared first, so every failure below leaves the device on host time.
    offsetMs_ = 0;
    std::ifstream in(hostPath);
    std::error_code ec;
    // A missing file is a first run and succeeds; a file that exists but cannot be opened fails.
    if (!in) return !std::filesystem::exists(hostPath, ec);
    long long offset = 0;
    std::string rest;
    // The file must hold one integer and nothing more: "600000\n" is read, "600000 x" is refused.
    if (!(in >> offset) || (in >> rest)) {
        logAlways("DeviceClock::setStateFile", "unreadable clock offset in %s; using the host time\r\n",
                  hostPath.c_str());
        return false;
    }
    if (!inRange(offset, hostNow())) {
        logAlways("DeviceClock::setStateFile",
                  "clock offset %lld in %s is out of range; using the host time\r\n", offset,
                  hostPath.c_str());
        return false;
    }
    offsetMs_ = offset;
    return true;
}

bool DeviceClock::inRange(std::int64_t offset, std::int64_t hostNowMs) {
    // Bounds worked out once: the first and last millisecond a SystemTime holds.
    static const std::int64_t earliest = [] {
        std::int64_t ms = 0;
        SystemTime{1601, 1, 1, 1, 0, 0, 0, 0}.toMilliseconds(ms);
        return ms;
    }();
    static const std::int64_t latest = [] {
        std::int64_t ms = 0;
        SystemTime{30827, 12, 5, 31, 23, 59, 59, 999}.toMilliseconds(ms);
        return ms;
    }();
    std::int64_t device = 0;
    // An offset near the int64 limits would wrap when added; it is refused instead.
    if (__builtin_add_overflow(hostNowMs, offset, &device)) return false;
    return device >= earliest && device <= latest;
}

std::int64_t DeviceClock::hostNow() const {
    if (hostClock_) return hostClock_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t DeviceClock::deviceUtcMs() const {
    return hostNow() + offsetMs_;
}

SystemTime DeviceClock::getSystemTime() const {
    std::lock_guard lock(mutex_);
    return SystemTime::fromMilliseconds(deviceUtcMs());
}

SystemTime DeviceClock::toLocal(std::int64_t utc) const {
    // The bias is in minutes and is subtracted: a bias of 60 at that instant turns 12:00 UTC into
    // 11:00 local.
    return SystemTime::fromMilliseconds(utc - std::int64_t{zone_.totalBiasAt(utc)} * 60'000);
}

SystemTime DeviceClock::getLocalTime() const {
    std::lock_guard lock(mutex_);
    return toLocal(deviceUtcMs());
}

SystemTime DeviceClock::localTimeAtHost(std::int64_t hostUtcMs) const {
    std::lock_guard lock(mutex_);
    return toLocal(hostUtcMs + offsetMs_);
}

bool DeviceClock::storeOffset(std::int64_t offset) {
    // Set before the file is written, so the running clock moves even when the write fails.
    offsetMs_ = offset;
    if (stateFile_.empty()) return true;
    const std::string text = std::to_string(offset) + "\n";
    const FsStatus status = AtomicFile::write(stateFile_, text.data(), text.size());
    if (!status) logAlways("DeviceClock::storeOffset", "%s\r\n", status.message().c_str());
    return true; // the clock is set for this run even when it could not be kept
}

bool DeviceClock::setSystemTime(const SystemTime& utc) {
    std::int64_t ms = 0;
    if (!utc.toMilliseconds(ms)) return false;
    std::lock_guard lock(mutex_);
    // With the host at 1,000,000 ms and a requested time of 1,600,000 ms, the offset becomes
    // 600,000.
    return storeOffset(ms - hostNow());
}

bool DeviceClock::setLocalTime(const SystemTime& local) {
    std::int64_t ms = 0;
    if (!local.toMilliseconds(ms)) return false;
    std::lock_guard lock(mutex_);
    return storeOffset(zone_.localToUtc(ms) - hostNow());
}

void DeviceClock::setTimeZone(const TimeZoneInformation& zone) {
    std::lock_guard lock(mutex_);
    zone_ = zone;
}

TimeZoneInformation DeviceClock::getTimeZone() const {
    std::lock_guard lock(mutex_);
    return zone_;
}

DeviceClock::TimeZoneId DeviceClock::getTimeZoneId() const {
    std::lock_guard lock(mutex_);
    if (!zone_.hasDaylightSaving()) return TIME_ZONE_ID_UNKNOWN;
    return zone_.isDaylightAt(deviceUtcMs()) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

std::int64_t DeviceClock::offsetMs() const {
    std::lock_guard lock(mutex_);
    return offsetMs_;
}

// setStateFile's range check uses this clock too, so a pinned clock must be set before the state
// file to take effect there.
void DeviceClock::setHostClock(std::function<std::int64_t()> nowMs) {
    std::lock_guard lock(mutex_);
    hostClock_ = std::move(nowMs);
}

} // namespace plat
