#pragma once
// The SMC board's real-time clock (set 42, query 43; seven BCD bytes). Every reply that carries a
// valid time different from the last one sets the device clock, so the device keeps the board's time.

#include "core/feature/BoardFeature.h"

#include "platform/base/Event.h"
#include "platform/base/SystemTime.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace plat {
class DeviceClock;
}

class SmcClock final : public BoardFeature {
public:
    static constexpr std::uint8_t kSetCommand = 42;
    static constexpr std::uint8_t kQueryCommand = 43;
    static constexpr std::uint32_t kTimeoutMs = 400;

    // The device clock the board's time is applied to (the device hands in the program's own).
    SmcClock(FramedComm& link, plat::DeviceClock& deviceClock);
    ~SmcClock() override;

    int query(std::uint32_t count, plat::Event* cancel);
    // 0 without sending unless year <= 99, month 1-12, a day the month has, hour <= 23, minute and
    // second <= 59. Any reply answers.
    int set(unsigned year, unsigned month, unsigned day, unsigned weekday, unsigned hour, unsigned minute,
            unsigned second, std::uint32_t count, plat::Event* cancel);

    // A time to set as the board takes it: year - 2000, month, day, day of the week (1..7), hour,
    // minute, second.
    struct Setting {
        unsigned year = 0, month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0;
    };
    // Every try sends the time `now` gives as that try goes out, so a try sent later carries a time moved
    // on as much. 0 without sending when the first time is out of range (as above); a later try whose
    // time is out of range is not sent. 1 when the board's reply to any of the tries was stored, the
    // last try's included: its reply window is waited here, as the request does not wait for it.
    int set(const std::function<Setting()>& now, std::uint32_t count, plat::Event* cancel);
    // The time entered (year 2000..2098; month, day, hour, minute, second) moved on, each time it is
    // called, by the board work's time since this call, to the second: what a set's tries send, so
    // neither the wait for the SMC's line nor a try the board missed sets its clock late.
    static std::function<Setting()> movingOn(int year, int month, int day, int hour, int minute, int second);

    // The last board time (milliseconds and day of the week 0); all zero before the first reply.
    plat::SystemTime time() const;

    // Replies 42/43 with at least 7 bytes. A reply with a digit above 9 or a date that does not exist
    // changes nothing (its waiters are still released).
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    void apply(const plat::SystemTime& t);

    plat::DeviceClock& deviceClock_;
    mutable std::mutex mutex_;
    plat::SystemTime time_;
    // Replies to a set stored so far, and set as each is stored.
    std::atomic<std::uint32_t> setReplies_{0};
    plat::Event setReplied_{plat::Event::Reset::Auto};
};
