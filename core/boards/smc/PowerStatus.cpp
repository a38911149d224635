/*
 * Sends power-control bytes and power queries to the board, and turns their replies into stored
 * flags, a filtered battery level, a third byte and a 16-bit value. All four sit under one mutex,
 * which getStatus also takes. Observers are notified only when something changed, but waiters are
 * released on every reply.
 */
#include "core/boards/smc/PowerStatus.h"

#include "core/comm/SmcComm.h"

PowerStatus::PowerStatus(FramedComm& link) : BoardFeature(link, 0) {
    listen({kControlCommand, kQueryCommand});
}

PowerStatus::~PowerStatus() {
    stopListening();
}

void PowerStatus::getStatus(std::uint8_t* flags, std::uint8_t* level, std::uint8_t* third,
                            std::uint16_t* value16) const {
    std::lock_guard lock(mutex_);
    if (flags) *flags = flags_;
    if (level) *level = filter_.level();
    if (third) *third = third_;
    if (value16) *value16 = value16_;
}

bool PowerStatus::reported() const {
    std::lock_guard lock(mutex_);
    return reported_;
}

int PowerStatus::sendPowerControl(std::uint32_t arg, std::uint32_t count, plat::Event* cancel) {
    const std::uint8_t byte = arg == 0 ? 0xAA : 0xBB;
    BoardRequest request = makeRequest(kControlCommand, {byte});
    return request.run(*this, count, cancel, kControlTimeoutMs);
}

int PowerStatus::query(std::uint32_t count, plat::Event* cancel) {
    BoardRequest request = makeRequest(kQueryCommand);
    return request.run(*this, count, cancel, kQueryTimeoutMs);
}

int PowerStatus::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kControlCommand && code != kQueryCommand) return 0;
    bool changed = false;
    // A reply of 6 bytes or fewer stores nothing, yet it still reaches signalWaiters below.
    if (length > 6 && data) {
        const bool allZero = (data[2] | data[3] | data[4] | data[5] | data[6]) == 0;
        // When bytes 2 to 6 are all zero, the flags become kAllZeroFlags (64) instead of 0. Any
        // nonzero byte among them keeps data[2] as the flags.
        const std::uint8_t flags = allZero ? kAllZeroFlags : data[2];
        // Bytes 5 and 6 are big-endian: 0x01, 0x2C give 300.
        const std::uint16_t value16 = static_cast<std::uint16_t>(data[5] << 8 | data[6]);
        std::lock_guard lock(mutex_);
        // The first stored reply always counts as a change, even when every value equals the zero
        // defaults.
        changed = !reported_;
        reported_ = true;
        // The filter can hold a jump back, so the level read through getStatus may lag data[3].
        if (filter_.apply(data[3])) changed = true;
        if (flags != flags_) flags_ = flags, changed = true;
        if (data[4] != third_) third_ = data[4], changed = true;
        if (value16 != value16_) value16_ = value16, changed = true;
    }
    if (changed) notify(0);
    signalWaiters(0);
    return 1;
}
