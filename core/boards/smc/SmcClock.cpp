/*
 * Sets and queries the board's clock in seven BCD bytes, and mirrors each valid reported time into
 * the stored time and the device clock. The plain set sends fixed fields. The set taking `now`
 * encodes a fresh time for every try, then waits out the last try's reply window itself, watching
 * a counter and an auto-reset event that only set replies move. movingOn builds such a `now` from
 * an entered time. parse decodes every reply, and apply stores and spreads a time only when it
 * differs from the last.
 */
#include "core/boards/smc/SmcClock.h"

#include "core/codecs/BcdClock.h"
#include "core/comm/SmcComm.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceClock.h"
#include "platform/base/Schedule.h"
#include "platform/base/Tick.h"

#include <chrono>
#include <ctime>

namespace {
// 0 = Sunday, for a date of the Gregorian calendar.
unsigned dayOfWeek(int y, int m, int d) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the year before, so a leap day falls at that year's
    // end. Example: 2024-01-01 gives (2023+505-20+5+0+1) % 7 = 1, Monday.
    if (m < 3) y -= 1;
    // Example: 2024-03-01 gives (2024+506-20+5+2+1) % 7 = 5, Friday.
    return static_cast<unsigned>((y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7);
}
} // namespace

SmcClock::SmcClock(FramedComm& link, plat::DeviceClock& deviceClock)
    : BoardFeature(link, 0), deviceClock_(deviceClock) {
    listen({kSetCommand, kQueryCommand});
}

SmcClock::~SmcClock() {
    stopListening();
}

int SmcClock::query(std::uint32_t count, plat::Event* cancel) {
    BoardRequest request = makeRequest(kQueryCommand);
    return request.run(*this, count, cancel, kTimeoutMs);
}

int SmcClock::set(unsigned year, unsigned month, unsigned day, unsigned weekday, unsigned hour,
                  unsigned minute, unsigned second, std::uint32_t count, plat::Event* cancel) {
    std::uint8_t bytes[BcdClock::kBytes];
    // Out-of-range fields return 0 before any request is made.
    if (!BcdClock::encode(year, month, day, weekday, hour, minute, second, bytes)) return 0;
    BoardRequest request = makeRequest(kSetCommand, {bytes, bytes + BcdClock::kBytes});
    return request.run(*this, count, cancel, kTimeoutMs);
}

int SmcClock::set(const std::function<Setting()>& now, std::uint32_t count, plat::Event* cancel) {
    const auto encodeNow = [&now](std::uint8_t* bytes) {
        const Setting t = now();
        return BcdClock::encode(t.year, t.month, t.day, t.weekday, t.hour, t.minute, t.second, bytes);
    };
    std::uint8_t bytes[BcdClock::kBytes];
    // The first time is checked before anything goes out, so an out-of-range start sends nothing.
    if (!encodeNow(bytes)) return 0;
    // Any rise of the counter after this point means a set reply was stored.
    const std::uint32_t stored = setReplies_.load();
    BoardRequest request = makeRequest(kSetCommand);
    // Each try encodes the time `now` gives at that moment. When that time fails to encode, the
    // sender returns false and sends nothing.
    request.setSender([this, &encodeNow] {
        std::uint8_t at[BcdClock::kBytes];
        return encodeNow(at) && sendCommand(kSetCommand, {at, at + BcdClock::kBytes});
    });
    if (request.run(*this, count, cancel, kTimeoutMs) == 1) return 1;
    // A cancel or a failed send ends here, without the extra wait.
    if ((cancel && cancel->isSet()) || request.outcome() == RequestOutcome::SendFailed) return 0;
    // The request left without waiting for a reply to its last try: the board may have taken that one.
    const std::uint32_t lastSent = plat::tickCount();
    // The loop re-checks the counter after each wake, since the auto-reset event may still hold a
    // set from an earlier reply. Example: with 150 ms already gone, it waits at most 250 ms more.
    while (setReplies_.load() == stored) {
        const std::uint32_t waited = plat::ticksSince(lastSent);
        if (waited >= kTimeoutMs || plat::Event::waitAny(&setReplied_, cancel, kTimeoutMs - waited) < 0 ||
            (cancel && cancel->isSet()))
            break;
    }
    return setReplies_.load() != stored ? 1 : 0;
}

std::function<SmcClock::Setting()> SmcClock::movingOn(int year, int month, int day, int hour, int minute,
                                                      int second) {
    // timegm reads the fields as UTC, so no time-zone offset enters. For example, 2024 becomes
    // tm_year 124.
    std::tm set{};
    set.tm_year = year - 1900;
    set.tm_mon = month - 1;
    set.tm_mday = day;
    set.tm_hour = hour;
    set.tm_min = minute;
    set.tm_sec = second;
    // setAt and asked are taken once. Each call adds the whole seconds since then: 2.7 s after the
    // call, 12:00:00 yields 12:00:02.
    return [setAt = timegm(&set), asked = plat::now()] {
        const auto since = std::chrono::duration_cast<std::chrono::seconds>(plat::now() - asked);
        const std::time_t at = setAt + static_cast<std::time_t>(since.count());
        std::tm t{};
        gmtime_r(&at, &t);
        const int y = t.tm_year + 1900;
        // The year leaves 2000 off, and the weekday becomes 1 for Sunday through 7 for Saturday.
        return Setting{static_cast<unsigned>(y - 2000),  static_cast<unsigned>(t.tm_mon + 1),
                       static_cast<unsigned>(t.tm_mday), dayOfWeek(y, t.tm_mon + 1, t.tm_mday) + 1,
                       static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min),
                       static_cast<unsigned>(t.tm_sec)};
    };
}

plat::SystemTime SmcClock::time() const {
    std::lock_guard lock(mutex_);
    return time_;
}

int SmcClock::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSetCommand && code != kQueryCommand) || length < BcdClock::kBytes || !data) return 0;
    plat::SystemTime t;
    // A refused reply stores nothing and only logs its seven bytes.
    if (BcdClock::decode(data, t)) {
        apply(t);
        // Only set replies move the counter and the event, so a query reply cannot end set's own
        // wait.
        if (code == kSetCommand) {
            setReplies_.fetch_add(1);
            setReplied_.set();
        }
    } else {
        plat::debugf("SmcClock::parse", "clock reply %02X %02X %02X %02X %02X %02X %02X refused", data[0],
                     data[1], data[2], data[3], data[4], data[5], data[6]);
    }
    signalWaiters(0);
    return 1;
}

// The date is whole and valid before anything is stored, so the stored time and the device clock never
// disagree. The device clock is a virtual one: it takes the time at once, without the settling pause a
// hardware clock needed, and the reader thread is never held up.
void SmcClock::apply(const plat::SystemTime& t) {
    bool changed;
    {
        std::lock_guard lock(mutex_);
        changed = !(t == time_);
        if (changed) time_ = t;
    }
    if (changed) {
        plat::debugf("", "RESETTING TIME = %04d-%04d-%04d (%04d) %04d:%04d:%04d\r\n", t.wYear, t.wMonth,
                     t.wDay, t.wDayOfWeek, t.wHour, t.wMinute, t.wSecond);
        // time_ already holds the new time, so a later identical reply does not try the device
        // clock again after a refusal.
        if (!deviceClock_.setLocalTime(t))
            plat::logAlways("SmcClock::apply", "the device clock refused %04d-%02d-%02d %02d:%02d:%02d",
                            t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
        plat::debugRaw("Set time to %d:%02d:%02d\r\n", t.wHour, t.wMinute, t.wSecond);
        notify(0);
    }
    // This line is logged for every valid reply, changed or not.
    plat::debugf("", "UPDATING TIME = %04d-%04d-%04d (%04d) %04d:%04d:%04d\r\n", t.wYear, t.wMonth, t.wDay,
                 t.wDayOfWeek, t.wHour, t.wMinute, t.wSecond);
}
