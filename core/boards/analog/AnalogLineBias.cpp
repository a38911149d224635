#include "core/boards/analog/AnalogLineBias.h"

#include "core/codecs/BigEndian.h"
#include "core/feature/BoardRequest.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/comm/FramedComm.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

#include <algorithm>

AnalogLineBias::AnalogLineBias(FramedComm& link, WirePairSelection& pairs, int board)
    : link_(link), pairs_(pairs), board_(board) {
    link_.replies(board_).setRange(kSetCommand, kQueryCommand, this);
}

AnalogLineBias::~AnalogLineBias() {
    link_.removeParser(board_, this);
}

std::uint8_t AnalogLineBias::limitedLevel(std::uint8_t mode, std::uint8_t level, std::uint8_t secondary) {
    if (secondary != kReferenceWire) return level;
    if (mode == kDc) return std::clamp(level, kDcMinLevel, kDcMaxLevel);
    if (mode == kAc) return std::min(level, kAcMaxLevel);
    return level;
}

int AnalogLineBias::write(std::uint8_t mode, std::uint8_t level, std::uint8_t min, std::uint8_t max,
                          std::uint16_t freq, std::uint8_t trip, std::uint32_t tries, plat::Event* cancel) {
    std::uint8_t primary = 0, secondary = 0;
    pairs_.getPair(primary, secondary);
    const std::uint8_t sent = limitedLevel(mode, level, secondary);
    plat::debugRaw("%08X :: AnalogLineBias::write  Primary=%d, Secondary=%d\r\n", plat::tickCount(), primary,
                   secondary);
    plat::debugRaw(
        "mode=%2d, power_level=%04X, min_power_level=%04X, max_power_level=%04X,  freq=%d, trip=%04X\r\n",
        mode, level, min, max, freq, trip);
    plat::debugRaw("power_level_to_send=%04X\r\n", sent);

    std::vector<std::uint8_t> data{mode, sent, min, max};
    bigEndian::putU16(data, freq);
    data.push_back(trip);
    // The reply answers in the mode that was asked for: the stored mode keeps the last non-zero mode,
    // so judging by it would never let a switch-off match.
    const State wanted{0, sent, min, max, freq, trip};
    BoardRequest request(link_, board_, kSetCommand, std::move(data), [this, mode, wanted] {
        std::lock_guard lock(mutex_);
        State reported = state_;
        reported.mode = 0;
        if (!(reported == wanted)) return false;
        return mode == kOff ? off_ : (!off_ && state_.mode == mode);
    });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int AnalogLineBias::writeOff() {
    State s;
    std::uint8_t level = 0;
    std::uint16_t freq = 0;
    {
        std::lock_guard lock(mutex_);
        s = state_;
        level = s.mode == kDc ? dcLevel_ : acLevel_;
        freq = acFreq_;
    }
    return write(kOff, level, s.min, s.max, freq, s.trip, 5, nullptr);
}

int AnalogLineBias::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request(link_, board_, kQueryCommand, {});
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int AnalogLineBias::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSetCommand && code != kQueryCommand) || length < 7 || !data) return 0;
    updateState(data[0], data[1], data[2], data[3], bigEndian::u16(data + 4), data[6], 1);
    signalWaiters(0);
    return 1;
}

int AnalogLineBias::updateState(std::uint8_t mode, std::uint8_t level, std::uint8_t min, std::uint8_t max,
                                std::uint16_t freq, std::uint8_t trip, int notifyObservers) {
    {
        std::lock_guard lock(mutex_);
        bool changed = false;
        if (mode != kOff) {
            if (mode != state_.mode || off_) {
                plat::debugRaw("%08X :: BIAS now on\r\n", plat::tickCount());
                state_.mode = mode;
                off_ = false;
                changed = true;
            }
        } else if (!off_) {
            plat::debugRaw("%08X :: BIAS now off\r\n", plat::tickCount());
            off_ = true;
            changed = true;
        }
        if (!changed) {
            if ((mode == kDc && level != dcLevel_) ||
                (mode == kAc && (level != acLevel_ || freq != acFreq_))) {
                changed = true;
            } else if (level == state_.level && min == state_.min && max == state_.max &&
                       freq == state_.freq && trip == state_.trip) {
                return 0;
            }
        }
        if (mode == kDc) dcLevel_ = level;
        if (mode == kAc) acLevel_ = level, acFreq_ = freq;
        state_.level = level;
        state_.min = min;
        state_.max = max;
        state_.freq = freq;
        state_.trip = trip;
    }
    if (notifyObservers) notify(0);
    return 1;
}

AnalogLineBias::State AnalogLineBias::getState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool AnalogLineBias::isOff() const {
    std::lock_guard lock(mutex_);
    return off_;
}

int AnalogLineBias::setMode(std::uint8_t mode, int notifyObservers) {
    {
        std::lock_guard lock(mutex_);
        if (state_.mode == mode) return 0;
        state_.mode = mode;
    }
    if (notifyObservers) notify(0);
    return 1;
}

std::uint8_t AnalogLineBias::getMode() const {
    std::lock_guard lock(mutex_);
    return state_.mode;
}

void AnalogLineBias::setDcLevel(std::uint8_t level) {
    std::lock_guard lock(mutex_);
    dcLevel_ = level;
}

std::uint8_t AnalogLineBias::getDcLevel() const {
    std::lock_guard lock(mutex_);
    return dcLevel_;
}

void AnalogLineBias::setAcSettings(std::uint8_t level, std::uint16_t freq) {
    std::lock_guard lock(mutex_);
    acLevel_ = level;
    acFreq_ = freq;
}

void AnalogLineBias::getAcSettings(std::uint8_t& level, std::uint16_t& freq) const {
    std::lock_guard lock(mutex_);
    level = acLevel_;
    freq = acFreq_;
}
