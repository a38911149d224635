/*
 * Keeps the analog board's line bias in an EchoedSetup<Bias>. write sends command 24, with the
 * level limited for the reference lead, and is answered by a report that matches according to
 * Bias::answers. parse feeds each 7-byte report to updateState. That keeps state.mode as the last
 * mode other than off, tracks off separately, and remembers the DC level and the AC level and
 * frequency apart, so writeOff can reuse them. The other setters change the stored Bias without
 * sending anything.
 */
#include "core/boards/analog/AnalogLineBias.h"

#include "core/boards/analog/WirePairSelection.h"
#include "core/codecs/BigEndian.h"

#include "platform/base/DebugOutput.h"

#include <algorithm>

bool AnalogLineBias::Bias::answers(const Bias& request) const {
    // Mode is zeroed on both sides, so this comparison covers level, min, max, freq and trip only.
    State reported = state;
    reported.mode = 0;
    State wanted = request.state;
    wanted.mode = 0;
    if (!(reported == wanted)) return false;
    // The reply answers in the mode that was asked for: the stored mode keeps the last non-zero mode,
    // so judging by it would never let a switch-off match.
    return request.state.mode == kOff ? off : (!off && state.mode == request.state.mode);
}

AnalogLineBias::AnalogLineBias(FramedComm& link, WirePairSelection& pairs, int board)
    : BoardFeature(link, board), pairs_(pairs), setup_(*this, kSetCommand, kQueryCommand, kTimeoutMs) {}

std::uint8_t AnalogLineBias::limitedLevel(std::uint8_t mode, std::uint8_t level, std::uint8_t secondary) {
    // With secondary wire 12, DC level 10 becomes 30 and AC level 250 becomes 203; on any other
    // wire the level is sent unchanged.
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
    plat::debugf("AnalogLineBias::write", " Primary=%d, Secondary=%d\r\n", primary, secondary);
    plat::debugRaw(
        "mode=%2d, power_level=%04X, min_power_level=%04X, max_power_level=%04X,  freq=%d, trip=%04X\r\n",
        mode, level, min, max, freq, trip);
    plat::debugRaw("power_level_to_send=%04X\r\n", sent);

    // Seven bytes with the frequency high byte first: the same layout parse reads back.
    std::vector<std::uint8_t> data{mode, sent, min, max};
    bigEndian::putU16(data, freq);
    data.push_back(trip);
    Bias request;
    // The request holds the limited level actually sent, so a clamped write can still be answered.
    request.state = State{mode, sent, min, max, freq, trip};
    return setup_.set(std::move(data), request, tries, cancel);
}

int AnalogLineBias::writeOff(plat::Event* cancel) {
    const Bias b = setup_.get();
    // After a switch-off the stored mode is the last one that was on, so its remembered level is
    // reused; with mode 0, limitedLevel leaves it as is.
    const std::uint8_t level = b.state.mode == kDc ? b.dcLevel : b.acLevel;
    return write(kOff, level, b.state.min, b.state.max, b.acFreq, b.state.trip, 5, cancel);
}

int AnalogLineBias::query(std::uint32_t tries, plat::Event* cancel) {
    return setup_.query(tries, cancel);
}

int AnalogLineBias::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kSetCommand && code != kQueryCommand) || length < 7 || !data) return 0;
    // Bytes 4 and 5 are the frequency, high byte first.
    updateState(data[0], data[1], data[2], data[3], bigEndian::u16(data + 4), data[6], 1);
    signalWaiters(0);
    return 1;
}

int AnalogLineBias::updateState(std::uint8_t mode, std::uint8_t level, std::uint8_t min, std::uint8_t max,
                                std::uint16_t freq, std::uint8_t trip, int notifyObservers) {
    return setup_.change(
        [&](Bias& b) {
            bool changed = false;
            // A mode other than off counts as a change when it differs from the kept mode or the
            // bias was off.
            if (mode != kOff) {
                if (mode != b.state.mode || b.off) {
                    plat::debugf("", "BIAS now on\r\n");
                    b.state.mode = mode;
                    b.off = false;
                    changed = true;
                }
            } else if (!b.off) {
                plat::debugf("", "BIAS now off\r\n");
                b.off = true;
                changed = true;
            }
            // With no mode or off change, a DC level or AC level or frequency that differs from
            // the remembered one counts as a change. A report equal to state in every field
            // returns false, and a report differing in any other field falls through and is
            // stored.
            if (!changed) {
                if ((mode == kDc && level != b.dcLevel) ||
                    (mode == kAc && (level != b.acLevel || freq != b.acFreq))) {
                    changed = true;
                } else if (level == b.state.level && min == b.state.min && max == b.state.max &&
                           freq == b.state.freq && trip == b.state.trip) {
                    return false;
                }
            }
            // An off report updates neither remembered setting, only state.
            if (mode == kDc) b.dcLevel = level;
            if (mode == kAc) b.acLevel = level, b.acFreq = freq;
            b.state.level = level;
            b.state.min = min;
            b.state.max = max;
            b.state.freq = freq;
            b.state.trip = trip;
            return true;
        },
        notifyObservers);
}

AnalogLineBias::State AnalogLineBias::getState() const {
    return setup_.get().state;
}

bool AnalogLineBias::isOff() const {
    return setup_.get().off;
}

int AnalogLineBias::setMode(std::uint8_t mode, int notifyObservers) {
    return setup_.change(
        [mode](Bias& b) {
            // Only state.mode changes; the off flag is left as it is.
            if (b.state.mode == mode) return false;
            b.state.mode = mode;
            return true;
        },
        notifyObservers);
}

std::uint8_t AnalogLineBias::getMode() const {
    return setup_.get().state.mode;
}

void AnalogLineBias::setDcLevel(std::uint8_t level) {
    setup_.change(
        [level](Bias& b) {
            b.dcLevel = level;
            // Passed 0 for notification, so observers are not told of a remembered level.
            return true;
        },
        0);
}

std::uint8_t AnalogLineBias::getDcLevel() const {
    return setup_.get().dcLevel;
}

void AnalogLineBias::setAcSettings(std::uint8_t level, std::uint16_t freq) {
    setup_.change(
        [level, freq](Bias& b) {
            b.acLevel = level;
            b.acFreq = freq;
            // Level and frequency are kept together and passed 0 for notification, like the DC
            // level.
            return true;
        },
        0);
}

void AnalogLineBias::getAcSettings(std::uint8_t& level, std::uint16_t& freq) const {
    const Bias b = setup_.get();
    level = b.acLevel;
    freq = b.acFreq;
}
