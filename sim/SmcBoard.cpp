/*
 * Implements the SMC board as a Board: the constructor lists the accepted codes, seeds the default
 * states and installs handlers for power, volume, clock and EEPROM frames. The handlers share
 * mutex_-guarded members with the public setters the simulator calls. The battery level is not
 * stored; it is worked out from a start level, a start time and a drain period each time it is
 * asked for, so every power reply carries the drained value. The clock is kept only as an offset
 * in seconds from local wall time, set by frame 42 or setClockOffset and turned back into BCD
 * bytes on each clock reply.
 */
#include "sim/SmcBoard.h"

#include <algorithm>

namespace sim {

namespace {
// Packs the two low decimal digits, tens in the high nibble: 47 gives 0x47, and 123 gives 0x23
// because the tens digit is taken mod 10.
std::uint8_t toBcd(int v) {
    return static_cast<std::uint8_t>(((v / 10) % 10) << 4 | (v % 10));
}
// The inverse of toBcd: 0x59 gives 59.
int fromBcd(std::uint8_t b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

// Local wall-clock time as a count of seconds, so offsets survive the round trip through timegm.
std::time_t localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // timegm reads the local fields as if they were UTC, and clockBytes turns them back with
    // gmtime_r, so no time-zone shift enters the offset arithmetic.
    return timegm(&tm);
}
} // namespace

SmcBoard::SmcBoard() : Board("SMC", "SM", "SM") {
    accept({0, 1}, 32);
    accept({2, 3}, 7);
    accept({6, 7, 8}, 4);
    accept({21, 25, 26, 27, 28, 29, 32, 33}, 1);
    accept({31}, 16, Echo::No); // data block
    accept({36, 37}, 3);
    accept({42, 43}, 7);
    accept({56, 57}, 8);
    accept({62, 63, 64}, 0);
    accept({66, 67}, 3);
    installIdentification();
    installFlash();
    // Defaults before any host frame; volume 5 matches audibleVolume_, so state(28) and volume()
    // agree from the start.
    setState(26, {0});  // audio source
    setState(28, {5});  // volume
    setState(32, {50}); // backlight
    // Battery starts at 85 with the default 60 s drain period, so it reads 0 after about 85
    // minutes unless setBatteryDrain changes that; value16 4100 is stored as the bytes 0x10, 0x04.
    setPowerStatus(0x01, 85, 0, 4100);

    // Power control (0xAA application, 0xBB boot loader) and the status query both report the status.
    const Handler power = [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        // Only code 2 with data can change the boot-loader flag, and only for 0xAA or 0xBB; code 3
        // and any other byte just get the status.
        if (code == 2 && !data.empty()) {
            if (data[0] == 0xAA) setInBootLoader(false);
            if (data[0] == 0xBB) setInBootLoader(true);
        }
        // Byte 3 is replaced at reply time so the host sees the level fall without any setState;
        // the four-plus bytes come from setPowerStatus in the constructor.
        Bytes status = state(2);
        status[3] = batteryLevel();
        return Reply{code, status};
    };
    setHandler(2, power);
    setHandler(3, power);

    // Volume: 0 mutes (the reply says 0) and keeps the level to come back to.
    setHandler(28, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        // An empty frame is a query. Sending 7 then 0 leaves muted() true, volume() 7 and a reply
        // of 0.
        if (!data.empty()) {
            muted_ = data[0] == 0;
            if (!muted_) audibleVolume_ = data[0];
            setState(28, {data[0]});
        }
        return Reply{code, state(28)};
    });

    // Clock: seven BCD bytes, second, minute, hour, weekday, day, month, year.
    setHandler(42, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        // Shorter data is a query. The weekday byte data[3] is not read because the clock is kept
        // as seconds, and the year is taken as 2000 + yy. If the host sets 12:00:00 while local
        // time is 11:59:00, the offset becomes 60 and the clock runs on from 12:00:00.
        if (data.size() >= 7) {
            std::tm tm{};
            tm.tm_sec = fromBcd(data[0]);
            tm.tm_min = fromBcd(data[1]);
            tm.tm_hour = fromBcd(data[2]);
            tm.tm_mday = fromBcd(data[4]);
            tm.tm_mon = fromBcd(data[5]) - 1;
            tm.tm_year = 100 + fromBcd(data[6]);
            clockOffset_ = timegm(&tm) - localNow();
        }
        return Reply{code, clockBytes()};
    });
    setHandler(43, [this](std::uint8_t code, Data) -> std::optional<Reply> {
        return Reply{code, clockBytes()};
    });

    // EEPROM: address = offset + 256, big-endian. 67 reads (address, count); 66 writes (address, bytes).
    setHandler(66, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        // Bytes that fall outside addresses 256..511 are dropped: a write at 0x01FF with two bytes
        // stores offset 255 and drops the byte for 512. The reply echoes the request data.
        const unsigned address = be(data, 0, 2);
        for (std::size_t i = 2; i < data.size(); ++i) {
            const std::size_t at = address + i - 2;
            if (at >= 256 && at - 256 < kEepromSize) eeprom_[at - 256] = data[i];
        }
        return Reply{code, Bytes(data.begin(), data.end())};
    });
    setHandler(67, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        // A missing count byte reads one byte.
        return Reply{code, eepromBlock(be(data, 0, 2), data.size() >= 3 ? data[2] : 1)};
    });
}

Reply SmcBoard::keyFrame(std::uint8_t key) {
    return Reply{21, {key}};
}

Reply SmcBoard::knobFrame(int steps) {
    // Clamping first keeps the int8 cast from wrapping: 200 is sent as 127, and -3 goes out as
    // 0xFD.
    steps = std::clamp(steps, -128, 127);
    return Reply{25, {static_cast<std::uint8_t>(static_cast<std::int8_t>(steps))}};
}

void SmcBoard::setPowerStatus(std::uint8_t flags, std::uint8_t level, std::uint8_t third,
                              std::uint16_t value16) {
    {
        // Level and start time change together under the lock, so batteryLevel never pairs a new
        // level with an old start. State 2 is laid out as 0, 0, flags, level, third, then value16
        // high and low.
        std::lock_guard lock(mutex_);
        startLevel_ = level;
        drainStart_ = std::chrono::steady_clock::now();
    }
    setState(2, {0, 0, flags, level, third, static_cast<std::uint8_t>(value16 >> 8),
                 static_cast<std::uint8_t>(value16 & 0xFF)});
}

void SmcBoard::setBatteryDrain(std::chrono::milliseconds perLevel) {
    std::lock_guard lock(mutex_);
    // The current level becomes the new start, so a new period applies only from now and the level
    // does not jump.
    startLevel_ = batteryLevel();
    drainStart_ = std::chrono::steady_clock::now();
    drainPeriod_ = perLevel;
}

std::uint8_t SmcBoard::batteryLevel() const {
    std::lock_guard lock(mutex_);
    // With a 60 s period, a start of 85 and 150 s gone, drained is 2 and the reply is 83; once
    // drained reaches the start level, it stays at 0.
    if (drainPeriod_.count() <= 0) return startLevel_;
    const auto drained = (std::chrono::steady_clock::now() - drainStart_) / drainPeriod_;
    return static_cast<std::uint8_t>(drained >= startLevel_ ? 0 : startLevel_ - drained);
}

std::uint8_t SmcBoard::volume() const {
    std::lock_guard lock(mutex_);
    return audibleVolume_;
}

bool SmcBoard::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void SmcBoard::setSenseInputs(const std::array<std::uint8_t, 8>& inputs) {
    // The eight inputs become the state reply 56.
    setState(56, Bytes(inputs.begin(), inputs.end()));
}

void SmcBoard::setClockOffset(std::time_t seconds) {
    std::lock_guard lock(mutex_);
    clockOffset_ = seconds;
}

std::time_t SmcBoard::clockOffset() const {
    std::lock_guard lock(mutex_);
    return clockOffset_;
}

std::array<std::uint8_t, SmcBoard::kEepromSize> SmcBoard::eeprom() const {
    std::lock_guard lock(mutex_);
    return eeprom_;
}

void SmcBoard::setEeprom(const std::array<std::uint8_t, kEepromSize>& image) {
    std::lock_guard lock(mutex_);
    eeprom_ = image;
}

Board::Bytes SmcBoard::clockBytes() const {
    // Weekday 0..6 goes out as 1..7 and the year as two digits, the same layout that handler 42
    // reads.
    const std::time_t t = localNow() + clockOffset_;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {toBcd(tm.tm_sec),  toBcd(tm.tm_min),     toBcd(tm.tm_hour),      toBcd(tm.tm_wday + 1),
            toBcd(tm.tm_mday), toBcd(tm.tm_mon + 1), toBcd(tm.tm_year % 100)};
}

// A block outside the image reads as erased bytes; the count is at least 1 so the reply stays one the
// host takes.
Board::Bytes SmcBoard::eepromBlock(unsigned address, unsigned count) const {
    // The reply starts with the address, big-endian. Address 0x00FF with a count of 2 gives 0xFF,
    // then eeprom_[0].
    Bytes out{static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)};
    for (unsigned i = 0; i < std::max(count, 1u); ++i) {
        const unsigned at = address + i;
        out.push_back(at >= 256 && at - 256 < kEepromSize ? eeprom_[at - 256] : 0xFF);
    }
    return out;
}

} // namespace sim
