/*
 * Holds the last NLJD 2nd- and 3rd-harmonic levels, plus a flag byte marking each level as absent,
 * and takes replies to the query command on the link. parse chooses which level to update from the
 * harmonics the current NljdConfig set-up asks for. The set methods update under the mutex and
 * notify observers after releasing it, and only when something changed.
 */
#include "core/boards/analog/NljdResult.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/NljdConfig.h"
#include "core/codecs/BigEndian.h"
#include "core/comm/FramedComm.h"

#include "platform/base/DebugOutput.h"

#include <algorithm>

NljdResult::NljdResult(FramedComm& link, NljdConfig& config, int board)
    : BoardFeature(link, board), config_(config) {
    // Listening starts in the constructor and stops in the destructor, so replies reach parse for
    // the object's whole lifetime.
    listen({kQueryCommand});
}

NljdResult::~NljdResult() {
    stopListening();
}

int NljdResult::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request = makeRequest(kQueryCommand, {});
    return request.run(*this, tries, cancel, kTimeoutMs);
}

void NljdResult::get(std::uint16_t& second, std::uint16_t& third, std::uint8_t& flags) const {
    std::lock_guard lock(mutex_);
    second = second_;
    third = third_;
    flags = flags_;
}

bool NljdResult::apply(std::uint16_t& level, std::uint8_t& stored, std::uint8_t bit, std::uint16_t value,
                       std::uint8_t flags) {
    bool changed = false;
    // When the absent bit is not given, the level is stored capped at kMaxLevel and the absent
    // mark is cleared.
    if (!(flags & bit)) {
        const std::uint16_t v = std::min(value, kMaxLevel);
        if (stored & bit) stored = static_cast<std::uint8_t>(stored & ~bit), changed = true;
        if (level != v) level = v, changed = true;
        return changed;
    }
    // When the absent bit is given, value kKeepLevel leaves the old level; any other value is
    // still stored capped. In both cases the absent mark is set.
    if (value != kKeepLevel) {
        const std::uint16_t v = std::min(value, kMaxLevel);
        if (level != v) level = v, changed = true;
    }
    if (!(stored & bit)) stored = static_cast<std::uint8_t>(stored | bit), changed = true;
    return changed;
}

int NljdResult::setSecond(std::uint16_t value, std::uint8_t flags, int notifyObservers) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        changed = apply(second_, flags_, kNoSecond, value, flags);
    }
    if (changed && notifyObservers) notify(0);
    return changed ? 1 : 0;
}

int NljdResult::setThird(std::uint16_t value, std::uint8_t flags, int notifyObservers) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        changed = apply(third_, flags_, kNoThird, value, flags);
    }
    if (changed && notifyObservers) notify(0);
    return changed ? 1 : 0;
}

int NljdResult::setBoth(std::uint16_t second, std::uint16_t third, std::uint8_t flags, int notifyObservers) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        changed = apply(second_, flags_, kNoSecond, second, flags);
        // changed is placed after the call so the third level is applied even when the second one
        // already changed.
        changed = apply(third_, flags_, kNoThird, third, flags) || changed;
    }
    if (changed && notifyObservers) notify(0);
    return changed ? 1 : 0;
}

int NljdResult::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kQueryCommand || !data) return 0;
    // While ReplyHold is 1, replies are refused and waiters are not signalled.
    if (ReplyHold.get() == 1) return 0;
    // A one-byte reply releases waiters without touching the levels.
    if (length == 1) {
        signalWaiters(0);
        return 1;
    }
    if (length < kReadingLength) return 0;
    // The levels are big-endian in bytes 0-1 and 2-3, capped at kMaxLevel; the flags argument 0
    // marks both as present.
    const std::uint16_t second = std::min(bigEndian::u16(data), kMaxLevel);
    const std::uint16_t third = std::min(bigEndian::u16(data + 2), kMaxLevel);
    // Only the harmonics the set-up reports are stored; with neither bit set, for example flags
    // 128 (idle), the reply only releases waiters.
    const std::uint8_t wanted = config_.get().flags & (NljdConfig::kReportSecond | NljdConfig::kReportThird);
    if (wanted == (NljdConfig::kReportSecond | NljdConfig::kReportThird)) {
        setBoth(second, third, 0, 1);
    } else if (wanted == NljdConfig::kReportSecond) {
        setSecond(second, 0, 1);
    } else if (wanted == NljdConfig::kReportThird) {
        plat::debugf("", "NLJD 3rd = %d\r\n", third);
        setThird(third, 0, 1);
    }
    signalWaiters(0);
    return 1;
}
