// <root>/windows/clock.offset in any state: read as at start-up, then the device's UTC and local time
// taken through a zone with daylight saving. An offset that cannot be read, or that puts the device's
// time outside the years a SystemTime holds, is ignored; every time given is a valid SystemTime.

#include "fuzz/FuzzDevice.h"

#include "platform/base/DeviceClock.h"
#include "platform/base/TimeZoneInformation.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdevice::writeFile("windows/clock.offset", data, size);
    plat::DeviceClock clock;
    // The host's time from the input's first bytes, so the range check meets every host time too.
    std::int64_t host = 1'700'000'000'000;
    if (size >= 5) host = static_cast<std::int64_t>(data[0] | data[1] << 8 | data[2] << 16) * 1'000'000;
    clock.setHostClock([host] { return host; });
    const bool kept = clock.setStateFile(fuzzdevice::root() / "windows" / "clock.offset");
    if (!kept && clock.offsetMs() != 0) std::abort();
    plat::TimeZoneInformation zone;
    zone.Bias = 300;
    zone.DaylightBias = -60;
    zone.StandardDate = plat::SystemTime{0, 11, 0, 1, 2, 0, 0, 0};
    zone.DaylightDate = plat::SystemTime{0, 3, 0, 2, 2, 0, 0, 0};
    clock.setTimeZone(zone);
    if (!clock.getSystemTime().isValid()) std::abort();
    (void)clock.getLocalTime();
    (void)clock.getTimeZoneId();
    return 0;
}
